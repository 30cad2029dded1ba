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
#include "app/number_box.h"
#include "data/row_changes.h"
#include "platform/ui/named.h"

namespace {

// Narrow enough that the long captions of the other columns fit on a 1024-pixel screen.
constexpr int kIdentityWidth = 120;
constexpr int kMoneyWidth = 90;

// The columns of the company's tables as the question about a change made on two workstations
// names them: by the captions of the boxes below.
std::vector<rec::ShownColumn> companyColumnCaptions() {
    return {{"CNAME", "Name"},
            {"ADDRESS", "Address"},
            {"CITY", "City"},
            {"ZIP", "Zip"},
            {"ADDRESS2", "Mailing Address"},
            {"MCITY", "Mailing City"},
            {"MZIP", "Mailing Zip"},
            {"CST", "Cst"},
            {"REGNO", "Reg Service"},
            {"PHONE1", "Phone"},
            {"PHONE2", "Fax"},
            {"CONTACT", "Contact"},
            {"LASER", "Vin Default"},
            {"PAUSE", "Is Tower"},
            {"CATS", "Separate Invoice"}};
}
std::vector<rec::ShownColumn> defaultsColumnCaptions() {
    return {{"WARRENTY", "Warrenties"},
            {"NOTICE", "No Extra Notice of Pending Lien"},
            {"TIME", "Sale Time"},
            {"CERT", "Cert Cost", true},
            {"MFEE", "Mailing Cost", true},
            {"TRANSFER", "Notice of Transfer"},
            {"NOSOF", "Statement of Facts"},
            {"FMULTIPLE", "Multiple Forms"},
            {"BILLINGS", "Billing Notices"},
            {"FDOJ", "DOJ Notice"},
            {"FHOLIDAY", "Skip Holidays"},
            {"NOAPP", "Application to Register"},
            {"NOBILL", "Use New Bill of Sale"},
            {"SUPRESS", "Supress Date on Notice of Transfer"},
            {"COVER", "Use Cover Sheet"},
            {"STORAGELTR", "Use Storage Letter"},
            {"EXTRACT", "Use KSR"},
            {"NONOP", "Use Non-Op"},
            {"WARRSINGLE", "Warrenty on Single Sheet"},
            {"TROUBLE", "Trouble Sheet"}};
}

}  // namespace

TCompanyTab::TCompanyTab(QWidget* owner) : QWidget(owner) {
    setObjectName("Company");
    rec::showColumnsAs("COMPANY", companyColumnCaptions());
    rec::showColumnsAs("DEFAULTS", defaultsColumnCaptions());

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
        takeWholeNumbers(edit);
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
