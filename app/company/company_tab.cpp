#include "app/company/company_tab.h"

#include <QCheckBox>
#include <QFormLayout>

TCompanyTab::TCompanyTab(QWidget* owner) : QWidget(owner) {
    setObjectName("Company");
    cbCoverSheet = new QCheckBox(this);
    cbCoverSheet->setObjectName("cbCoverSheet");
    auto* form = new QFormLayout(this);
    form->addRow("Use Cover Sheet:", cbCoverSheet);
}
