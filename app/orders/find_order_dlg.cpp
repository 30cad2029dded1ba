/*
 * A find-order dialog with six radio buttons in one button group, one per search kind. OK puts the
 * kind's tag on the orders dataset and locates the trimmed text in its column. A hit sets Found
 * and accepts. A miss leaves the dialog open for another try, after moving a License Plate or VIN
 * Number choice one step on.
 */
#include "app/orders/find_order_dlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace {

struct SearchKind {
    const char* caption;
    const char* tag;
    const char* column;
};
// Row i is radio button i and button-group id i; row 0 is the order number, searched as a number.
constexpr SearchKind kSearches[6] = {{"Order Number", "JB", "ORDER"},
                                     {"License Plate", "LIC", "LIC"},
                                     {"VIN Number", "VIN", "VIN"},
                                     {"Customer Code", "CUSTJB", "CUSTOMER"},
                                     {"Customer's Reference", "CREFER", "COLOR"},
                                     {"Last Six VIN", "SIXVIN", "REG42"}};

}  // namespace

TFindOrderDlg::TFindOrderDlg(TXbDataSet& orders, QWidget* owner) : QDialog(owner), orders_(orders) {
    setObjectName("FindOrderDlg");
    setWindowTitle("Find Order");
    auto* group = ui::named(new QGroupBox("Search By", this), "rgSearchBy");
    auto* groupLayout = new QVBoxLayout(group);
    auto* choice = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        rgSearchBy[i] = new QRadioButton(kSearches[i].caption, group);
        // QButtonGroup is exclusive by default, so checking one button unchecks the rest.
        choice->addButton(rgSearchBy[i], i);
        groupLayout->addWidget(rgSearchBy[i]);
    }
    rgSearchBy[0]->setChecked(true);
    edSearchFor = ui::upperCaseEdit(this, "edSearchFor");
    edSearchFor->setText("1000");
    btnOk = ui::named(new QPushButton("OK", this), "btnOk");
    btnOk->setDefault(true);
    btnCancel = ui::named(new QPushButton("Cancel", this), "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &TFindOrderDlg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFindOrderDlg::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel("Enter Search Information:", this));
    layout->addWidget(edSearchFor);
    layout->addLayout(buttons);
    // The dialog opens ready for typing over its preset.
    edSearchFor->selectAll();
    edSearchFor->setFocus();
}

int TFindOrderDlg::searchBy() const {
    // Returns the first checked button, or Order Number when none is checked.
    for (int i = 0; i < 6; ++i)
        if (rgSearchBy[i]->isChecked()) return i;
    return 0;
}

// index must lie in 0 to 5, the range of rgSearchBy.
void TFindOrderDlg::setSearchBy(int index) { rgSearchBy[index]->setChecked(true); }

void TFindOrderDlg::btnOkClick() {
    const std::string text = xbTrimSpaces(ui::toAnsi(edSearchFor->text()));
    const int kind = searchBy();
    const SearchKind& search = kSearches[kind];
    // The chosen tag stays set on the dataset after the dialog closes, whether or not the search
    // hit.
    orders_.SetIndexName(search.tag);
    // The order number is a number column; a text that is none finds nothing.
    Variant value(text);
    if (kind == 0) {
        int64_t number;
        // A text that is no number becomes -1; e.g. "12A" searches for order -1.
        if (!TextToInt64(text, number)) number = -1;
        value = Variant(number);
    }
    if (orders_.Locate(search.column, value, 0)) {
        Found = true;
        accept();
        return;
    }
    // A miss whose current row already holds the text in the searched column returns silently,
    // with the choice left as it is.
    if (!orders_.IsEmpty() && xbTrimSpaces(orders_.FieldByName(search.column).AsString()) == text)
        return;
    // License Plate moves on to VIN Number and VIN Number to Last Six VIN, ready for the next try.
    if (kind == 1 || kind == 2) setSearchBy(kind + 1);
    ui::information("Record Not Found");
}

void TFindOrderDlg::btnCancelClick() {
    Found = false;
    reject();
}
