/*
 * Builds the eSheet tab: a customer block (an editable name combo, read-only address boxes and an
 * order date box), a grid over an ESheetModel, and a bar of buttons. The tab does no work of its
 * own: each wired button click and each user choice of customer goes through call() to `run` by
 * handler name, and while `run` is empty nothing happens. The grid shows whatever dataset
 * showSheet gives the model. focusedRecNo and focusRecNo translate between grid rows and sheet
 * record numbers through the model's recNoOf.
 */
#include "app/esheet/esheet_tab.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/esheet/esheet_grid.h"
#include "xb_dataset.h"

namespace {

// A box the user cannot type in, since the customer details are only shown here; the name is set
// for lookup by object name.
QLineEdit* readOnlyBox(QWidget* owner, const char* name) {
    auto* box = new QLineEdit(owner);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

}  // namespace

TESheetTab::TESheetTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tsESheet");
    cbCustName = new QComboBox(this);
    cbCustName->setObjectName("cbCustName");
    // Typing a name is allowed, but NoInsert keeps Enter from adding the typed text to the list as
    // a new item.
    cbCustName->setEditable(true);
    cbCustName->setInsertPolicy(QComboBox::NoInsert);
    cbCustName->setMinimumWidth(320);
    // The user's choice only: showing the sheet's customer does not stamp the sheet.
    connect(cbCustName, &QComboBox::textActivated, this, [this] { call("cbCustNameChange"); });
    // Each edited keystroke calls the handler too, not only a pick from the list.
    connect(cbCustName->lineEdit(), &QLineEdit::textEdited, this,
            [this] { call("cbCustNameChange"); });

    edRevAddress = readOnlyBox(this, "edRevAddress");
    edRevCity = readOnlyBox(this, "edRevCity");
    edRevState = readOnlyBox(this, "edRevState");
    edRevZip = readOnlyBox(this, "edRevZip");
    edRevPhone = readOnlyBox(this, "edRevPhone");
    edRevFax = readOnlyBox(this, "edRevFax");
    // Unlike the boxes above, the order date can be typed in.
    edOrderDate = new QLineEdit(this);
    edOrderDate->setObjectName("edOrderDate");

    // Captions sit in columns 0, 2 and 4 with their boxes beside them; the name and address boxes
    // span columns 1 to 3.
    auto* customer = new QGridLayout;
    customer->addWidget(new QLabel("Customer Name:", this), 0, 0);
    customer->addWidget(cbCustName, 0, 1, 1, 3);
    customer->addWidget(new QLabel("Order Date:", this), 0, 4);
    customer->addWidget(edOrderDate, 0, 5);
    customer->addWidget(new QLabel("Address:", this), 1, 0);
    customer->addWidget(edRevAddress, 1, 1, 1, 3);
    customer->addWidget(new QLabel("City", this), 2, 0);
    customer->addWidget(edRevCity, 2, 1);
    customer->addWidget(new QLabel("CC:", this), 2, 2);
    customer->addWidget(edRevState, 2, 3);
    customer->addWidget(new QLabel("Zip:", this), 2, 4);
    customer->addWidget(edRevZip, 2, 5);
    customer->addWidget(new QLabel("Phone:", this), 3, 0);
    customer->addWidget(edRevPhone, 3, 1);
    customer->addWidget(new QLabel("Fax:", this), 3, 2);
    customer->addWidget(edRevFax, 3, 3);

    sheetModel = new ESheetModel(this);
    cxGrid2DBTableView1 = new QTableView(this);
    cxGrid2DBTableView1->setObjectName("cxGrid2DBTableView1");
    cxGrid2DBTableView1->setModel(sheetModel);
    cxGrid2DBTableView1->setItemDelegate(new ESheetDelegate(cxGrid2DBTableView1));
    cxGrid2DBTableView1->setTabKeyNavigation(true);
    // Any click or key starts editing a cell, and Tab moves from cell to cell, so rows are typed
    // in like a sheet.
    cxGrid2DBTableView1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    cxGrid2DBTableView1->verticalHeader()->hide();
    cxGrid2DBTableView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cxGrid2DBTableView1->horizontalHeader()->setSectionsMovable(false);
    // Columns the model marks not visible are hidden. The width is 24 plus 9 per character with at
    // least 4 characters, e.g. a maxLength of 10 gives 114 and of 2 gives 60; the Fixed resize
    // mode keeps these widths.
    const auto& columns = ESheetModel::columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        cxGrid2DBTableView1->setColumnHidden(i, !columns[static_cast<size_t>(i)].visible);
        const int chars = std::max(columns[static_cast<size_t>(i)].maxLength, 4);
        cxGrid2DBTableView1->setColumnWidth(i, 24 + chars * 9);
    }

    auto* bar = new QHBoxLayout;
    btnESFirst = makeButton("btnESFirst", "First Record", "btnESFirstClick");
    btnESPrior = makeButton("btnESPrior", "Prior Record", "btnESPriorClick");
    btnESNext = makeButton("btnESNext", "Next Record", "btnESNextClick");
    btnESLast = makeButton("btnESLast", "Last Record", "btnESLastClick");
    btnESAdd = makeButton("btnESAdd", "New Page", "btnESAddClick");
    btnESSave = makeButton("btnESSave", "Save Record", "btnESSaveClick");
    // A null handler connects no click, so Cancel, Delete and Print do nothing from this tab.
    btnESCancel = makeButton("btnESCancel", "Cancel Changes", nullptr);
    btnESDelete = makeButton("btnESDelete", "Delete Record", nullptr);
    btnESPrint = makeButton("btnESPrint", "Print", nullptr);
    // Find Record and Close run handlers not named after this tab.
    BitBtn63 = makeButton("BitBtn63", "Find Record", "btnOrdFindClick");
    btnESClose = makeButton("btnESClose", "Close", "Exit1Click");
    for (QPushButton* b : {btnESFirst, btnESPrior, btnESNext, btnESLast, btnESAdd, btnESSave,
                           btnESCancel, btnESDelete, btnESPrint, BitBtn63, btnESClose})
        bar->addWidget(b);
    bar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(customer);
    layout->addWidget(cxGrid2DBTableView1, 1);
    layout->addLayout(bar);
}

// The handler pointer is captured as is, so its text must outlive the button; the literals passed
// here do.
QPushButton* TESheetTab::makeButton(const char* name, const char* caption, const char* handler) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    if (handler) connect(button, &QPushButton::clicked, this, [this, handler] { call(handler); });
    return button;
}

// Clicks made before `run` is set are dropped.
void TESheetTab::call(const char* handler) const {
    if (run) run(handler);
}

void TESheetTab::showSheet(TXbDataSet* sheet) { sheetModel->setDataSet(sheet); }

// The model gives the record number of the current grid row; with no current cell the result is 0.
int TESheetTab::focusedRecNo() const {
    const QModelIndex at = cxGrid2DBTableView1->currentIndex();
    return at.isValid() ? sheetModel->recNoOf(at.row()) : 0;
}

// A linear search of the model's rows; a record number found in no row leaves the focus where it
// was.
void TESheetTab::focusRecNo(int recNo) {
    for (int row = 0; row < sheetModel->rowCount(); ++row)
        if (sheetModel->recNoOf(row) == recNo) {
            // Keeps the current column but never column 0; with no current cell column() is -1, so
            // the focus lands in column 1.
            const int column = std::max(cxGrid2DBTableView1->currentIndex().column(), 1);
            cxGrid2DBTableView1->setCurrentIndex(sheetModel->index(row, column));
            return;
        }
}
