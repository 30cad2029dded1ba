#pragma once

#include <string>
#include <vector>

#include "data/row_changes.h"
#include "platform/core/currency.h"
#include "platform/core/date_format.h"

class TDataSet;
class TXbDataSet;

// The customer ledger, STATMENT.DBF: invoices (their number in INVNO, a positive AMOUNT) and
// payments (a receipt number in RECEIPT, INVNO 0, a negative AMOUNT). A row is open while its
// paid date is empty or of the year 1899. Rows marked deleted count nowhere.
namespace ledger {

// The filter of every open row.
std::string openRowsFilter();
// The filter of one customer's rows, only the open ones unless `history`. The code is written
// through the literal helper (EXbExpression for a code that cannot be written).
std::string customerRowsFilter(const std::string& code, bool history);

// An invoice message as the ledger keeps it in NOTES: its lines joined with line breaks.
std::string joinedNotes(const std::vector<std::string>& lines);
// How many characters NOTES keeps (the width of a text column); -1 when any length fits (a
// memo, or a table without the column, which keeps no message).
int notesRoom(TDataSet& ds);
// The refusal of a message longer than NOTES keeps; empty when it fits.
std::string notesTooLong(TDataSet& ds, const std::string& notes);

// The ledger columns of the row under the cursor.
struct Row {
    int recNo = 0, invNo = 0, receipt = 0;
    TDateTime iDate = 0, pDate = 0;
    std::string cusCode, cusRefer, notes;
    Currency amount;
    // The row as read, so an edit writes only what was changed here.
    rec::LoadedRow loaded;
};
Row readRow(TDataSet& ds);

// The sum of AMOUNT over the rows the dataset lets through; the cursor ends on the first row.
Currency balance(TXbDataSet& ds);

// Puts `ds` (STATMENT.DBF) on one customer's rows, by code, on tag CUSCODE, open only unless
// `history`, on the first of them; returns their balance. The dataset is opened afresh, so its
// rows are chosen from the table as it stands.
Currency showCustomerRows(TXbDataSet& ds, const std::string& code, bool history);

// A new receipt number: CONTROL.DBF RECEIPT + 1, written back under the same lock.
int drawReceiptNumber(TXbDataSet& control);

// A row as the add and edit dialog shows it: the amount as typed, positive for a payment.
struct Entry {
    bool receipt = false;
    int invNo = 0, receiptNo = 0;
    std::string date, paidDate;  // "mm/dd/yyyy", empty for no date
    std::string cusRefer, notes;
    Currency amount;
};
// What the edit dialog shows of a row, `invoice` or a payment (IsInvoiceRow): a payment's amount
// with the sign reversed. Both numbers stay as stored.
Entry entryOf(const Row& row, bool invoice);
// Appends the entry as a row of `code`; a payment's amount is stored with its sign reversed, and
// its invoice number is 0.
// A date that is no date raises the platform's conversion error before anything is written.
void appendRow(TXbDataSet& ds, const std::string& code, const Entry& entry);
// Writes the entry over record `recNo` under its record lock, the same way, but every number as
// the entry gives it: a row keeps its numbers unless they were changed. With `loaded`
// (from readRow of that record) a column changed only by another workstation since keeps its
// value, and one changed on both sides is put to the user.
void editRow(TXbDataSet& ds, int recNo, const std::string& code, const Entry& entry,
             rec::LoadedRow loaded = {});

// The refusal of an invoice without a number above 0, or of a typed invoice number or receipt
// number (each when above 0) that another live row of the ledger holds; empty when both are free.
// `ownRecNo` is the row being edited (0 when adding).
std::string takenNumber(TXbDataSet& ds, const Entry& entry, int ownRecNo);
// appendRow and editRow, but only when takenNumber and notesTooLong find nothing and an invoice
// is given no receipt number (an edit may keep the one a row holds); the test and the
// write are made under the counter row's lock of `control` (CONTROL.DBF), under which invoice
// numbers are drawn, so no run takes the number in between. The refusal, with nothing written,
// else. An edit also keeps the number of an invoice whose lines in `detail` (detail.DBF) carry
// it: under another number they would count as unrecorded and be billed again.
std::string appendRowChecked(TXbDataSet& ds, TXbDataSet& control, const std::string& code,
                             const Entry& entry);
std::string editRowChecked(TXbDataSet& ds, TXbDataSet& control, TXbDataSet& detail, int recNo,
                           const std::string& code, const Entry& entry, rec::LoadedRow loaded = {});

}  // namespace ledger
