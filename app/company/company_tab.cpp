/*
 * Builds the Company tab from the control tables. It first gives the column captions to the
 * question about changes made on two workstations, then lays out four group boxes. Every widget is
 * parented to the tab and named from its table entry, so CompanyScreen finds it by name. The cover
 * sheet and storage letter boxes are looked up afterwards for outside use, and typing on the tab
 * is watched through UnsavedTyping.
 */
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
#include "app/unsaved_typing.h"
#include "data/row_changes.h"
#include "platform/ui/named.h"

namespace {

// Minimum width, in pixels, of each money box.
constexpr int kMoneyWidth = 90;
// The other information's boxes beside the print settings' long captions.
constexpr int kOtherWidth = 120;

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
    // Registered by table name, before any box is built.
    rec::showColumnsAs("COMPANY", companyColumnCaptions());
    rec::showColumnsAs("DEFAULTS", defaultsColumnCaptions());

    // The company's own address on the left and its mailing address on the right, across the
    // tab's width, so that the name and address boxes show about as much as their columns hold.
    auto* identity = new QGroupBox("Company Information", this);
    // Two plain halves of the identity group box, each laid out by its own FormGrid below.
    auto* located = new QWidget(identity);
    auto* mailing = new QWidget(identity);
    auto* identityColumns = new QHBoxLayout(identity);
    identityColumns->addWidget(located);
    identityColumns->addWidget(mailing);
    auto* other = new QGroupBox("Other Information", this);
    auto* print = new QGroupBox("Print Settings", this);
    auto* settings = new QGroupBox("Other Settings", this);
    FormGrid locatedRows(located, 1), mailingRows(mailing, 1), otherRows(other, 1),
        printRows(print, 1), settingsRows(settings, 1);
    // The halves' layouts come from their FormGrids; zero margins keep their rows flush with the
    // group box's own.
    for (QWidget* half : {located, mailing}) half->layout()->setContentsMargins(0, 0, 0, 0);
    // Flips once, at edCmpAddress2: earlier Identity rows go to the left half, later ones to the
    // right.
    bool mailingAddress = false;
    // Settings breaks out of the switch and falls to the final return, as would any group not
    // listed.
    auto rowsOf = [&](CompanyGroup g) -> FormGrid& {
        switch (g) {
            case CompanyGroup::Identity:
                return mailingAddress ? mailingRows : locatedRows;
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
        if (t.group == CompanyGroup::Other) edit->setMinimumWidth(kOtherWidth);
        // Before the first mailing box, an empty widget adds a heading row to the right half.
        if (std::string_view(t.name) == "edCmpAddress2") {  // the mailing address from here
            mailingAddress = true;
            mailingRows.add("Mailing Address:", new QWidget(mailing));
        }
        rowsOf(t.group).add(t.caption, edit);
    }
    for (const CompanyCount& c : companyCounts()) {
        auto* edit = ui::named(new QLineEdit(this), c.name);
        // Eleven characters fit the longest int text, "-2147483648".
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

    // Found by name, since the loop above created them.
    cbCoverSheet = findChild<QCheckBox*>("cbCoverSheet");
    cbStorageLetter = findChild<QCheckBox*>("cbStorageLetter");
    // The ampersand makes Alt+S press Save.
    btnSave = ui::named(new QPushButton("&Save", this), "btnSave");

    auto* columns = new QGridLayout;
    // Company information spans all three columns of the top row; the other three groups sit side
    // by side below, top-aligned so that uneven heights leave no gaps above.
    columns->addWidget(identity, 0, 0, 1, 3);
    columns->addWidget(other, 1, 0, Qt::AlignTop);
    columns->addWidget(print, 1, 1, Qt::AlignTop);
    columns->addWidget(settings, 1, 2, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // Keeps the groups at the top when the tab is taller than its contents.
    layout->addStretch();
    // Called last, once every box is on the tab.
    watchTyping(this, UnsavedTyping);
}
