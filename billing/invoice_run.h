#pragma once

#include <string>
#include <vector>

struct BillingContext;

// The invoice run that every billing command ends in: numbers the pending lines of
// detail.DBF, writes their invoices to the ledger and prints them, `copies` of each, with
// `messageLines` on every invoice. Does nothing yet: the numbering and printing of invoices
// are still to come.
void PrintInvoices(BillingContext& b, int copies, const std::vector<std::string>& messageLines);

// The invoice run of `b`: its own when set, else PrintInvoices.
void RunInvoices(BillingContext& b, int copies, const std::vector<std::string>& messageLines);
