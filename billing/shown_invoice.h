#pragma once

#include <string>
#include <vector>

#include "data/row_changes.h"
#include "platform/core/currency.h"
#include "platform/core/date_format.h"

class TInvoice;
class TMyDataModule;
class TXbDataSet;
struct TDetailLine;

// What the Invoicing tab does to its invoice and the invoice's lines, without the window.
// Lines are named by their detail.DBF record number (TInvoice::LineRecords).
namespace billing {

// After a move of the ledger's cursor, steps on in that direction past payments; whether it
// stands on an invoice (false at the end of the ledger, or when it is empty).
bool StepOverPayments(TXbDataSet& invoices, bool forward);

// Puts the cursor on the invoice numbered `number` (never a payment row holding that number);
// false, the cursor anywhere, when the ledger has none.
bool LocateInvoice(TXbDataSet& invoices, int number);

// Loads the STATMENT.DBF row under the cursor of tbInvoices into `shown` (cleared when there
// is none, or when it is a payment) and returns its total: the ledger's AMOUNT, the one total of an
// issued invoice. Showing never writes.
Currency LoadShownInvoice(TMyDataModule& dm, TInvoice& shown);

// After a change of its lines: reloads `shown` and writes to its AMOUNT the total of its
// lines by the rule it was issued under (read from `shown` as it was before the change); the
// total. A payment's amount is never touched.
Currency RewriteInvoiceAmount(TMyDataModule& dm, TInvoice& shown, bool portraitNow);

// Writes a grid row back to the line it shows, `shown` (TInvoice::LineRows): RECNO := its record
// number, the row's columns, POSTED set, LONG 1 for the long-lien codes "3" and "4". Only the
// columns changed on screen are written; a line deleted meanwhile is refused (rowGoneText).
void SaveInvoiceLine(TMyDataModule& dm, rec::LoadedRow shown, const TDetailLine& row);

// Marks the line at `record` deleted.
void DeleteInvoiceLine(TMyDataModule& dm, int record);

// The billing types of a custom line, in the order the dialog lists them.
const std::vector<std::string>& CustomFeeTypes();

// A custom line as the dialog gives it: the order, the position of its billing type in
// CustomFeeTypes() and the process date.
struct CustomLine {
    int lienNo = 0;
    int feeType = 0;
    TDateTime processDate = 0;
};

// Appends a custom line to `shown`, priced from the fee schedule of the invoice's own
// customer (ADD_FEE of a final phase from RATES.DBF); false, with nothing written, when no
// customer has the invoice's code. Engine errors go on to the caller.
bool AddCustomLine(TMyDataModule& dm, const TInvoice& shown, const CustomLine& line,
                   TDateTime today);

}  // namespace billing
