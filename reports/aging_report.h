#pragma once

#include "platform/core/currency.h"
#include "platform/core/date_format.h"

struct DocumentContext;

// The age column of a ledger row dated `invoiceDate` on the day `today` (times of day do not
// count): 0 current (under 30 days), 1 over 30, 2 over 60, 3 over 90 (also for no date).
int agingColumn(TDateTime invoiceDate, TDateTime today);

// The aging report of every open ledger row, customer by customer, with each row's amount in
// its age column as of `today`, a totals line at every change of customer code and the grand
// totals at the end. No open row prints nothing and says so. On every way out STATMENT.DBF is
// unfiltered and back on the tag it had.
void PrintAgingReport(DocumentContext& c, TDateTime today);
