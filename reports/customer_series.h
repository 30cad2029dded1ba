#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reports/list_page.h"
#include "reports/report_job.h"

struct DocumentContext;
class ReportProgress;
class TXbDataSet;

// The filter that selects one day of a date column: `column = CTOD(...)`. The text must be a
// real "mm/dd/yyyy" date: EConvertError otherwise.
std::string dayFilter(const std::string& column, const std::string& dateText);

// The order numbers of tbOrders that `filter` lets through, in customer order (tag CUSTJB),
// and that `take` accepts (it reads the row; none takes every row). tbOrders is unfiltered
// (its filter text kept) on tag JB afterwards, on every way out.
std::vector<int> customerOrders(TXbDataSet& orders, const std::string& filter,
                                const std::function<bool(TXbDataSet&)>& take = {});

// A list printed as one page series per customer.
struct CustomerSeries {
    ReportJob job;
    double firstRowY;  // where the heading leaves the first row
    double rowSize;    // points of a row; the heading and footer print at 8
    bool busy;         // the busy cursor for the run
    // The heading of page `page` for the customer of c.order; the pen's style is reset after.
    std::function<void(ReportPen& pen, int page)> heading;
    // The texts of c.order's row at y: computes what can fail first, then counts the row
    // (++count) and prints it. A failure prints "Problem with Order: " instead.
    std::function<void(ReportPen& pen, double y, int& count)> row;
};

// Prints `orders` (none: nothing printed, "There are no records to print."), each loaded into
// c.order. A new customer closes the last one's page with "Total Cars: %d" and starts on a new
// page numbered 1; a full page goes on to the next under the same heading.
void printCustomerSeries(DocumentContext& c, ReportProgress& progress,
                         const std::vector<int>& orders, const CustomerSeries& series);

// The row columns that the Posting Sheets and Orders Received share, at 7 pt: count, order
// reference, year, make, model, plate, VIN, possession date and the value word.
void printVehicleColumns(ReportPen& pen, const DocumentContext& c, double y, int count);

// The underlined captions of those columns at y 1.75, and `more` after them.
void printVehicleCaptions(ReportPen& pen, const std::vector<Caption>& more);

// The two lines of the lists' statement of processing, from y.
void printStatement(ReportPen& pen, double y, double step, const char* secondLine);

// "%s - %s": the customer's name trimmed and code, and "Page %d", at the top of a page.
void printCustomerPageTop(ReportPen& pen, const DocumentContext& c, int page);
