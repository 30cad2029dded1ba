/*
 * Builds the Orders tab: five captioned groups of text, money and check boxes laid out from name
 * tables, an interested-party grid, a radio list of order filters and a button bar. makeControl
 * builds each control by name, keeps it in a name-keyed map and wires it to call a handler by
 * name; call forwards to run, so nothing fires until the window sets run. form and showForm copy
 * between those maps and an OrderForm through the member pointers of the order box tables.
 * eventFilter turns Enter, a double click and focus into handler calls, and the party grid moves
 * its data set's cursor to the selected row.
 */
#include "app/orders/orders_tab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/dialogs/date_box.h"
#include "app/ms_currency_edit.h"
#include "app/nav_buttons.h"
#include "app/number_box.h"
#include "app/orders/order_filters.h"
#include "app/party_grid.h"
#include "app/reported.h"
#include "data/order.h"
#include "data/row_changes.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/column_limit.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/whole_text.h"

namespace {

// A button made by name; on a click, handler is the name passed to run.
struct ButtonDef {
    const char* name;
    const char* caption;
    const char* handler;  // empty: the button does nothing
};

// The buttons on the groups and beside the grid.
const ButtonDef kGroupButtons[] = {
    {"btnEditCustomer", "Edit Customer", "btnEditCustomerClick"},
    {"btnPickPD", "Pick PD (Long)", "btnPickPDClick"},
    {"btnVin", "Check VIN", "btnVinClick"},
    {"btnKSR", "Review DMV Printout", "btnKSRClic"},
    {"btnMailLog", "Review Mail Log", "btnMailLogClick"},
    {"btnEditMailLog", "Edit Mail Log", "btnEditMailLogClick"},
    {"btnAddRLI", "Add Interested Party", "btnAddRLIClick"},
    {"btnEditRLI", "Edit Names", "btnEditRLIClick"},
    {"btnPrintForm", "Reprint Forms", "btnPrintFormClick"},
};

// The button bar, left to right, with short captions; the hint says what each does. The index
// pane stands before the print button.
struct BarButton {
    const char* name;
    const char* caption;
    const char* hint;
    const char* handler;
};
// Array order is the bar's order. An empty handler makes an unconnected button, because makeButton
// tests its first character.
const BarButton kBarButtons[] = {
    {"btnOrdFirst", "First", "First Record", "btnOrdFirstClick"},
    {"btnOrdPrior", "Prior", "Prior Record", "btnOrdPriorClick"},
    {"btnOrdNext", "Next", "Next Record", "btnOrdNextClick"},
    {"btnOrdLast", "Last", "Last Record", "btnOrdLastClick"},
    {"btnOrdDelete", "Delete", "Delete Record", ""},
    {"btnOrdCancel", "Cancel", "Cancel Changes", "btnOrdCancelClick"},
    {"btnOrdAdd", "Add", "Add Record", "btnOrdAddClick"},
    {"btnOrdFind", "Find", "Find Record", "btnOrdFindClick"},
    {"btnOrdSave", "Save", "Save Record", "btnOrdSaveClick"},
    {"btnOrdReRun", "Rerun KSR", "Rerun KSR", "btnOrdReRunClick"},
    {"btnOrdReset", "Reset for Print", "Reset Record for Print", "btnOrdResetClick"},
};

// Captions for the check boxes. A check box not listed here gets an empty caption in makeControl.
const std::pair<const char*, const char*> kCheckCaptions[] = {
    {"cbNoEng", "No Engine"},
    {"cbSSF", "Self Storage Facility"},
    {"cbPrinted", "Printed"},
    {"ckNoDMV", "Suppress OS DMV"},
};

using Rows = std::vector<std::vector<std::pair<const char*, const char*>>>;

// The columns of JOB.DBF as the question about a change made on two workstations names them:
// by the captions of the boxes above.
std::vector<rec::ShownColumn> orderColumnCaptions() {
    // The constructor registers these for the JOB table through rec::showColumnsAs.
    return {{"ORDER", "OrderNo"},
            {"DATE", "Date"},
            {"CUSTOMER", "Cust"},
            {"COLOR", "CRef"},
            {"RECON", "Pd", true},
            {"DATEIN", "P.Dt"},
            {"FDT", "Std"},
            {"REQUEST", "RqDt"},
            {"REQTIME", "RqDt Time"},
            {"AGENCY", "Auth"},
            {"HOLD", "Lien Type"},
            {"TYPE", "No Engine"},
            {"LTTR", "Self Storage Facility"},
            {"TOWING", "Tow", true},
            {"RATE", "Rate", true},
            {"LABOR", "Repairs", true},
            {"OTHER3", "Lien Fee", true},
            {"OTHER1", "STD", true},
            {"OTHER2", "Other", true},
            {"YEAR", "YR"},
            {"MAKE", "Make"},
            {"MODEL", "Model"},
            {"BODY", "Bd"},
            {"LIC", "LIC"},
            {"STATE", "State"},
            {"VIN", "VIN"},
            {"ENGNO", "ENG"},
            {"MILE", "Odo"},
            {"EXP", "Expires"},
            {"TSTATUS", "Length"},
            {"EXPDATE", "Ksr"},
            {"RERUN", "#KSR"},
            {"REQNO", "Cntrl#"},
            {"RLI", "RLI"},
            {"DAYS", "ReDo"},
            {"KSROFFSET", "Last.Er"},
            {"FORM1", "Printed"},
            {"DMV2", "Cert"},
            {"DMV3", "Page"},
            {"LIEN", "Lien Date"},
            {"SALE", "Sale"},
            {"BILLED", "Billed"},
            {"INSTR1", "Towed From"},
            {"INSTR2", "Towed From (2)"},
            {"INSTR3", "Towed From (3)"},
            {"INSTR", "Facts"},
            {"COMMENTS", "Comments"},
            {"TOWTYPE", "Tow Type"},
            {"CASENO", "Last"},
            {"APPDATE", "Last Date"},
            {"ACCT", "Entered"},
            {"FACTS", "Notes"},
            {"LETTER", "Suppress OS DMV"}};
}

}  // namespace

// The groups come first because makeControl fills texts_, checks_ and money_. Every later step
// looks those up with at(), which throws std::out_of_range for a name no group built.
TOrdersTab::TOrdersTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tsOrders");
    rec::showColumnsAs("JOB", orderColumnCaptions());

    // Each row lists (caption, control name) pairs. Pair c goes to grid columns 2c and 2c+1, so a
    // two-pair row uses columns 0 to 3.
    QGroupBox* info =
        makeGroup("Order Information", {{{"OrderNo:", "edOrderNo"}, {"Date:", "edOrdDate"}},
                                        {{"Cust:", "edCustomer"}, {"CRef:", "edRefer"}},
                                        {{"Name:", "edCName"}, {"Phone:", "edPhone"}},
                                        {{"Address:", "edAddress"}, {"Bar:", "edBar"}},
                                        {{"City:", "edCity"}, {"Zip:", "edZip"}},
                                        {{"Pd:", "edOrdAmtPaid"}, {"", "btnEditCustomer"}}});
    QGroupBox* lien =
        makeGroup("Lien Information", {{{"P.Dt:", "edPossDate"}, {"Std:", "edStored"}},
                                       {{"RqDt:", "edRequest"}, {"", "edReqTime"}},
                                       {{"Auth:", "edPublic"}, {"Lien:", "edLienType"}},
                                       {{"", "cbNoEng"}, {"", "cbSSF"}},
                                       {{"Tow:", "dbTowing"}, {"Rate:", "dbRate"}},
                                       {{"Repairs:", "dbLabor"}, {"Lien:", "dbOther3"}},
                                       {{"STD:", "dbOther1"}, {"Other:", "dbOther2"}},
                                       {{"", "btnPickPD"}}});
    QGroupBox* vehicle =
        makeGroup("Vehicle Information", {{{"YR:", "edYear"}, {"Make:", "edMake"}},
                                          {{"Model:", "edModel"}, {"Bd:", "edBody"}},
                                          {{"LIC:", "edLIC"}, {"State:", "edState"}},
                                          {{"VIN:", "edVIN"}, {"", "btnVin"}},
                                          {{"ENG:", "edEngNo"}, {"Odo:", "edOdometer"}},
                                          {{"Expires:", "edExpires"}, {"Length:", "edVessel"}},
                                          {{"Rate:", "edOrdFee"}}});
    QGroupBox* request =
        makeGroup("Request/Sale Information", {{{"Ksr:", "edKSRinDate"}, {"#KSR:", "edNoKSRs"}},
                                               {{"Cntrl#:", "edControlNo"}, {"RLI:", "edNoRLIs"}},
                                               {{"ReDo:", "edReDo"}, {"Last.Er:", "edLastError"}},
                                               {{"", "cbPrinted"}, {"Cert:", "edDMVVIN"}},
                                               {{"Page:", "edDMVYear"}, {"Lien:", "edDateMailed"}},
                                               {{"Sale:", "edSaleDate"}, {"Billed:", "edBilled"}},
                                               {{"", "btnKSR"}, {"", "btnMailLog"}},
                                               {{"", "btnEditMailLog"}}});
    // One box a row: a user's name and a day show whole; the notes give up the room.
    QGroupBox* towing = makeGroup("Towing Info", {{{"Towed From:", "edTowedFrom1"}},
                                                  {{"", "edTowedFrom2"}},
                                                  {{"", "edTowedFrom3"}},
                                                  {{"Facts:", "edFacts"}},
                                                  {{"Comments:", "edComments"}},
                                                  {{"Tow Type:", "edTowType"}},
                                                  {{"Last:", "edLastEditedBy"}},
                                                  {{"Date:", "edDateLastEdited"}},
                                                  {{"Entered:", "edEnteredBy"}},
                                                  {{"Notes:", "edNotes"}},
                                                  {{"", "ckNoDMV"}}});

    // The cert box shows a whole certified number: beside the Printed box it takes the rest of
    // its row.
    auto* requestGrid = static_cast<QGridLayout*>(request->layout());
    QLineEdit* cert = texts_.at("edDMVVIN");
    // Finds the cell the cert box was placed in by makeGroup.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    requestGrid->getItemPosition(requestGrid->indexOf(cert), &row, &column, &rowSpan, &columnSpan);
    auto* certLine = new QHBoxLayout;
    // Moves three widgets into one line: the Printed check at column 1, the Cert: label just left
    // of the cert box, and the cert box itself. Their order here fixes the stretch index used
    // below.
    for (QWidget* w :
         {static_cast<QWidget*>(checks_.at("cbPrinted")),
          requestGrid->itemAtPosition(row, column - 1)->widget(), static_cast<QWidget*>(cert)}) {
        requestGrid->removeWidget(w);
        certLine->addWidget(w);
    }
    // Index 2 is the cert box, so only it grows.
    certLine->setStretch(2, 1);
    // The width is the advance of maxLength zeros plus 12 pixels. A limit of 10, for example,
    // needs the width of ten '0' characters plus 12.
    cert->setMinimumWidth(
        cert->fontMetrics().horizontalAdvance(QString(cert->maxLength(), QChar('0'))) + 12);
    // Row row, columns 1 to 3: the line takes over the Printed cell at column 1 and the label and
    // cert cells at columns 2 and 3.
    requestGrid->addLayout(certLine, row, 1, 1, 3);
    // A VIN is shown whole.
    QLineEdit* vin = texts_.at("edVIN");
    // The sample is a 17-character VIN used only for its width; the 14 pixels cover the frame.
    vin->setMinimumWidth(vin->fontMetrics().horizontalAdvance("4T1BF1FK5FU123456") + 14);
    // Named members for boxes other code reaches directly. Each at() throws if the tables no
    // longer build that name.
    edOrderNo = texts_.at("edOrderNo");
    edOrdDate = texts_.at("edOrdDate");
    edRefer = texts_.at("edRefer");
    edCustomer = texts_.at("edCustomer");
    edCName = texts_.at("edCName");
    edAddress = texts_.at("edAddress");
    edCity = texts_.at("edCity");
    edZip = texts_.at("edZip");
    edPhone = texts_.at("edPhone");
    edBar = texts_.at("edBar");
    edYear = texts_.at("edYear");
    edNoKSRs = texts_.at("edNoKSRs");
    edRequest = texts_.at("edRequest");
    edControlNo = texts_.at("edControlNo");
    edDateMailed = texts_.at("edDateMailed");
    edDMVVIN = texts_.at("edDMVVIN");
    edSaleDate = texts_.at("edSaleDate");
    cbPrinted = checks_.at("cbPrinted");
    // The #KSR box counts on a double click; the year box selects its text when entered.
    edNoKSRs->installEventFilter(this);
    edYear->installEventFilter(this);

    rliModel = new DataSetModel(partyGridColumns(), this);
    dbgRLI = new QTableView(this);
    dbgRLI->setObjectName("dbgRLI");
    dbgRLI->setModel(rliModel);
    dbgRLI->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRLI->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgRLI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRLI->horizontalHeader()->setStretchLastSection(true);
    dbgRLI->verticalHeader()->setDefaultSectionSize(20);
    // RECNO and ORDER stay in the model but are not shown.
    dbgRLI->setColumnHidden(rliModel->columnOf("RECNO"), true);
    dbgRLI->setColumnHidden(rliModel->columnOf("ORDER"), true);
    connect(dbgRLI, &QTableView::doubleClicked, this,
            [this] { call("dbgRLIDBTableView1DblClick"); });
    // The party table follows the row a click or the keys make current: the documents read it.
    connect(dbgRLI->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                // An invalid index, such as no current row, is ignored.
                if (now.isValid()) reported([&] { rliModel->moveTo(now.row()); });
            });
    auto* parties = new QGroupBox("Interested Parties", this);
    auto* partyLayout = new QHBoxLayout(parties);
    partyLayout->addWidget(dbgRLI, 1);
    auto* partyButtons = new QVBoxLayout;
    // makeControl finds these names in kGroupButtons.
    for (const char* name : {"btnAddRLI", "btnEditRLI", "btnPrintForm"})
        partyButtons->addWidget(makeControl(parties, name));
    partyButtons->addStretch(1);
    partyLayout->addLayout(partyButtons);

    rgFilters = new QGroupBox("Order Filter", this);
    rgFilters->setObjectName("rgFilters");
    filterButtons_ = new QButtonGroup(rgFilters);
    auto* filterLayout = new QGridLayout(rgFilters);
    filterLayout->setVerticalSpacing(0);
    const auto& filters = orderFilters();
    // Six items a column: item i goes to row i % 6, column i / 6, so item 8 sits in row 2 of the
    // second column. Its id is its index in orderFilters, which filterIndex returns.
    for (int i = 0; i < static_cast<int>(filters.size()); ++i) {
        auto* item = new QRadioButton(filters[static_cast<size_t>(i)].caption, rgFilters);
        filterButtons_->addButton(item, i);
        filterLayout->addWidget(item, i % 6, i / 6);
    }
    // Checked before the connect below, so building the tab fires no filter handler.
    filterButtons_->button(0)->setChecked(true);
    // Choosing an item, also from code, runs the handler, as the list's click did.
    connect(filterButtons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled also fires for the item being unchecked; only the newly checked one calls the
        // handler.
        if (checked) call("rgFiltersClick");
    });

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    for (const BarButton& b : kBarButtons) {
        QPushButton* button = makeButton(this, b.name, b.caption, b.handler);
        button->setToolTip(b.hint);
        bar->addWidget(fitToCaption(button));
    }
    plIndex = makeButton(this, "plIndex", "", "plIndexClick");
    plIndex->setFlat(true);
    // The index pane's caption starts empty and is set later by indexClick or showIndex, so it is
    // fitted to a sample caption instead.
    bar->addWidget(fitToCaption(plIndex, "Index : CUSTJB"));
    QPushButton* print = makeButton(this, "btnOrdPrint", "Print", "btnOrdPrintClick");
    // Print is the default button. makeButton turns autoDefault off on every other button, so none
    // of them takes that role.
    print->setDefault(true);
    bar->addWidget(fitToCaption(print));
    bar->addWidget(fitToCaption(makeButton(this, "btnOrdClose", "Close", "")));
    // Made and hidden so that button() still finds them by name.
    for (const char* hidden : {"btnStorageCheck", "btnOrdShowDeleted"})
        makeButton(this, hidden, "", "")->hide();
    bar->addStretch(1);

    auto* grid = new QGridLayout;
    grid->addWidget(info, 0, 0);
    grid->addWidget(lien, 1, 0);
    grid->addWidget(vehicle, 0, 1);
    grid->addWidget(request, 1, 1);
    // The towing group spans both rows of column 2.
    grid->addWidget(towing, 0, 2, 2, 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(parties, 1);
    lower->addWidget(rgFilters);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(grid);
    // Only the lower row stretches, so the party grid takes any extra height.
    layout->addLayout(lower, 1);
    layout->addLayout(bar);
}

// Detaches dsRLI from the party data set before the tab goes.
TOrdersTab::~TOrdersTab() { dsRLI.SetDataSet(nullptr); }

// Looks the name up in the text, money and check tables, then the group buttons, then the notes
// box. The first match builds the control, records it in its map and returns it. An unknown name
// throws std::logic_error, so a wrong name in a group table stops construction.
QWidget* TOrdersTab::makeControl(QWidget* owner, const std::string& name) {
    for (const OrderTextBox& b : orderTextBoxes()) {
        if (name != b.name) continue;
        const bool date = isOrderDateBox(b);
        // The tab's boxes stand close together: its date boxes go without a calendar button.
        QLineEdit* edit = date ? new TDateBox(owner, false) : new QLineEdit(owner);
        edit->setObjectName(b.name);
        // A zero maxLength leaves the box's default limit.
        if (b.maxLength) edit->setMaxLength(b.maxLength);
        if (b.upperCase && !date) ui::makeUpperCase(edit);
        ui::showStartAndWhole(edit);
        if (isOrderNumberBox(b)) takeWholeNumbers(edit);
        edit->setReadOnly(b.readOnly);
        // Only tracked boxes mark the order changed. textChanged also fires when code sets the
        // text, unlike the textEdited the money boxes use.
        if (b.tracked) connect(edit, &QLineEdit::textChanged, this, [this] { call("HasChanged"); });
        // Enter in a one-line box presses the default button, the print-out.
        edit->installEventFilter(this);
        texts_[b.name] = edit;
        return edit;
    }
    for (const OrderMoneyBox& b : orderMoneyBoxes()) {
        if (name != b.name) continue;
        auto* edit = new TmsCurrencyEdit(owner);
        edit->setObjectName(b.name);
        edit->setReadOnly(b.readOnly);
        edit->setMinimumWidth(80);
        // Typing, not the box showing its amount again, marks the order edited.
        connect(edit, &QLineEdit::textEdited, this, [this] { call("HasChanged"); });
        edit->installEventFilter(this);
        money_[b.name] = edit;
        return edit;
    }
    for (const OrderCheckBox& b : orderCheckBoxes()) {
        if (name != b.name) continue;
        QString caption;
        for (const auto& [box, text] : kCheckCaptions)
            if (name == box) caption = text;
        auto* check = new QCheckBox(caption, owner);
        check->setObjectName(b.name);
        connect(check, &QCheckBox::toggled, this, [this] { call("HasChanged"); });
        checks_[b.name] = check;
        return check;
    }
    for (const ButtonDef& b : kGroupButtons)
        if (name == b.name) return makeButton(owner, b.name, b.caption, b.handler);
    if (name == "edNotes") {
        edNotes = new QPlainTextEdit(owner);
        edNotes->setObjectName("edNotes");
        edNotes->setMinimumHeight(60);
        // The notes take the room the boxes above leave, and ask for none.
        edNotes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        connect(edNotes, &QPlainTextEdit::textChanged, this, [this] { call("HasChanged"); });
        return edNotes;
    }
    throw std::logic_error("no Orders tab control " + name);
}

// Pair c of row r puts its label right-aligned at (r, 2c) and its control at (r, 2c+1). An empty
// caption leaves the label cell empty.
QGroupBox* TOrdersTab::makeGroup(const char* caption, const Rows& rows) {
    auto* group = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            const auto& [label, name] = row[static_cast<size_t>(c)];
            QWidget* control = makeControl(group, name);
            if (*label) {
                // The caption names the box in messages (boxCaption).
                auto* shown = new QLabel(label, group);
                shown->setBuddy(control);
                grid->addWidget(shown, r, c * 2, Qt::AlignRight);
            }
            // A single control on its row takes the whole width.
            const int span = row.size() == 1 ? 3 : 1;
            grid->addWidget(control, r, c * 2 + 1, 1, span);
        }
    }
    return group;
}

// Stores every button in buttons_ by name; a later button with the same name replaces the earlier
// one. The click lambda keeps the handler pointer, so it must outlive the button, and the callers
// pass literals or static tables. The tooltip starts as the caption, and the bar then replaces it
// with the hint.
QPushButton* TOrdersTab::makeButton(QWidget* owner, const char* name, const char* caption,
                                    const char* handler) {
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(name);
    b->setToolTip(caption);
    b->setAutoDefault(false);
    if (*handler) connect(b, &QPushButton::clicked, this, [this, handler] { call(handler); });
    buttons_[name] = b;
    return b;
}

void TOrdersTab::call(const char* handler) const {
    // Does nothing until the window sets run.
    if (run) run(handler);
}

// Return or Enter in any watched box is consumed and calls the print handler. Every other event
// goes on to QWidget::eventFilter, including the double click and focus events after their handler
// is called.
bool TOrdersTab::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                call("btnOrdPrintClick");
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (watched == edNoKSRs) call("edNoKSRsDblClick");
            break;
        case QEvent::FocusIn:
            // After the focus change has placed the caret.
            if (watched == edYear) QTimer::singleShot(0, edYear, [this] { call("edYearEnter"); });
            break;
        case QEvent::MouseButtonRelease:
            if (watched == edYear) call("edYearClick");
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TOrdersTab::showIndex(const std::string& tag) {
    plIndex->setText(ui::fromAnsi("Index: " + tag));
}

// Empties every box in the maps and the notes. Tracked boxes and checked check boxes may fire
// HasChanged as they clear.
void TOrdersTab::ClearOrders() {
    for (auto& [name, edit] : texts_) edit->clear();
    for (auto& [name, edit] : money_) edit->setValue(0);
    for (auto& [name, check] : checks_) check->setChecked(false);
    edNotes->clear();
}

// Reads every box into a fresh OrderForm through the member pointers of the order tables. at()
// throws if a table names a box makeControl never built, and date boxes give their typed text
// rather than the box text.
OrderForm TOrdersTab::form() const {
    OrderForm f;
    for (const OrderTextBox& b : orderTextBoxes()) {
        const QLineEdit* box = texts_.at(b.name);
        const auto* date = qobject_cast<const TDateBox*>(box);
        f.*b.member = date ? date->typedText() : ui::toAnsi(box->text());
    }
    for (const OrderMoneyBox& b : orderMoneyBoxes()) {
        TmsCurrencyEdit* edit = money_.at(b.name);
        // A box still being typed in holds its amount in its text.
        if (edit->hasFocus()) edit->TextToValue(edit->text());
        f.*b.member = Currency::fromDouble(edit->Value());
    }
    for (const OrderCheckBox& b : orderCheckBoxes()) f.*b.member = checks_.at(b.name)->isChecked();
    f.edNotes = ui::toAnsi(edNotes->toPlainText());
    return f;
}

// The mirror of form over the same tables. setText and setChecked fire the tracked boxes' and
// check boxes' HasChanged connections.
void TOrdersTab::showForm(const OrderForm& f) {
    for (const OrderTextBox& b : orderTextBoxes())
        texts_.at(b.name)->setText(ui::fromAnsi(f.*b.member));
    for (const OrderMoneyBox& b : orderMoneyBoxes())
        money_.at(b.name)->setValue((f.*b.member).toDouble());
    for (const OrderCheckBox& b : orderCheckBoxes()) checks_.at(b.name)->setChecked(f.*b.member);
    edNotes->setPlainText(ui::fromAnsi(f.edNotes));
}

void TOrdersTab::showCustomer(const TOrder& order) {
    edCName->setText(ui::fromAnsi(order.CustName));
    edAddress->setText(ui::fromAnsi(order.CustAddress));
    edCity->setText(ui::fromAnsi(order.CustCity));
    edZip->setText(ui::fromAnsi(order.CustZip));
    edPhone->setText(ui::fromAnsi(order.CustPhone1));
    edBar->setText(ui::fromAnsi(order.CustBar));
}

// Each text box is limited through ui::limitToColumn to the orders column that orderBoxColumn
// names for it.
void TOrdersTab::limitToColumns(const TDataSet& orders) {
    for (const auto& [name, edit] : texts_) ui::limitToColumn(edit, orders, orderBoxColumn(name));
}

// dsRLI and the model both point at parties, and nullptr detaches both. The columns are then sized
// to the new rows.
void TOrdersTab::showParties(TDataSet* parties) {
    dsRLI.SetDataSet(parties);
    rliModel->setDataSet(parties);
    dbgRLI->resizeColumnsToContents();
}

// Returns -1 when no item is checked.
int TOrdersTab::filterIndex() const { return filterButtons_->checkedId(); }

// An index with no item is ignored. Checking the item already checked fires no toggle, so no
// handler runs.
void TOrdersTab::setFilterIndex(int index) {
    QAbstractButton* item = filterButtons_->button(index);
    if (item) item->setChecked(true);
}

// Finds the label whose buddy is this box, as makeGroup set it, and returns it trimmed without its
// colon: "OrderNo:" gives "OrderNo". A box with no label, such as edReqTime, or an unknown name
// gives an empty string.
std::string TOrdersTab::boxCaption(const std::string& name) const {
    const QLineEdit* box = textBox(name);
    if (!box) return "";
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() != box) continue;
        QString caption = label->text().trimmed();
        if (caption.endsWith(':')) caption.chop(1);
        return caption.toStdString();
    }
    return "";
}

// These lookups return nullptr for an unknown name instead of throwing like the at() calls.
QLineEdit* TOrdersTab::textBox(const std::string& name) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? nullptr : it->second;
}

TmsCurrencyEdit* TOrdersTab::moneyBox(const std::string& name) const {
    auto it = money_.find(name);
    return it == money_.end() ? nullptr : it->second;
}

QCheckBox* TOrdersTab::checkBox(const std::string& name) const {
    auto it = checks_.find(name);
    return it == checks_.end() ? nullptr : it->second;
}

QPushButton* TOrdersTab::button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}
