#pragma once

#include <set>
#include <string>

class TXbDataSet;

// Invoice numbers: CONTROL.DBF INVOICE holds the last one issued; STATMENT.DBF holds the
// invoices (and numbers typed on the Accounting tab).
namespace billing {

// The highest INVNO of an invoice of `invoices` (STATMENT.DBF, whatever its filter; by
// IsInvoiceRow); 0 when it has none.
int HighestInvoiceNumber(TXbDataSet& invoices);
// Whether a row of `invoices` has that INVNO, whatever its filter: a payment holding it too, so
// that no invoice shares a number with any row.
bool InvoiceNumberTaken(TXbDataSet& invoices, int number);

// Draws the next invoice number under the record lock of the counter row of `control`: the
// larger of the counter and the highest invoice number, plus one, or the next number above it
// that no invoice holds. The number is written back before the lock is released and stays
// used whatever becomes of it.
int DrawInvoiceNumber(TXbDataSet& control, TXbDataSet& invoices);

// Gives back `number` when it is still the last one drawn (the counter holds it), so that an
// invoice that could not be recorded uses up no number; under the counter row's lock.
void ReturnInvoiceNumber(TXbDataSet& control, int number);

// Whether a live line of customer `code` in `detail` (detail.DBF) is billed under invoice
// `number`, whatever its filter.
bool InvoiceHasLines(TXbDataSet& detail, int number, const std::string& code);

// The numbers of the invoices of `invoices` (rows marked deleted too, by IsInvoiceRow),
// whatever its filter.
std::set<int> LedgerInvoiceNumbers(TXbDataSet& invoices);

}  // namespace billing
