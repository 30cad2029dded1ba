#pragma once

#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;
class ReportProgress;
class TXbDataSet;

// The orders of one month: its first and last day and the filter on JOB.DBF's DATE that
// selects them.
struct SalesJournalMonth {
    TDateTime first = 0, last = 0;
    std::string filter;
};
// `month` 1 to 12; an EConvertError for a month or year that makes no date.
SalesJournalMonth salesJournalMonth(int month, int year);

// The invoice number of the first invoice line of the order (detail.DBF by LIEN_NO, rows marked
// deleted left out), whatever filter the dataset had; empty when it has none. The dataset's
// filter is off and its tag the one it had afterwards.
std::string orderInvoiceNumber(TXbDataSet& detail, int orderNo);

// The Sales Journal of a month: every order of tbOrders dated in it, by customer code, each
// loaded into c.order, with its invoice number and the counts of its invoice lines and DMV
// records; a total per customer and the month's totals. "Page %d" prints in the main window's
// own font. An empty month prints nothing and says so. On every way out tbOrders is unfiltered
// (its filter text kept) on tag JB, the progress is back at 0 and the cursor normal.
void PrintSalesJournal(DocumentContext& c, ReportProgress& progress, int month, int year);
