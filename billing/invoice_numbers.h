#pragma once

class TXbDataSet;

// Invoice numbers: CONTROL.DBF INVOICE holds the last one issued; STATMENT.DBF holds the
// invoices (and numbers typed on the Accounting tab).
namespace billing {

// The highest INVNO of `invoices` (STATMENT.DBF, whatever its filter); 0 when it has no row.
int HighestInvoiceNumber(TXbDataSet& invoices);
// Whether a row of `invoices` has that INVNO, whatever its filter.
bool InvoiceNumberTaken(TXbDataSet& invoices, int number);

// Draws the next invoice number under the record lock of the counter row of `control`: the
// larger of the counter and the highest invoice number, plus one, or the next number above it
// that no invoice holds. The number is written back before the lock is released and stays
// used whatever becomes of it.
int DrawInvoiceNumber(TXbDataSet& control, TXbDataSet& invoices);

}  // namespace billing
