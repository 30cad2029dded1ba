#include "app/invoicing/invoicing_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/ui/named.h"

using ui::named;

TInvoicingTab::TInvoicingTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tsInvoice");
    msLabel84 = named(new QLabel("Customer:", this), "msLabel84");
    bcInvCustomers = named(new QComboBox(this), "bcInvCustomers");
    btnInvEditCustomer = named(new QPushButton("Edit Customer", this), "btnInvEditCustomer");
    RzLabel27 = named(new QLabel("Message:", this), "RzLabel27");
    edInvMessage = named(new QLineEdit(this), "edInvMessage");
    msLabel85 = named(new QLabel("Invoice #:", this), "msLabel85");
    edInvNo = named(new QLineEdit(this), "edInvNo");
    msLabel86 = named(new QLabel("Date:", this), "msLabel86");
    edInvDate = named(new QLineEdit(this), "edInvDate");
    msLabel87 = named(new QLabel("Amount:", this), "msLabel87");
    edInvAmount = named(new QLineEdit(this), "edInvAmount");
    CheckBox1 = named(new QCheckBox("Use OffSet", this), "CheckBox1");
    cxGrid1 = named(new QTableView(this), "cxGrid1");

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
    grid->addWidget(RzLabel27, 3, 0);
    grid->addWidget(edInvMessage, 3, 1, 1, 3);
    grid->addWidget(cxGrid1, 4, 0, 1, 4);
    grid->setRowStretch(4, 1);
}

std::vector<QWidget*> TInvoicingTab::entryControls() const {
    return {cxGrid1,   bcInvCustomers, btnInvEditCustomer, edInvMessage, msLabel84,
            RzLabel27, msLabel85,      msLabel86,          msLabel87,    edInvNo,
            edInvDate, edInvAmount,    CheckBox1};
}
