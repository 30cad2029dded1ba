#include "app/company/company_tab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

#include "app/company/company_controls.h"
#include "app/form_grid.h"
#include "app/ms_currency_edit.h"
#include "platform/ui/named.h"

namespace {

// Narrow enough that the long captions of the other columns fit on a 1024-pixel screen.
constexpr int kIdentityWidth = 120;
constexpr int kMoneyWidth = 90;

}  // namespace

TCompanyTab::TCompanyTab(QWidget* owner) : QWidget(owner) {
    setObjectName("Company");

    auto* identity = new QGroupBox("Company Information", this);
    auto* other = new QGroupBox("Other Information", this);
    auto* print = new QGroupBox("Print Settings", other);
    auto* settings = new QGroupBox("Other Settings", this);
    FormGrid identityRows(identity, 1), otherRows(other, 2), printRows(print, 1),
        settingsRows(settings, 1);
    auto rowsOf = [&](CompanyGroup g) -> FormGrid& {
        switch (g) {
            case CompanyGroup::Identity:
                return identityRows;
            case CompanyGroup::Other:
                return otherRows;
            case CompanyGroup::Print:
                return printRows;
            case CompanyGroup::Settings:
                break;
        }
        return settingsRows;
    };

    for (const CompanyText& t : companyTexts()) {
        auto* edit = ui::named(new QLineEdit(this), t.name);
        edit->setMaxLength(t.maxLength);
        if (t.group == CompanyGroup::Identity) edit->setMinimumWidth(kIdentityWidth);
        if (std::string_view(t.name) == "edCmpAddress2") {  // the mailing address below
            identityRows.next();
            identityRows.add("Mailing Address:", new QWidget(identity));
        }
        rowsOf(t.group).add(t.caption, edit);
    }
    for (const CompanyCount& c : companyCounts()) {
        auto* edit = ui::named(new QLineEdit(this), c.name);
        edit->setMaxLength(11);
        printRows.add(c.caption, edit);
    }
    for (const CompanyCheck& c : companyChecks())
        rowsOf(c.group).add(c.caption, ui::named(new QCheckBox(this), c.name));
    for (const CompanyMoney& m : companyMoney()) {
        auto* edit = ui::named(new TmsCurrencyEdit(this), m.name);
        edit->setMinimumWidth(kMoneyWidth);
        settingsRows.add(m.caption, edit);
    }
    otherRows.next();
    otherRows.add("", print, 2);

    cbCoverSheet = findChild<QCheckBox*>("cbCoverSheet");
    cbStorageLetter = findChild<QCheckBox*>("cbStorageLetter");
    btnSave = ui::named(new QPushButton("&Save", this), "btnSave");

    auto* columns = new QGridLayout;
    columns->addWidget(identity, 0, 0);
    columns->addWidget(other, 0, 1, 2, 1);
    columns->addWidget(settings, 0, 2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->addStretch();
}
