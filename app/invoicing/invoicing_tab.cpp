/*
 * Builds the Invoicing tab's widgets and layout, and keeps its UnsavedTyping flag in step with the
 * lines model. The grid shows a TInvoiceLinesModel through a TInvoiceLinesDelegate. Every reset or
 * data change of the model recomputes the flag from the model's anyEdited. entryControls lists the
 * widgets that the start-up and the Accounting tab hide while there is no invoice, and
 * showEntryControls brings them back. commitTyping pushes what is still open in a cell editor into
 * the model, so the model and the flag also cover a cell the user has not left yet.
 */
#include "app/invoicing/invoicing_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/invoicing/invoice_lines_model.h"
#include "app/nav_buttons.h"
#include "platform/ui/named.h"

using ui::named;

TInvoicingTab::TInvoicingTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tsInvoice");
    msLabel84 = named(new QLabel("Customer:", this), "msLabel84");
    bcInvCustomers = named(new QComboBox(this), "bcInvCustomers");
    btnInvEditCustomer = named(new QPushButton("&Edit Customer", this), "btnInvEditCustomer");
    RzLabel27 = named(new QLabel("Invoice Message:", this), "RzLabel27");
    edInvMessage = named(new QPlainTextEdit(this), "edInvMessage");
    edInvMessage->setMaximumHeight(70);
    msLabel85 = named(new QLabel("Invoice No:", this), "msLabel85");
    edInvNo = named(new QLineEdit(this), "edInvNo");
    msLabel86 = named(new QLabel("Invoice Date:", this), "msLabel86");
    edInvDate = named(new QLineEdit(this), "edInvDate");
    msLabel87 = named(new QLabel("Invoice Amount:", this), "msLabel87");
    edInvAmount = named(new QLineEdit(this), "edInvAmount");
    edInvAmount->setAlignment(Qt::AlignRight);
    // Save stores the grid's lines only: these boxes show the invoice and take no typing.
    for (QLineEdit* box : {edInvNo, edInvDate, edInvAmount}) box->setReadOnly(true);
    edInvMessage->setReadOnly(true);
    CheckBox1 = named(new QCheckBox("Use OffSet", this), "CheckBox1");
    cxGrid1 = named(new QTableView(this), "cxGrid1");
    lblNoInvoices = named(new QLabel("There are no invoices yet.", this), "lblNoInvoices");
    // The note starts hidden; it only takes the grid's place when another part of the program
    // shows it, and showEntryControls hides it again.
    lblNoInvoices->hide();
    tmpItemDetails = new TInvoiceLinesModel(this);
    cxGrid1->setModel(tmpItemDetails);
    // The delegate is parented to the grid, so it is destroyed with it. commitTyping casts the
    // grid's delegate back to this type, which holds only while no other delegate is set on
    // cxGrid1.
    cxGrid1->setItemDelegate(new TInvoiceLinesDelegate(cxGrid1));
    // The flag is read from the whole model each time rather than set to true on a change. A reset
    // after loading another invoice can therefore clear it as well as set it.
    const auto follow = [this] { UnsavedTyping = tmpItemDetails->anyEdited(); };
    connect(tmpItemDetails, &QAbstractItemModel::modelReset, this, follow);
    connect(tmpItemDetails, &QAbstractItemModel::dataChanged, this, follow);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* bar = new QHBoxLayout;
    navButtons(this, bar,
               {{NavButton::First, "btnIvFirst", &btnIvFirst},
                {NavButton::Prior, "btnIvPrior", &btnIvPrior},
                {NavButton::Next, "btnIvNext", &btnIvNext},
                {NavButton::Last, "btnIvLast", &btnIvLast},
                {NavButton::Delete, "btnIvDelete", &btnIvDelete},
                {NavButton::Cancel, "btnIvCancel", &btnIvCancel},
                {NavButton::Save, "btnIvSave", &btnIvSave},
                {NavButton::Add, "btnIvAdd", &btnIvAdd},
                {NavButton::Find, "BitBtn50", &BitBtn50},
                {NavButton::Print, "btnIvPrint", &btnIvPrint},
                {NavButton::Close, "btnIvClose", &btnIvClose}});
    btnIvPrint->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(msLabel84, 0, 0);
    grid->addWidget(bcInvCustomers, 0, 1);
    grid->addWidget(btnInvEditCustomer, 0, 2);
    grid->addWidget(msLabel85, 1, 0);
    grid->addWidget(edInvNo, 1, 1);
    grid->addWidget(msLabel86, 1, 2);
    grid->addWidget(edInvDate, 1, 3);
    grid->addWidget(msLabel87, 2, 0);
    grid->addWidget(edInvAmount, 2, 1);
    grid->addWidget(CheckBox1, 2, 2);
    grid->addWidget(cxGrid1, 3, 0, 1, 4);
    // The note shares the grid's cell, centered, so hiding one and showing the other swaps them
    // without moving the rows above or below.
    grid->addWidget(lblNoInvoices, 3, 0, 1, 4, Qt::AlignCenter);
    grid->addWidget(RzLabel27, 4, 0);
    grid->addWidget(edInvMessage, 4, 1, 1, 3);
    grid->addLayout(bar, 5, 0, 1, 4);
    // Only the grid's row stretches, so extra height goes to the invoice lines and the other rows
    // keep their size.
    grid->setRowStretch(3, 1);
}

std::vector<QWidget*> TInvoicingTab::entryControls() const {
    // lblNoInvoices and the record bar's buttons are not listed, so hiding these controls leaves
    // the note and the navigation usable.
    return {cxGrid1,   bcInvCustomers, btnInvEditCustomer, edInvMessage, msLabel84,
            RzLabel27, msLabel85,      msLabel86,          msLabel87,    edInvNo,
            edInvDate, edInvAmount,    CheckBox1};
}

void TInvoicingTab::showEntryControls() {
    lblNoInvoices->hide();
    for (QWidget* control : entryControls()) control->show();
}

void TInvoicingTab::commitTyping() {
    // A commit Enter asked for waits in the event queue: it goes first, so the cell is committed
    // once. Then only the editors still open: a closed one is no longer the grid's to commit.
    auto* delegate = static_cast<TInvoiceLinesDelegate*>(cxGrid1->itemDelegate());
    // Delivers queued invocations already posted to the delegate, such as a commit scheduled when
    // Enter was pressed, before the loop below runs. Without this step, that queued commit could
    // run afterwards on the same cell.
    QCoreApplication::sendPostedEvents(delegate, QEvent::MetaCall);
    // commitData followed by closeEditor is the same pair of signals the view gets when the user
    // leaves a cell. NoHint leaves the current cell where it is.
    for (QWidget* editor : delegate->openEditors()) {
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
