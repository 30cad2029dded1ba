#pragma once

#include <functional>
#include <string>

#include "platform/core/date_format.h"

class TMyDataModule;
struct BillingContext;

// The repairs of the billing tables (Utilities menu).
namespace billing {

// Deletes every live line not yet invoiced (INVNO 0), packs detail.DBF and rebuilds its
// indexes, with the table in exclusive use; false, with nothing deleted, when another
// workstation holds it. The number of lines deleted in `deleted`.
bool ResetInvoices(TMyDataModule& dm, int& deleted);

// Writes to each invoice of that day that has lines its total (the lines that carry its number
// and customer); payments and invoices without lines keep their amounts. The number of
// invoices rewritten.
int FixInvoices(TMyDataModule& dm, TDateTime day, bool portrait);

// The last word of a command over one day's invoices, also when it found none:
// "Done: 2 invoices of 12/15/2026 fixed." or "There were no invoices of 12/15/2026 to fix.".
std::string DayRunEndWord(int count, TDateTime day, const std::string& done,
                          const std::string& toDo);

// Fix Invoices as a command: the day from the dialog of `b`, then FixInvoices under the
// billing lock (refused while another workstation bills), ending with its word.
void FixInvoicesCommand(BillingContext& b);

// Removes the invoices of that day and their own lines (their number and customer), and packs the
// tables that lost rows; the day's payments stay; `progress` (row, rows) follows the walk of the
// ledger. False, with nothing deleted, when another workstation holds a billing table. The invoices
// removed in `reversed`.
bool ReverseInvoices(TMyDataModule& dm, TDateTime day, int& reversed,
                     const std::function<void(int, int)>& progress = {});

// Whether STATMENT.DBF and detail.DBF can be had for exclusive use now (for the warning before
// Reverse asks its date).
bool BillingTablesFree(TMyDataModule& dm);

}  // namespace billing
