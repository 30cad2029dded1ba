#include "app/esheet/esheet_tab.h"

#include <QComboBox>
#include <QFormLayout>

TESheetTab::TESheetTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tsESheet");
    cbCustName = new QComboBox(this);
    cbCustName->setObjectName("cbCustName");
    cbCustName->setEditable(true);
    cbCustName->setMinimumWidth(320);
    auto* form = new QFormLayout(this);
    form->addRow("Customer:", cbCustName);
}
