#include "app/accounting/accounting_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

TAccountingTab::TAccountingTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tbAccount");
    cbStateCustomers = new QComboBox(this);
    cbStateCustomers->setObjectName("cbStateCustomers");
    cbStateCustomers->setMinimumWidth(320);
    chBoxHistory = new QCheckBox("Use History", this);
    chBoxHistory->setObjectName("chBoxHistory");
    auto* form = new QFormLayout(this);
    form->addRow("Customer:", cbStateCustomers);
    form->addRow(chBoxHistory);
}
