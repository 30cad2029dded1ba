/*
 * Holds the Agencies tab's boxes and the rows of tbAgencies in step, and carries out what the
 * record bar's buttons do. One table of member pointers ties each box to its TAgency field and its
 * column, and that table drives the column limits, Fill, Add and Save alike. Fill loads the row
 * under the cursor into the shared agency object, and only when no typing is pending does it copy
 * that row into ShownAgency and the boxes; reload clears the pending flag first. Every action that
 * would replace the boxes calls Settle first and works from the shown row, not from wherever the
 * cursor has since moved.
 */
#include "app/agencies/agency_screen.h"

#include <QLineEdit>

#include "app/agencies/agencies_tab.h"
#include "app/customers/customer_screen.h"
#include "app/customers/find_customer_dlg.h"
#include "app/record_moves.h"
#include "app/unsaved_typing.h"
#include "data/agency.h"
#include "data/data_module.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/column_limit.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

// Pairs a box of the tab with the TAgency string it shows and that string's column, so a new box
// needs only one entry in kBoxes.
struct Box {
    QLineEdit* TAgenciesTab::*box;
    std::string TAgency::*member;
    const char* column;
};
// "CC:" last: Add empties all but it.
const Box kBoxes[] = {
    {&TAgenciesTab::edAgyName, &TAgency::PName, "PNAME"},
    {&TAgenciesTab::edAgyCode, &TAgency::Agency, "AGENCY"},
    {&TAgenciesTab::edAgyAdd, &TAgency::PAdd, "PADD"},
    {&TAgenciesTab::edAgyCity, &TAgency::PCity, "PCITY"},
    {&TAgenciesTab::edAgyState, &TAgency::PState, "PSTATE"},
    {&TAgenciesTab::edAgyZip, &TAgency::PZip, "PZIP"},
    {&TAgenciesTab::edAgyAttn, &TAgency::PAttn, "PATTN"},
    {&TAgenciesTab::edAgyPhone, &TAgency::PPhone, "PPHONE"},
    {&TAgenciesTab::edAgyFax, &TAgency::PFax, "PFAX"},
    {&TAgenciesTab::edAgyCC, &TAgency::PCC, "PCC"},
};

// The find dialog's items keep their customer captions.
const char* const kSearchColumns[] = {"PNAME", "AGENCY", "PPHONE"};

}  // namespace

void limitAgencyBoxes(TAgenciesTab& tab, const TDataSet& agencies) {
    for (const Box& b : kBoxes) ui::limitToColumn(tab.*b.box, agencies, b.column);
}

AgencyScreen::AgencyScreen(TAgenciesTab& tab, TMyDataModule& data, TAgency& agency)
    : tab_(tab), data_(data), agency_(agency) {}

void AgencyScreen::Fill() {
    TXbDataSet& ds = data_.tbAgencies;
    if (!ds.Active() || ds.IsEmpty())
        agency_ = TAgency();
    else
        agency_.LoadByRecNo(ds.RecNo());
    // The agency object is loaded before this check, so it follows the cursor even while the boxes
    // and ShownAgency keep what was typed.
    if (tab_.UnsavedTyping) return;
    tab_.ShownAgency = agency_;
    for (const Box& b : kBoxes) (tab_.*b.box)->setText(ui::fromAnsi(agency_.*b.member));
}

void AgencyScreen::reload() {
    tab_.UnsavedTyping = false;
    Fill();
}

void AgencyScreen::backToShownRow() { goToShownRow(data_.tbAgencies, tab_.ShownAgency.RecNo); }

bool AgencyScreen::Settle() {
    if (!tab_.UnsavedTyping) return true;
    // When this returns false the user chose to stay: the typing, the add mode and the cursor are
    // all left as they were.
    if (!settleTyping(tab_.UnsavedTyping, [this] { Save(); })) return false;
    // Saved or dropped, the boxes show the row as stored now, whatever comes next.
    tab_.AddingAgency = false;
    backToShownRow();
    reload();
    return true;
}

void AgencyScreen::Move(RecordMove move) {
    if (!Settle()) return;
    // The move starts from the row the boxes show, because the cursor may have been moved
    // elsewhere since that row was shown.
    backToShownRow();
    moveRecord(data_.tbAgencies, move);
    reload();
}

void AgencyScreen::Add() {
    if (!Settle()) return;
    tab_.AddingAgency = true;
    tab_.UnsavedTyping = true;
    // Setting the flag marks the emptied boxes as unsaved typing, so a refresh does not refill
    // them from the cursor's row.
    for (const Box& b : kBoxes)
        if (b.box != &TAgenciesTab::edAgyCC) (tab_.*b.box)->clear();
}

void AgencyScreen::Save() {
    // The boxes go over the agency as shown, whatever a run loaded into the object since.
    TAgency edited = tab_.ShownAgency;
    for (const Box& b : kBoxes) edited.*b.member = ui::toAnsi((tab_.*b.box)->text());
    if (tab_.AddingAgency)
        edited.InsertNew();
    else
        edited.Save();
    agency_ = edited;
    tab_.AddingAgency = false;
    // The cursor goes to the row that was just written, and reload then shows that row as it is
    // now stored.
    data_.tbAgencies.SetRecNo(edited.RecNo);
    reload();
}

void AgencyScreen::Cancel() {
    // In add mode the shown row is not the one being typed, so the cursor falls back to the first
    // agency.
    if (tab_.AddingAgency)
        data_.tbAgencies.First();
    else
        backToShownRow();
    tab_.AddingAgency = false;
    reload();
}

void AgencyScreen::Find(QWidget* owner) {
    TFindCustomerDlg dlg(owner);
    dlg.setWindowTitle("Find Agencies");
    if (ui::runDialog(dlg) != QDialog::Accepted) return;
    const int item = dlg.rgSearchBy->itemIndex();
    // A negative index means no search item was chosen; items 0 to 2 match the three entries of
    // kSearchColumns.
    if (item < 0) return;
    const char* column = kSearchColumns[item];
    const std::string text = ui::toAnsi(dlg.edSearchFor->text());
    // Settling comes after the dialog, so cancelling the dialog never raises the "Save Changes?"
    // question.
    if (!Settle()) return;
    TXbDataSet& ds = data_.tbAgencies;
    if (ds.Locate(column, Variant(text), 0)) reload();
    // This is checked whether or not Locate succeeded. The cursor's value, trimmed at both ends,
    // must equal the typed text exactly; any other outcome counts as not found and goes back to
    // the first row.
    if (xbTrimBoth(ds.FieldByName(column).AsString()) != text) {
        ui::information(kRecordNotFound);
        ds.First();
        reload();
    }
}
