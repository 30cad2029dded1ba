/*
 * Reads, filters, checks and writes rows of the customer ledger. Filters are built as xBase
 * expression text from kOpen and kLive, and showCustomerRows applies one and sums the AMOUNTs it
 * lets through. writeEntry turns a dialog entry into columns, reversing a payment's sign and
 * parsing both dates before the row is positioned. The checked append and edit run the notes,
 * number and caller tests and then the write under the counter row's lock, so the tests and the
 * write see the same ledger.
 */
#include "billing/ledger.h"

#include "billing/invoice_numbers.h"
#include "data/dataset_view.h"
#include "data/invoices.h"
#include "data/order_numbers.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "platform/core/typed_date.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace ledger {

namespace {

// DTOS gives yyyymmdd, so its first four characters are the year; a row is open with an empty paid
// date or one in 1899.
constexpr const char* kOpen = "(EMPTY(PDATE) OR LEFT(DTOS(PDATE),4) = \"1899\")";
constexpr const char* kLive = "!DELETED()";

// Both date texts are checked before the row is touched.
TDateTime dateOf(const std::string& text) {
    const std::string t = xbTrimBoth(text);
    // Blank or all-space text maps to 0, the value putDateOrBlank turns back into an empty date
    // column.
    return t.empty() ? 0 : dates::TypedDate(t);
}

void putDateOrBlank(TDataSet& ds, const char* column, TDateTime value) {
    if (value == 0)
        ds.FieldByName(column).SetAsString("");
    else
        rec::putDate(ds, column, value);
}

// A new payment carries invoice number 0; an edited one keeps the number the entry gives (the
// one it was stored with, unless the user chose its type anew).
template <class Write>
void writeEntry(TXbDataSet& ds, const std::string& code, const Entry& e, bool adding,
                Write&& position) {
    const TDateTime iDate = dateOf(e.date), pDate = dateOf(e.paidDate);
    position([&] {
        rec::putInteger(ds, "INVNO", e.receipt && adding ? 0 : e.invNo);
        rec::putInteger(ds, "RECEIPT", e.receiptNo);
        putDateOrBlank(ds, "IDATE", iDate);
        rec::putText(ds, "CUSCODE", code);
        // Payments are typed positive and stored negative: a payment of 50.00 is stored as -50.00,
        // and entryOf reverses it again.
        rec::putMoney(ds, "AMOUNT", e.receipt ? -e.amount : e.amount);
        rec::putText(ds, "CUSREFER", e.cusRefer);
        putDateOrBlank(ds, "PDATE", pDate);
        // A table without a NOTES column keeps no message, so it is skipped rather than written.
        if (rec::uses(ds, "NOTES")) rec::putText(ds, "NOTES", e.notes);
    });
}

}  // namespace

std::string joinedNotes(const std::vector<std::string>& lines) {
    std::string text;
    // Lines are joined with CR LF, two characters per break, and notesTooLong counts them. For
    // example, "ab" and "c" give 5 characters.
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

int notesRoom(TDataSet& ds) {
    const TField* notes = ds.FindField("NOTES");
    // Only a fixed-width text column has a limit. A memo or a missing column returns -1, which
    // notesTooLong reads as fits.
    return notes && notes->DataType() == ftString ? notes->Size() : -1;
}

std::string notesTooLong(TDataSet& ds, const std::string& notes) {
    const int room = notesRoom(ds);
    // With room 60, a 60-character message passes and a 61-character one is refused.
    if (room < 0 || static_cast<int>(notes.size()) <= room) return "";
    return "The invoice message is " + std::to_string(notes.size()) +
           " characters long (a line break counts 2); the ledger keeps " + std::to_string(room) +
           ". Please shorten it.";
}

std::string openRowsFilter() { return std::string(kOpen) + " .AND. " + kLive; }

std::string customerRowsFilter(const std::string& code, bool history) {
    // A blank code selects the rows without a code, never every row.
    std::string filter = xbTrimBoth(code).empty() ? std::string("EMPTY(CUSCODE)")
                                                  : "CUSCODE = " + xbTextLiteral(code);
    // Deleted rows are excluded in every variant; the open test is added only when history is off.
    filter += std::string(" .AND. ") + kLive;
    if (!history) filter += std::string(" .AND. ") + kOpen;
    return filter;
}

Row readRow(TDataSet& ds) {
    Row r;
    // The snapshot lets saveChanges later tell this user's edits from another workstation's.
    r.loaded.take(ds);
    r.recNo = ds.RecNo();
    r.invNo = rec::integer(ds, "INVNO");
    r.receipt = rec::integer(ds, "RECEIPT");
    r.iDate = rec::date(ds, "IDATE");
    r.pDate = rec::date(ds, "PDATE");
    r.cusCode = rec::text(ds, "CUSCODE");
    r.cusRefer = rec::text(ds, "CUSREFER");
    r.notes = rec::uses(ds, "NOTES") ? rec::text(ds, "NOTES") : "";
    r.amount = rec::money(ds, "AMOUNT");
    return r;
}

Currency balance(TXbDataSet& ds) {
    Currency sum;
    for (ds.First(); !ds.Eof(); ds.Next()) sum += rec::money(ds, "AMOUNT");
    ds.First();
    return sum;
}

Currency showCustomerRows(TXbDataSet& ds, const std::string& code, bool history) {
    const std::string filter = customerRowsFilter(code, history);
    // The filter and index are set while the dataset is closed, so the reopen applies them
    // together.
    ds.Close();
    ds.SetFilter(filter);
    ds.SetIndexName("CUSCODE");
    ds.SetFiltered(true);
    ds.Open();
    ds.Refresh();
    return balance(ds);
}

int drawReceiptNumber(TXbDataSet& control) {
    // The second callback rejects no number, so the counter plus one is taken. For example,
    // RECEIPT 41 gives 42.
    return ordernumbers::DrawCounter(
        control, "RECEIPT", [](int counter) { return counter + 1; }, [](int) { return false; });
}

Entry entryOf(const Row& row, bool invoice) {
    Entry e;
    e.receipt = !invoice;
    e.invNo = row.invNo;
    e.receiptNo = row.receipt;
    e.date = InVal(row.iDate);
    e.paidDate = InVal(row.pDate);
    e.cusRefer = row.cusRefer;
    e.notes = row.notes;
    // A stored payment of -50.00 shows as 50.00 in the dialog; invoice amounts pass unchanged.
    e.amount = e.receipt ? -row.amount : row.amount;
    return e;
}

void appendRow(TXbDataSet& ds, const std::string& code, const Entry& entry) {
    // The write runs inside editAndPost with true, the append form; editRow instead positions on
    // an existing record.
    writeEntry(ds, code, entry, true, [&](auto write) { rec::editAndPost(ds, true, write); });
}

void editRow(TXbDataSet& ds, int recNo, const std::string& code, const Entry& entry,
             rec::LoadedRow loaded) {
    writeEntry(ds, code, entry, false, [&](auto write) {
        // The cursor is placed on recNo only here, after the dates are parsed, so saveChanges
        // compares the snapshot with that record.
        ds.SetRecNo(recNo);
        // This label names the row in what saveChanges reports, such as "invoice 1203" or "payment
        // 17".
        const std::string what = entry.receipt ? "payment " + std::to_string(entry.receiptNo)
                                               : "invoice " + std::to_string(entry.invNo);
        rec::saveChanges(ds, loaded, what, write);
    });
}

std::string takenNumber(TXbDataSet& ds, const Entry& entry, int ownRecNo) {
    // A row with invoice number 0 reads as a payment: an invoice needs a number.
    if (!entry.receipt && entry.invNo < 1) return "An invoice needs an invoice number above 0.";
    // A payment's invoice number is never tested, so only its receipt number can clash.
    const int invNo = entry.receipt ? 0 : entry.invNo;
    if (invNo <= 0 && entry.receiptNo <= 0) return "";
    DatasetView whole(ds, "");
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Deleted rows and the row being edited never count as holding a number; ownRecNo 0 when
        // adding matches no record.
        if (ds.IsRecordDeleted() || ds.RecNo() == ownRecNo) continue;
        // An invoice number clashes only with rows IsInvoiceRow accepts.
        if (invNo > 0 && rec::integer(ds, "INVNO") == invNo && IsInvoiceRow(ds))
            return "Invoice number " + std::to_string(invNo) + " is already in the ledger.";
        if (entry.receiptNo > 0 && rec::integer(ds, "RECEIPT") == entry.receiptNo)
            return "Receipt number " + std::to_string(entry.receiptNo) +
                   " is already in the ledger.";
    }
    return "";
}

namespace {

// An invoice is given no receipt number: with one and an amount below 0 it would read as a
// payment. `stored` is the one the row already holds (an earlier version's), which may stay.
std::string receiptOnInvoice(const Entry& entry, int stored) {
    if (entry.receipt || entry.receiptNo <= 0 || entry.receiptNo == stored) return "";
    return "An invoice takes no receipt number. Choose Receipt for a payment.";
}

// Runs `write` unless the entry's numbers are taken or `refuse` says why not, holding the
// counter row's lock.
template <class Refuse, class Write>
std::string underCounterLock(TXbDataSet& ds, TXbDataSet& control, const Entry& entry, int ownRecNo,
                             Refuse&& refuse, Write&& write) {
    // Only the lock is wanted: the counter itself is never changed here.
    ordernumbers::EditCounter(control);
    // The tests run in order: notes length, taken numbers, then the caller's test. The first
    // non-empty refusal stops the rest, and write runs only when all are empty.
    std::string refusal;
    try {
        refusal = notesTooLong(ds, entry.notes);
        if (refusal.empty()) refusal = takenNumber(ds, entry, ownRecNo);
        if (refusal.empty()) refusal = refuse();
        if (refusal.empty()) write();
    } catch (...) {
        // The counter edit is cancelled on the failing path too, so a throwing test or write does
        // not leave the counter row held.
        control.Cancel();
        throw;
    }
    control.Cancel();
    return refusal;
}

}  // namespace

std::string appendRowChecked(TXbDataSet& ds, TXbDataSet& control, const std::string& code,
                             const Entry& entry) {
    // A new row has no stored receipt (0), so any receipt number typed on an invoice is refused.
    return underCounterLock(
        ds, control, entry, 0, [&] { return receiptOnInvoice(entry, 0); },
        [&] { appendRow(ds, code, entry); });
}

std::string editRowChecked(TXbDataSet& ds, TXbDataSet& control, TXbDataSet& detail, int recNo,
                           const std::string& code, const Entry& entry, rec::LoadedRow loaded) {
    const auto keepsItsNumber = [&] {
        // takenNumber has moved the cursor by now, so the edited record is sought again.
        ds.SetRecNo(recNo);
        const std::string receipt = receiptOnInvoice(entry, rec::integer(ds, "RECEIPT"));
        if (!receipt.empty()) return receipt;
        const int stored = rec::integer(ds, "INVNO");
        // A payment entry counts as number 0, so turning a billed invoice into a payment is
        // refused as well as renumbering it.
        if (!IsInvoiceRow(ds) || (entry.receipt ? 0 : entry.invNo) == stored ||
            !billing::InvoiceHasLines(detail, stored, rec::text(ds, "CUSCODE")))
            return std::string();
        return "Invoice " + std::to_string(stored) +
               " has lines billed under its number; its number cannot be changed.";
    };
    // A clash with another workstation's change is asked about with the counter row free.
    return rec::askedOutsideLocks([&] {
        // Passing recNo as ownRecNo keeps the edited row's own numbers from counting as taken.
        return underCounterLock(ds, control, entry, recNo, keepsItsNumber,
                                [&] { editRow(ds, recNo, code, entry, loaded); });
    });
}

}  // namespace ledger
