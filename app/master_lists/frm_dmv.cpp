/*
 * Edits the DMV office table one state at a time. The combo lists every STATE, picking one locates
 * its row and fills the text boxes, and Save writes the boxes back only over the row they were
 * filled from. The navigation buttons move the combo's index, and MoveRecord then reloads the
 * boxes with signals blocked, so the fill happens exactly once.
 */
#include "app/master_lists/frm_dmv.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/form_grid.h"
#include "app/nav_buttons.h"
#include "app/reported.h"
#include "data/record_fields.h"
#include "platform/core/exception.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/column_limit.h"
#include "platform/ui/named.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

// Describes one text box of the form: the member it is stored in, its table column, caption,
// object name and length limit. This one table drives the creating, filling and saving of the
// boxes alike.
struct Box {
    QLineEdit* TfrmDMV::*box;
    const char* column;
    const char* caption;
    const char* name;
    int maxLength;
};
const Box kBoxes[] = {
    {&TfrmDMV::edTitle, "TITLE", "Title:", "edTitle", 40},
    {&TfrmDMV::edAddress1, "ADDRESS1", "Address:", "edAddress1", 40},
    {&TfrmDMV::edAddress2, "ADDRESS2", "Address:", "edAddress2", 40},
    {&TfrmDMV::edCity, "CITY", "City", "edCity", 30},
    {&TfrmDMV::edZip, "ZIP", "Zip:", "edZip", 10},
};

// The dialog opens on this state, or on the position where it would sort when the table lacks it.
constexpr const char* kFirstState = "CA";

}  // namespace

std::vector<std::string> dmvStateList(TXbDataSet& dmv) {
    std::vector<std::string> states;
    if (!dmv.Active()) return states;
    dmv.First();
    // The body runs before Eof is checked, so an empty table still gives a single empty entry.
    do {
        states.push_back(dmv.IsEmpty() ? std::string() : rec::trimmed(dmv, "STATE"));
        dmv.Next();
    } while (!dmv.Eof());
    return states;
}

int stateListPosition(const std::vector<std::string>& states, const std::string& wanted) {
    // Binary search that ignores case, so the list must already be in ascending order; on a miss
    // it returns the insertion point. Example: for {AZ, CA, NY} and CO, mid 1 gives CA < CO so low
    // becomes 2, mid 2 gives NY > CO so high becomes 1, and 2 is returned.
    int low = 0, high = static_cast<int>(states.size()) - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = xbCompareIgnoreCase(states[mid], wanted);
        if (c == 0) return mid;
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return low;
}

std::string noDmvOfficeMessage(const std::string& state) {
    return "There is no DMV office for the state \"" + state + "\". Nothing was saved.";
}

TfrmDMV::TfrmDMV(QWidget* owner, TXbDataSet& dmv) : QDialog(owner), dmv_(dmv) {
    setObjectName("frmDMV");
    setWindowTitle("Edit Motor Vehicle Agengies");
    auto* bar = new QHBoxLayout;
    navButtons(this, bar,
               {{NavButton::First, "btnOrdFirst", &btnOrdFirst},
                {NavButton::Prior, "btnOrdPrior", &btnOrdPrior},
                {NavButton::Next, "btnOrdNext", &btnOrdNext},
                {NavButton::Last, "btnOrdLast", &btnOrdLast},
                {NavButton::Add, "btnOrdAdd", &btnOrdAdd},
                {NavButton::Save, "btnOrdSave", &btnOrdSave},
                {NavButton::Cancel, "btnOrdCancel", &btnOrdCancel},
                {NavButton::Delete, "btnOrdDelete", &btnOrdDelete},
                {NavButton::Close, "btnOrdClose", &btnOrdClose}});

    auto* boxes = new QGroupBox(this);
    FormGrid rows(boxes, 1);
    cbStates = ui::named(new QComboBox(boxes), "cbStates");
    cbStates->setEditable(true);
    cbStates->setInsertPolicy(QComboBox::NoInsert);
    rows.add("Select State:", cbStates);
    for (const Box& box : kBoxes) {
        auto* edit = ui::named(new QLineEdit(boxes), box.name);
        edit->setMaxLength(box.maxLength);
        ui::limitToColumn(edit, dmv_, box.column);
        this->*box.box = edit;
        rows.add(box.caption, edit);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(boxes);

    for (const std::string& state : dmvStateList(dmv_)) cbStates->addItem(ui::fromAnsi(state));
    connect(cbStates, &QComboBox::currentTextChanged, this,
            [this] { reported([&] { cbStatesChange(); }); });
    // Each button maps the current index and the item count to a target index. Prior and Next
    // clamp at the ends, so Next on the last state stays there.
    auto moveTo = [this](QPushButton* button, auto index) {
        connect(button, &QPushButton::clicked, this, [this, index] {
            reported([&] { MoveRecord(index(cbStates->currentIndex(), cbStates->count())); });
        });
    };
    moveTo(btnOrdFirst, [](int, int) { return 0; });
    moveTo(btnOrdPrior, [](int i, int) { return std::max(i - 1, 0); });
    moveTo(btnOrdNext, [](int i, int n) { return std::min(i + 1, n - 1); });
    moveTo(btnOrdLast, [](int, int n) { return n - 1; });
    connect(btnOrdSave, &QPushButton::clicked, this,
            [this] { reported([&] { btnOrdSaveClick(); }); });
    connect(btnOrdClose, &QPushButton::clicked, this, &QDialog::accept);

    std::vector<std::string> states;
    for (int i = 0; i < cbStates->count(); ++i) states.push_back(ui::toAnsi(cbStates->itemText(i)));
    MoveRecord(stateListPosition(states, kFirstState));
}

void TfrmDMV::MoveRecord(int index) {
    const QSignalBlocker quiet(cbStates);
    // An index at or past the count selects nothing, so a missed state that sorts after every
    // entry shows no item. The blocker stops currentTextChanged from running cbStatesChange a
    // second time.
    cbStates->setCurrentIndex(index < cbStates->count() ? index : -1);
    cbStatesChange();
}

void TfrmDMV::cbStatesChange() {
    const std::string state = ui::toAnsi(cbStates->currentText());
    const bool found = dmv_.Active() && dmv_.Locate("STATE", Variant(state), 0);
    // shown_ remembers the located row so that Save can tell whether the cursor is still on it.
    // With no match, the row is forgotten and the boxes are emptied.
    if (found)
        shown_.take(dmv_, "STATE");
    else
        shown_.forget();
    for (const Box& box : kBoxes)
        (this->*box.box)->setText(found ? ui::fromAnsi(rec::trimmed(dmv_, box.column)) : "");
}

void TfrmDMV::btnOrdSaveClick() {
    const std::string state = ui::toAnsi(cbStates->currentText());
    // The office written is the one of the state shown, never the row found last.
    if (xbTrimBoth(state).empty() || !dmv_.Locate("STATE", Variant(state), 0)) {
        // A blank or unlisted state ends the save with a warning and no write.
        ui::warning(ui::fromAnsi(noDmvOfficeMessage(state)));
        return;
    }
    const std::string what = "the DMV office of " + xbTrimBoth(state);
    // The boxes go only over the row they were filled from.
    if (!shown_.isRowOf(dmv_)) throw Exception(rec::rowGoneText(what));
    rec::saveChanges(dmv_, shown_, what, [&] {
        for (const Box& box : kBoxes)
            rec::putText(dmv_, box.column, ui::toAnsi((this->*box.box)->text()));
    });
}
