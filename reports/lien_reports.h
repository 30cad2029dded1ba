#pragma once

#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;
class ReportProgress;

// The lien reports over JOB.DBF, each a portrait job of its own on the report printer. A report
// whose selection is empty prints nothing and says so (showNoRecordsToPrint). What a report
// sets on a shared order dataset is undone on every way out; an error of the engine or the
// printer ends the job and goes on to the caller.

// The Long Lien Listing: every order of class L, one page series per customer, 16 orders to a
// page, each page a form asking whether the vehicles are still in the customer's possession.
// `mailDate` only heads the pages. Read through tbInvOrders, whose state is put back after.
void PrintLienHolderReport(DocumentContext& c, TDateTime mailDate);

// The customer a Long Lien Listing page is addressed to.
struct LienCustomer {
    std::string code, name, address, city, zip, phone1, phone2;
};
// The form of one page for `customer`; its boxes are never turned, whatever job came before.
void LienHeading(DocumentContext& c, const std::string& dateText, const LienCustomer& customer);
// Order row `row` (0 to 15) of the form, from the current row of tbInvOrders.
void LienDetail(DocumentContext& c, int row);
// The next page.
void LienEnding(DocumentContext& c);

// The Sales Report: the orders dated from `first` to `last`, by order number, with their
// invoice numbers (whatever filter an invoice load left on the lines) and their count of DMV
// record requests, and the totals. tbOrders gets back the filter text, switch and tag it had.
void SalesReport(DocumentContext& c, ReportProgress& progress, TDateTime first, TDateTime last);

// The filter of the orders that have no sale date (a date of 1899 counts as none) and are
// neither cancelled (C) nor acquisitions (A).
inline constexpr const char* kUnprocessedFilter =
    "((EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899') AND (LEFT(HOLD,1) <> 'C') AND "
    "(LEFT(HOLD,1) <> 'A'))";

// The Unprocessed Lien Report: those orders by number, 90 to a page, through tbOrders, which
// is unfiltered (its filter text kept) on tag JB afterwards.
void UnprocessedLienReportFull(DocumentContext& c, ReportProgress& progress);

// The same orders by customer, each customer on a new page with its address and a count line
// after its last row; page numbers run through the report. Through tbSingleOrder, which is
// unfiltered (its filter text kept) on tag JB afterwards.
void UnprocessedLienReportCustomer(DocumentContext& c, ReportProgress& progress);
