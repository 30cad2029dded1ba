/*
 * Moves settings between the run's TCompany object and the Company tab's boxes, walking the
 * control tables and finding each widget by its object name. Fill loads the object and shows it,
 * keeping a copy in ShownCompany. Save starts from that copy, so values loaded into the object
 * after the boxes were filled do not override what the user saw. Save clears UnsavedTyping before
 * refilling, or Fill would return before showing the stored values.
 */
#include "app/company/company_screen.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app/company/company_controls.h"
#include "app/company/company_tab.h"
#include "app/ms_currency_edit.h"
#include "app/number_box.h"
#include "app/unsaved_typing.h"
#include "data/company.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/column_limit.h"

namespace {

template <class T>
T* control(TCompanyTab& tab, const char* name) {
    // Every name in the tables must name a child of the tab of the type asked for, since the
    // result is used without a check.
    return tab.findChild<T*>(name);
}

}  // namespace

void limitCompanyBoxes(TCompanyTab& tab, const TDataSet& company, const TDataSet& defaults) {
    // The defaults flag routes Sale Time to the DEFAULTS table's column; every other box goes by
    // COMPANY.
    for (const CompanyText& t : companyTexts())
        ui::limitToColumn(control<QLineEdit>(tab, t.name), t.defaults ? defaults : company,
                          t.column);
}

CompanyScreen::CompanyScreen(TCompanyTab& tab, TCompany& company) : tab_(tab), company_(company) {}

void CompanyScreen::Fill() {
    // The object is reloaded even while typing is pending, so it stays current while the boxes
    // keep the typed text.
    company_.Load();
    if (tab_.UnsavedTyping) return;
    tab_.ShownCompany = company_;
    for (const CompanyText& t : companyTexts())
        control<QLineEdit>(tab_, t.name)->setText(ui::fromAnsi(company_.*t.member));
    for (const CompanyCount& c : companyCounts())
        control<QLineEdit>(tab_, c.name)->setText(QString::number(company_.*c.member));
    for (const CompanyCheck& c : companyChecks())
        if (c.member) control<QCheckBox>(tab_, c.name)->setChecked(company_.*c.member);
    for (const CompanyMoney& m : companyMoney())
        control<TmsCurrencyEdit>(tab_, m.name)->setValue((company_.*m.member).toDouble());
}

void CompanyScreen::Save() {
    // Every value is read before the object or a table changes; they go over the settings as
    // shown, whatever a run loaded into the object since.
    TCompany edited = tab_.ShownCompany;
    for (const CompanyText& t : companyTexts())
        edited.*t.member = ui::toAnsi(control<QLineEdit>(tab_, t.name)->text());
    for (const CompanyCount& c : companyCounts())
        edited.*c.member = wholeNumberIn(control<QLineEdit>(tab_, c.name));
    for (const CompanyCheck& c : companyChecks())
        if (c.member) edited.*c.member = control<QCheckBox>(tab_, c.name)->isChecked();
    for (const CompanyMoney& m : companyMoney())
        edited.*m.member = Currency::fromDouble(control<TmsCurrencyEdit>(tab_, m.name)->Value());
    // The object changes only here, after every box has been read, so a count that is not a whole
    // number leaves it as it was.
    company_ = edited;
    company_.Save();
    tab_.UnsavedTyping = false;
    Fill();
}

bool CompanyScreen::Settle() {
    // Returns false, and changes nothing, when the user chooses to stay with the typing; on Yes
    // the typing goes through Save.
    if (!settleTyping(tab_.UnsavedTyping, [this] { Save(); })) return false;
    // Saved or dropped, the boxes show the settings as stored now.
    Fill();
    return true;
}
