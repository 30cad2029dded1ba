/*
 * Shows the memory table tbReady in a table view through a seven-column DataSetModel, so the user
 * can mark orders as picked. The free function ReadRecords fills tbReady from the orders and
 * customers datasets, on the first show only. Select All and UnSelect All pass setPicked an empty
 * row list, while Add and Remove pass the grid's selected rows. The sort group re-sorts through
 * the free ReSortRecords, and the navigation buttons move tbReady's cursor. After most of these
 * changes, showRows reloads the model and puts the grid's current index on tbReady's current
 * record.
 */
#include "app/print/frm_select_liens.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/nav_buttons.h"
#include "app/print/batch_selection.h"
#include "platform/dataset/mem_dataset.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"

// tbReady is owned here, but orders and customers are held by reference, so the caller's datasets
// must outlive the dialog.
TfrmSelectLiens::TfrmSelectLiens(TXbDataSet& orders, TXbDataSet& customers, QWidget* owner)
    : QDialog(owner),
      tbReady(std::make_unique<TMemDataSet>()),
      orders_(orders),
      customers_(customers) {
    setObjectName("frmSelectLiens");
    setWindowTitle("Select Liens");
    makeReadyTable(*tbReady);

    // Each pair is a tbReady field and its column header; for example, the field "Picked" appears
    // under "Pk'd".
    model_ = new DataSetModel({{"Order", "Ord#"},
                               {"Refer", "Refer"},
                               {"Customer", "Customer"},
                               {"LType", "Type"},
                               {"Lic", "Lic"},
                               {"Vin", "Vin"},
                               {"Picked", "Pk'd"}},
                              this);
    model_->setDataSet(tbReady.get());
    grid = ui::named(new QTableView(this), "grid");
    grid->setModel(model_);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection lets Shift and Ctrl select several rows for a single Add or Remove.
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->horizontalHeader()->setStretchLastSection(true);

    RzBitBtn1 = ui::named(new QPushButton("Select All", this), "RzBitBtn1");
    RzBitBtn2 = ui::named(new QPushButton("UnSelect All", this), "RzBitBtn2");
    RzBitBtn3 = ui::named(new QPushButton("Add", this), "RzBitBtn3");
    RzBitBtn4 = ui::named(new QPushButton("Remove", this), "RzBitBtn4");
    auto* all = new QGroupBox("All Records", this);
    auto* allRow = new QHBoxLayout(all);
    allRow->addWidget(RzBitBtn1);
    allRow->addWidget(RzBitBtn2);
    auto* some = new QGroupBox("Add Selected Records", this);
    auto* someRow = new QHBoxLayout(some);
    someRow->addWidget(RzBitBtn3);
    someRow->addWidget(RzBitBtn4);
    rgFilters = ui::named(
        new TRadioGroup("Sort Order",
                        {"Order", "Reference", "Customer", "Lien Type", "License", "VIN Number"},
                        this),
        "rgFilters");
    // The index is set before the connections below, so this first choice triggers no re-sort.
    rgFilters->setItemIndex(0);

    auto* nav = new QHBoxLayout;
    navButtons(this, nav,
               {{NavButton::First, "btnOrdFirst", &btnOrdFirst},
                {NavButton::Prior, "btnOrdPrior", &btnOrdPrior},
                {NavButton::Next, "btnOrdNext", &btnOrdNext},
                {NavButton::Last, "btnOrdLast", &btnOrdLast},
                {NavButton::Close, "btnOrdClose", &btnOrdClose}});

    auto* side = new QVBoxLayout;
    side->addWidget(all);
    side->addWidget(some);
    side->addWidget(rgFilters);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(grid, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(nav);
    resize(960, 500);

    connect(RzBitBtn1, &QPushButton::clicked, this, &TfrmSelectLiens::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TfrmSelectLiens::RzBitBtn2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TfrmSelectLiens::RzBitBtn3Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &TfrmSelectLiens::RzBitBtn4Click);
    connect(rgFilters, &TRadioGroup::itemChosen, this, &TfrmSelectLiens::rgFiltersClick);
    connect(btnOrdFirst, &QPushButton::clicked, this, &TfrmSelectLiens::btnOrdFirstClick);
    connect(btnOrdPrior, &QPushButton::clicked, this, &TfrmSelectLiens::btnOrdPriorClick);
    connect(btnOrdNext, &QPushButton::clicked, this, &TfrmSelectLiens::btnOrdNextClick);
    connect(btnOrdLast, &QPushButton::clicked, this, &TfrmSelectLiens::btnOrdLastClick);
    connect(btnOrdClose, &QPushButton::clicked, this, &TfrmSelectLiens::btnOrdCloseClick);
}

// This body runs before the member tbReady is destroyed and before QDialog deletes its child
// model_, so the model is detached first and never holds a destroyed table.
TfrmSelectLiens::~TfrmSelectLiens() { model_->setDataSet(nullptr); }

void TfrmSelectLiens::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmSelectLiens::FormShow() {
    // showEvent fires on every show, including a restore; filled_ makes the read happen once, so
    // picks survive a re-show.
    if (filled_) return;
    filled_ = true;
    // The guard lives until FormShow returns, covering the read.
    ui::BusyCursor busy;
    ReadRecords();
}

void TfrmSelectLiens::ReadRecords() {
    ::ReadRecords(orders_, customers_, *tbReady);
    showRows();
}

void TfrmSelectLiens::ReSortRecords(int index) {
    ::ReSortRecords(*tbReady, index);
    showRows();
}

void TfrmSelectLiens::showRows() {
    model_->reload();
    // Whole VINs and customer names: the rows are picked by them.
    grid->resizeColumnsToContents();
    // RecNo counts from 1 and grid rows from 0, so record 3 is row 2; an empty table gives -1 and
    // no current index is set.
    const int row = tbReady->IsEmpty() ? -1 : tbReady->RecNo() - 1;
    // The old selection goes first, so only the record under tbReady's cursor ends up selected.
    grid->clearSelection();
    if (row >= 0) grid->setCurrentIndex(model_->index(row, 0));
}

void TfrmSelectLiens::pickSelected(bool picked) {
    std::vector<int> rows;
    // Grid rows become 1-based record numbers; for example, rows 0 and 4 become 1 and 5.
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
        rows.push_back(index.row() + 1);
    // With nothing selected, tbReady and the grid are left untouched.
    if (rows.empty()) return;
    // selectedRows comes in selection order, so the numbers are put in ascending order before
    // setPicked.
    std::sort(rows.begin(), rows.end());
    setPicked(*tbReady, rows, picked);
    // Only the model is reloaded; unlike showRows, this does not move the current index.
    model_->reload();
}

void TfrmSelectLiens::RzBitBtn1Click() {
    setPicked(*tbReady, {}, true);
    showRows();
}

void TfrmSelectLiens::RzBitBtn2Click() {
    setPicked(*tbReady, {}, false);
    showRows();
}

void TfrmSelectLiens::RzBitBtn3Click() { pickSelected(true); }
void TfrmSelectLiens::RzBitBtn4Click() { pickSelected(false); }
// itemIndex follows the radio order, from 0 for "Order" to 5 for "VIN Number".
void TfrmSelectLiens::rgFiltersClick() { ReSortRecords(rgFilters->itemIndex()); }

void TfrmSelectLiens::btnOrdFirstClick() {
    tbReady->First();
    showRows();
}

void TfrmSelectLiens::btnOrdPriorClick() {
    tbReady->Prior();
    showRows();
}

void TfrmSelectLiens::btnOrdNextClick() {
    tbReady->Next();
    // Next on the last row stays there.
    if (tbReady->Eof() && !tbReady->IsEmpty()) tbReady->Last();
    showRows();
}

void TfrmSelectLiens::btnOrdLastClick() {
    tbReady->Last();
    showRows();
}

void TfrmSelectLiens::btnOrdCloseClick() { accept(); }
