#pragma once

#include <string>
#include <vector>

struct BillingContext;
class TXbDataSet;

// The invoice run that every billing command ends in, with the billing lock held: the pending
// lines of detail.DBF (tag READY) are cut into one invoice per customer. Per invoice it draws
// the number under the counter's lock, stamps the lines and writes the ledger row, and only
// then prints `copies` of it with `messageLines`. An invoice whose stamping or ledger row
// fails is taken back (its lines stay pending), the engine's message is shown and the run
// goes on; lines without a customer code are never invoiced and counted in a message.
void PrintInvoices(BillingContext& b, int copies, const std::vector<std::string>& messageLines);

// The invoice run of `b`: its own when set, else PrintInvoices.
void RunInvoices(BillingContext& b, int copies, const std::vector<std::string>& messageLines);

// A line waiting for its invoice: its record number and customer code.
struct PendingLine {
    int record = 0;
    std::string code;
};
// The live lines of `detail` with no invoice yet, in the order of tag READY (the lines of one
// customer together), whatever filter the dataset has.
std::vector<PendingLine> PendingLines(TXbDataSet& detail);
