/*
 * Carries out the Customers tab's buttons. Tables of member pointers pair each text box and money
 * box with its TCustomer member, so show() copies a customer into the boxes and read() copies the
 * boxes back using the same loops. Fill loads the row under the tbCustomers cursor into the shared
 * customer object, but leaves the boxes alone while the tab holds unsaved typing. Move, Add and
 * Find first pass through Settle, which asks whether to save or drop that typing.
 * TCustomersTab::ShownCustomer records the row the boxes came from, so saves and moves start from
 * that row rather than from wherever another tab left the cursor.
 */
#include "app/customers/customer_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

#include "app/customers/county_codes.h"
#include "app/customers/customers_tab.h"
#include "app/customers/find_customer_dlg.h"
#include "app/customers/rep_names.h"
#include "app/ms_currency_edit.h"
#include "app/number_box.h"
#include "app/record_moves.h"
#include "app/unsaved_typing.h"
#include "app/whole_number.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/row_counts.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/column_limit.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/user_dialogs.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

// The acknowledgement boxes are shown and read only when the data module's AckMode equals this
// text exactly.
constexpr const char* kAckEnabled = "Enabled";

// The text boxes and the customer's member each shows.
struct TextBox {
    // The box is named by a pointer to a member of the tab, so one table serves whichever
    // TCustomersTab a screen is given.
    QLineEdit* TCustomersTab::*box;
    std::string TCustomer::*member;
    // The CUSTOMER.DBF column whose width limitCustomerBoxes applies to this box.
    const char* column;
};
// show() and read() walk this one table, so a box listed here is both shown and saved, and a box
// left out is neither.
const TextBox kTextBoxes[] = {
    {&TCustomersTab::edCstName, &TCustomer::CName, "CNAME"},
    {&TCustomersTab::edCusCode, &TCustomer::CusCode, "CUSCODE"},
    {&TCustomersTab::edCstAddress, &TCustomer::Address, "ADDRESS"},
    {&TCustomersTab::edCstCity, &TCustomer::City, "CITY"},
    {&TCustomersTab::edCstZip, &TCustomer::Zip, "ZIP"},
    {&TCustomersTab::edCstMAddress, &TCustomer::Address2, "ADDRESS2"},
    {&TCustomersTab::edCstMCity, &TCustomer::MCity, "MCITY"},
    {&TCustomersTab::edCstMZip, &TCustomer::MZip, "MZIP"},
    {&TCustomersTab::edCstPhone, &TCustomer::Phone1, "PHONE1"},
    {&TCustomersTab::edCstFax, &TCustomer::Phone2, "PHONE2"},
    {&TCustomersTab::edCstContact, &TCustomer::Attn, "ATTN"},
    {&TCustomersTab::edCstComments, &TCustomer::Comments, "COMMENTS"},
    {&TCustomersTab::edCstNewspaper, &TCustomer::Newspaper, "NEWSPAPER"},
    {&TCustomersTab::edCstNewsPhone, &TCustomer::Newsphone, "NEWSPHONE"},
    {&TCustomersTab::edCstBar, &TCustomer::Bar, "BAR"},
    {&TCustomersTab::edCstSaleTime, &TCustomer::SaleTime, "SALETIME"},
    {&TCustomersTab::edCstDismantler, &TCustomer::Dismantler, "DISMANTLER"},
};

struct MoneyBox {
    TmsCurrencyEdit* TCustomersTab::*box;
    Currency TCustomer::*member;
};
// read() collects the amounts in this order and writes amounts[i] to the i-th entry's member, so
// both of its loops depend on this single table.
const MoneyBox kMoneyBoxes[] = {
    {&TCustomersTab::edCstTowing, &TCustomer::Towing},
    {&TCustomersTab::edCstRate, &TCustomer::Rate},
    {&TCustomersTab::edCstAckFee, &TCustomer::AckFee},
    {&TCustomersTab::edCstShort, &TCustomer::Short},
    {&TCustomersTab::edCstLong, &TCustomer::Long},
    {&TCustomersTab::edCstDisposal, &TCustomer::Disposal},
};

// The boxes Add empties; the others keep the customer shown before.
QLineEdit* TCustomersTab::*const kEmptiedByAdd[] = {
    &TCustomersTab::edCstName,       &TCustomersTab::edCusCode,      &TCustomersTab::edCstAddress,
    &TCustomersTab::edCstCity,       &TCustomersTab::edCstZip,       &TCustomersTab::edCstPhone,
    &TCustomersTab::edCstFax,        &TCustomersTab::edCstContact,   &TCustomersTab::edCstComments,
    &TCustomersTab::edCstNewspaper,  &TCustomersTab::edCstNewsPhone, &TCustomersTab::edCstMAddress,
    &TCustomersTab::edCstMCity,      &TCustomersTab::edCstMZip,      &TCustomersTab::edCstBar,
    &TCustomersTab::edCstDismantler, &TCustomersTab::edCstSaleTime};
TmsCurrencyEdit* TCustomersTab::*const kZeroedByAdd[] = {
    &TCustomersTab::edCstShort,  &TCustomersTab::edCstLong, &TCustomersTab::edCstDisposal,
    &TCustomersTab::edCstTowing, &TCustomersTab::edCstRate, &TCustomersTab::edCstAckFee};

// This is the value OTHER takes when the "Varible Billing" box is checked; unchecked writes a
// default Currency. show() checks the box only when OTHER equals exactly this amount, so any other
// stored value shows the box unchecked, and a save then writes the default over it.
const Currency kVariableBilling = Currency::fromInt(1);

// The search item's tag and column.
struct SearchColumn {
    const char* tag;
    const char* column;
};
// Find uses the entry at the dialog's radio index to pick both the index tag and the column passed
// to Locate.
const SearchColumn kSearchColumns[] = {
    {"CName", "CNAME"}, {"CusCode", "CUSCODE"}, {"CPhone", "PHONE1"}};

// Points to the innermost live HeldCountyWarnings, or null when none exists. While it is set,
// show() adds to it instead of showing a message.
HeldCountyWarnings* heldCounty = nullptr;

// An index outside the items clears the selection to -1 rather than leaving the previous
// customer's choice in view. For example, a stored sale day of 9 in the seven-item box shows
// nothing.
void setCombo(QComboBox* combo, int index) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

}  // namespace

// Each new instance remembers the one that was innermost and takes its place; the destructor puts
// the outer one back. Instances must therefore end in the reverse order of creation, as stack
// objects do.
HeldCountyWarnings::HeldCountyWarnings() : outer_(heldCounty) { heldCounty = this; }

HeldCountyWarnings::~HeldCountyWarnings() { heldCounty = outer_; }

// A customer met more than once in a run, for example over several orders, is listed once, and
// first-seen order is kept.
void HeldCountyWarnings::add(const std::string& customer) {
    if (std::find(customers_.begin(), customers_.end(), customer) == customers_.end())
        customers_.push_back(customer);
}

// Only show() reports the collected names; destroying the instance discards them without a
// message. Codes are joined with ", ", giving for example "A01, B02".
void HeldCountyWarnings::show() const {
    if (customers_.empty()) return;
    std::string names;
    for (const std::string& c : customers_) names += (names.empty() ? "" : ", ") + c;
    ui::information(ui::fromAnsi(std::string(kNoCountyCode) + "\r\nCustomers: " + names));
}

void limitCustomerBoxes(TCustomersTab& tab, const TDataSet& customers) {
    for (const TextBox& t : kTextBoxes) ui::limitToColumn(tab.*t.box, customers, t.column);
}

CustomerScreen::CustomerScreen(TCustomersTab& tab, TMyDataModule& data, TCustomer& customer)
    : tab_(tab), data_(data), customer_(customer) {}

// The customer object is refreshed even when the boxes are kept, so other tabs reading it see the
// row under the cursor. With no active table or no rows, it becomes a default customer and no
// county warning is given.
void CustomerScreen::Fill() {
    TXbDataSet& ds = data_.tbCustomers;
    const bool anyRow = ds.Active() && !ds.IsEmpty();
    if (anyRow)
        customer_.LoadByRecNo(ds.RecNo());
    else
        customer_ = TCustomer();
    // Returning here leaves ShownCustomer on the row being typed over, which is the row Save later
    // writes to.
    if (tab_.UnsavedTyping) return;
    tab_.ShownCustomer = customer_;
    show(anyRow);
}

// Clearing the flag first is what makes Fill overwrite the boxes.
void CustomerScreen::reload() {
    tab_.UnsavedTyping = false;
    Fill();
}

void CustomerScreen::show(bool warnCounty) {
    for (const TextBox& t : kTextBoxes) (tab_.*t.box)->setText(ui::fromAnsi(customer_.*t.member));
    for (const MoneyBox& m : kMoneyBoxes) (tab_.*m.box)->setValue((customer_.*m.member).toDouble());

    // A STATE text that parseWholeNumber rejects selects index 0 ("None Selected"), and for a real
    // row it is reported or held.
    const std::optional<int> county = parseWholeNumber(customer_.State);
    if (!county && warnCounty) {
        if (heldCounty)
            heldCounty->add(xbTrimBoth(customer_.CusCode));
        else
            ui::information(kNoCountyCode);
    }
    // A number outside 0..60, such as 75, raises no warning and leaves the county box with no
    // selection.
    setCombo(tab_.cbCounty, county.value_or(0));
    setCombo(tab_.cbSaleDay, customer_.SaleDay);
    setCombo(tab_.cbCstTerms, customer_.BlockType);

    // The rep list is rebuilt on every show, with kNoRep first. On an editable combo,
    // setCurrentText puts the rep's name into the text even when that name is not one of the
    // items.
    TXbDataSet& users = data_.tbUsers;
    tab_.edCstRep->clear();
    tab_.edCstRep->addItem(kNoRep);
    for (const std::string& name : userNames(users)) tab_.edCstRep->addItem(ui::fromAnsi(name));
    tab_.edCstRep->setCurrentText(ui::fromAnsi(repNameOf(users, customer_.Rep)));

    tab_.edCounts->setText(withThousands(customer_.Count));
    tab_.edCPADays->setText(withThousands(customer_.Counts));
    tab_.ckbxFixed->setChecked(customer_.Other == kVariableBilling);
    tab_.ckbxUseNewBS->setChecked(customer_.UseNewBS);
    tab_.ckbxUseNotice->setChecked(customer_.UseNotice);

    // When hidden, the Ack boxes are not written here and keep older text; read() then leaves Ack1
    // and Ack2 as stored.
    const bool ackShown = data_.AckMode == kAckEnabled;
    for (QWidget* w : {static_cast<QWidget*>(tab_.lblAck1), static_cast<QWidget*>(tab_.lblAck2),
                       static_cast<QWidget*>(tab_.edAck1), static_cast<QWidget*>(tab_.edAck2)})
        w->setVisible(ackShown);
    if (ackShown) {
        tab_.edAck1->setText(QString::number(customer_.Ack1));
        tab_.edAck2->setText(QString::number(customer_.Ack2));
    }
}

void CustomerScreen::backToShownRow() { goToShownRow(data_.tbCustomers, tab_.ShownCustomer.RecNo); }

// Whichever answer is given, the cursor returns to the shown row and reload refreshes the boxes
// from the table. A dropped add therefore shows again the customer that was shown before Add.
bool CustomerScreen::Settle() {
    if (!tab_.UnsavedTyping) return true;
    if (!settleTyping(tab_.UnsavedTyping, [this] { Save(); })) return false;
    // Saved or dropped, the boxes show the row as stored now, whatever comes next.
    tab_.AddingCustomer = false;
    backToShownRow();
    reload();
    return true;
}

// `same` means the cursor already stands on the stored row the boxes show, so the typing can stay
// in view. `wanted` is read before Settle because Settle moves the cursor back to the shown row,
// and a save moves it to the saved row.
bool CustomerScreen::SettleBeforeShowingCursor() {
    TXbDataSet& ds = data_.tbCustomers;
    const bool same = !tab_.AddingCustomer && ds.Active() && !ds.IsEmpty() &&
                      ds.RecNo() == tab_.ShownCustomer.RecNo;
    if (same || !tab_.UnsavedTyping) return true;
    const int wanted = ds.Active() && !ds.IsEmpty() ? ds.RecNo() : 0;
    if (!Settle()) return false;
    // A save shows its own row: the row asked for comes back under the cursor.
    goToShownRow(ds, wanted);
    return true;
}

// backToShownRow runs even when nothing was typed, so the buttons count from the row the boxes
// show. For example, if the boxes show row 5 and another tab moved the cursor to 12, Next goes to
// the row after 5.
void CustomerScreen::Move(RecordMove move) {
    if (!Settle()) return;
    backToShownRow();
    moveRecord(data_.tbCustomers, move);
    reload();
}

// The count is taken for the code as typed in the box, which may differ from the stored code. An
// unchanged count sets no flag, so pressing the button twice adds nothing to ask about on leaving.
void CustomerScreen::UpdateCounts() {
    const std::string code = ui::toAnsi(tab_.edCusCode->text());
    const QString count = withThousands(CountCustomerOrders(data_.tbOrders, code));
    if (tab_.edCounts->text() == count) return;
    tab_.edCounts->setText(count);
    tab_.UnsavedTyping = true;
}

void CustomerScreen::Add() {
    if (!Settle()) return;
    // The flag is set at once, so leaving an empty new customer still asks, and Fill calls from
    // other tabs leave the emptied boxes alone.
    tab_.AddingCustomer = true;
    tab_.UnsavedTyping = true;
    for (auto box : kEmptiedByAdd) (tab_.*box)->clear();
    for (auto box : kZeroedByAdd) (tab_.*box)->setValue(0);
    // A new customer has done no liens yet; the terms and options of the customer shown before
    // are kept, the boxes that hold that customer's own values are not.
    tab_.edCounts->setText("0");
    tab_.edCPADays->setText("0");
    tab_.cbCounty->setCurrentIndex(0);
    tab_.cbSaleDay->setCurrentIndex(0);
    tab_.edCstRep->setCurrentText(kNoRep);
}

void CustomerScreen::read(TCustomer& customer) {
    // The code goes into filters later (statements, the ledger): one that no literal can hold
    // is refused now, with the literal's own message.
    (void)xbTextLiteral(ui::toAnsi(tab_.edCusCode->text()));
    const int count = wholeNumberIn(tab_.edCounts, true);
    const int counts = wholeNumberIn(tab_.edCPADays, true);
    std::optional<int> ack1, ack2;
    if (data_.AckMode == kAckEnabled) {
        ack1 = wholeNumberIn(tab_.edAck1);
        ack2 = wholeNumberIn(tab_.edAck2);
    }
    // Amounts go into a local vector first, so no member is written until every box has been read.
    std::vector<Currency> amounts;
    for (const MoneyBox& m : kMoneyBoxes)
        amounts.push_back(Currency::fromDouble((tab_.*m.box)->Value()));

    customer.Rep =
        repNumberFor(data_.tbUsers, ui::toAnsi(tab_.edCstRep->currentText()), customer.Rep);
    for (const TextBox& t : kTextBoxes) customer.*t.member = ui::toAnsi((tab_.*t.box)->text());
    for (size_t i = 0; i < amounts.size(); ++i) customer.*kMoneyBoxes[i].member = amounts[i];
    // The county is stored as the decimal text of its index; for example, Alameda writes "1".
    customer.State = std::to_string(tab_.cbCounty->currentIndex());
    customer.SaleDay = tab_.cbSaleDay->currentIndex();
    // max stores 0 (Bill Monthly) when the terms box has no selection, because currentIndex is
    // then -1.
    customer.BlockType = std::max(0, tab_.cbCstTerms->currentIndex());
    customer.Count = count;
    customer.Counts = counts;
    customer.Other = tab_.ckbxFixed->isChecked() ? kVariableBilling : Currency();
    customer.UseNewBS = tab_.ckbxUseNewBS->isChecked();
    customer.UseNotice = tab_.ckbxUseNotice->isChecked();
    // These stay unset unless AckMode is "Enabled", so the stored numbers are kept instead of
    // being taken from hidden boxes.
    if (ack1) customer.Ack1 = *ack1;
    if (ack2) customer.Ack2 = *ack2;
}

// Starting from ShownCustomer keeps its RecNo and every column that no box covers. When the code
// is already in use, the exception leaves AddingCustomer and the boxes as they were, so the user
// can change the code and save again.
void CustomerScreen::Save() {
    TXbDataSet& ds = data_.tbCustomers;
    // The boxes go over the customer as shown, whatever a run loaded into the object since.
    TCustomer edited = tab_.ShownCustomer;
    read(edited);
    std::string holder;
    if (tab_.AddingCustomer) {
        // Orders, ledgers and counts go by code: a second customer of one code would mix them.
        if (!edited.InsertNewUnique(holder))
            throw std::runtime_error("Customer code " + xbTrimBoth(edited.CusCode) +
                                     " is already in use by " + holder +
                                     ". The new customer was not saved.");
    } else
        (void)edited.Save();
    customer_ = edited;
    tab_.AddingCustomer = false;
    // Moving the cursor to the saved row (for an add, its new RecNo) lets reload show it as stored
    // and clear the typing flag.
    ds.SetRecNo(edited.RecNo);
    reload();
}

// Nothing is asked here; reload drops the typing. The Esc binding settles before calling this.
void CustomerScreen::Cancel() {
    if (tab_.AddingCustomer)
        data_.tbCustomers.First();
    else
        backToShownRow();
    tab_.AddingCustomer = false;
    reload();
}

// The dialog runs before Settle, so cancelling it leaves the typing untouched. The index tag is
// switched for the search and restored on both paths, including when Locate or reload throws.
void CustomerScreen::Find(QWidget* owner) {
    TFindCustomerDlg dlg(owner);
    dlg.setWindowTitle("Find Customers");
    dlg.chkbFuzzy->setChecked(true);
    if (ui::runDialog(dlg) != QDialog::Accepted) return;
    const int item = dlg.rgSearchBy->itemIndex();
    if (item < 0) return;
    const SearchColumn& search = kSearchColumns[item];
    const std::string text = ui::toAnsi(dlg.edSearchFor->text());
    const bool partial = dlg.chkbFuzzy->isChecked();
    if (!Settle()) return;

    TXbDataSet& ds = data_.tbCustomers;
    const std::string tag = ds.IndexName();
    ds.SetIndexName(search.tag);
    try {
        if (partial) {
            // Nothing found leaves the row shown, as stored now when its typing was dropped.
            if (!ds.Locate(search.column, Variant(text), loPartialKey)) backToShownRow();
            reload();
        } else {
            // Whether or not Locate succeeded, the row now under the cursor is checked. Unless its
            // trimmed column equals the text exactly, the not-found message shows and the first
            // customer is loaded.
            if (ds.Locate(search.column, Variant(text), 0)) reload();
            if (xbTrimBoth(ds.FieldByName(search.column).AsString()) != text) {
                ui::information(kRecordNotFound);
                ds.First();
                reload();
            }
        }
    } catch (...) {
        ds.SetIndexName(tag);
        throw;
    }
    ds.SetIndexName(tag);
}
