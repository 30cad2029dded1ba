#pragma once

#include <string>
#include <vector>

struct BillingContext;
class TMyDataModule;
class TXbDataSet;

// The invoice run that every billing command ends in, with the billing lock held: the pending
// lines of detail.DBF (tag READY) are cut into one invoice per customer. Per invoice it draws
// the number under the counter's lock, stamps the lines and writes the ledger row, and only
// then prints `copies` of it with `messageLines`. An invoice whose stamping or ledger row
// fails is taken back (its lines stay pending, its number is given back) and the run goes on;
// each different error is shown once at the end. A message longer than the ledger keeps is
// refused before any number is drawn. Lines without a customer code are never invoiced and
// counted in a message.
void PrintInvoices(BillingContext& b, int copies, const std::vector<std::string>& messageLines);

// Lines stamped with an invoice number that no ledger row holds (a run stopped between its
// stamps and its ledger row) get INVNO 0 again, so the next run bills them; how many.
int ReleaseUnrecordedLines(TMyDataModule& dm);
// ReleaseUnrecordedLines, and a message saying how many when there were any. Every billing run
// calls it, with the billing lock held, before it starts.
void ReportUnrecordedLines(TMyDataModule& dm);
inline constexpr const char* kUnrecordedLinesMessage =
    " invoice lines carried an invoice number without a ledger row (a run was stopped); they "
    "are pending again and the next invoice run bills them.";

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
