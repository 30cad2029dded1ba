/*
 * Builds the Accounting tab's widgets, which the accounting handlers wire up. A customer combo
 * sits beside Edit Customer, Use History and Edit Rate Table. Below it is a read-only grid over a
 * DataSetModel of six ledger columns, then a read-only balance-due box and a bar of navigation and
 * row buttons. currentRecNo maps the grid's current row to its record number through that model.
 */
#include "app/accounting/accounting_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "app/ms_currency_edit.h"
#include "app/nav_buttons.h"
#include "billing/money_text.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/named.h"

using ui::named;

namespace {

// Adds a button sized to its caption. setAutoDefault(false) keeps a focused bar button from
// becoming the default one; Print is made the default below.
QPushButton* barButton(QWidget* owner, QHBoxLayout* row, const char* name, const QString& text,
                       const QString& hint = {}) {
    auto* button = named(new QPushButton(text, owner), name);
    if (!hint.isEmpty()) button->setToolTip(hint);
    button->setAutoDefault(false);
    row->addWidget(fitToCaption(button));
    return button;
}

}  // namespace

TAccountingTab::TAccountingTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tbAccount");
    cbStateCustomers = named(new QComboBox(this), "cbStateCustomers");
    cbStateCustomers->setMinimumWidth(320);
    btnInvEditCust = named(new QPushButton("&Edit Customer", this), "btnInvEditCust");
    chBoxHistory = named(new QCheckBox("Use History", this), "chBoxHistory");
    btnEdiRates = named(new QPushButton("Edit Rate Table", this), "btnEdiRates");
    btnEdiRates->setToolTip("Edit Rate Table for Invoicing");
    edAccTotalDue = named(new TmsCurrencyEdit(this), "edAccTotalDue");
    edAccTotalDue->setDisplayFormat(billing::kMoneyEditFormat);
    edAccTotalDue->setReadOnly(true);
    edAccTotalDue->setAlignment(Qt::AlignRight);

    cxGrid3 = named(new QTableView(this), "cxGrid3");
    // Each entry pairs a dataset field with its column caption. AMOUNT is shown in the money
    // format the balance box also uses.
    ledgerRows = new DataSetModel({{"INVNO", "InvNo"},
                                   {"RECEIPT", "RepNo"},
                                   {"IDATE", "Date"},
                                   {"AMOUNT", "Amount", billing::kMoneyEditFormat},
                                   {"CUSREFER", "CusRefer"},
                                   {"PDATE", "Date Paid"}},
                                  this);
    cxGrid3->setModel(ledgerRows);
    // Whole rows are chosen, one at a time, and never edited in the grid. Rows change only through
    // the handlers' dialogs.
    cxGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid3->horizontalHeader()->setStretchLastSection(true);
    cxGrid3->verticalHeader()->hide();

    auto* bar = new QHBoxLayout;
    navButtons(this, bar,
               {{NavButton::First, "btnAccFirst", &btnAccFirst},
                {NavButton::Prior, "btnAccPrior", &btnAccPrior},
                {NavButton::Next, "btnAccNext", &btnAccNext},
                {NavButton::Last, "btnAccLast", &btnAccLast}});
    // takeAt hands ownership of the layout item back to the caller, so it is deleted here.
    delete bar->takeAt(bar->count() - 1);  // the row goes on
    btnRecEdit = barButton(this, bar, "btnRecEdit", "Edit Receipt", "Edit Receipt");
    btnAccEdit = barButton(this, bar, "btnAccEdit", "Edit Invoice", "Edit Invoice");
    btnAccOpenInv =
        barButton(this, bar, "btnAccOpenInv", "Show Invoice Detail", "Show Invoice Detail");
    btnAccAdd = barButton(this, bar, "btnAccAdd", "Add Invoice", "Add Invoice");
    btnAccDelete = barButton(this, bar, "btnAccDelete", "Add Payment", "Add Payment");
    btnAccCancel = barButton(this, bar, "btnAccCancel", "Cancel", "Cancel Changes");
    btnAccSave = barButton(this, bar, "btnAccSave", "Save", "Save Record");
    btnAccFind = barButton(this, bar, "btnAccFind", "Find", "Find Record");
    btnAccPrint = barButton(this, bar, "btnAccPrint", "Print");
    // Enter on the tab presses Print.
    btnAccPrint->setDefault(true);
    btnAccClose = barButton(this, bar, "btnAccClose", "&Close");
    // The stretch keeps the buttons packed to the left.
    bar->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Customer:", this), 0, 0);
    grid->addWidget(cbStateCustomers, 0, 1);
    grid->addWidget(btnInvEditCust, 0, 2);
    grid->addWidget(chBoxHistory, 0, 3);
    grid->addWidget(btnEdiRates, 0, 4);
    // The grid spans all six columns. Column 5's stretch takes the spare width, and row 1's
    // stretch gives the grid the spare height.
    grid->addWidget(cxGrid3, 1, 0, 1, 6);
    grid->addWidget(new QLabel("Balance Due:", this), 2, 3, Qt::AlignRight);
    grid->addWidget(edAccTotalDue, 2, 4);
    grid->addLayout(bar, 3, 0, 1, 6);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(1, 1);
}

int TAccountingTab::currentRecNo() const {
    // With no current index, row 0 is asked for, so the first listed row's record counts as
    // chosen.
    const int row = cxGrid3->currentIndex().isValid() ? cxGrid3->currentIndex().row() : 0;
    return ledgerRows->recNoAt(row);
}
