/*
 * Shared machinery for the lists printed as one page series per customer: picking a day's orders,
 * printing them, and the column, caption, statement and page-top pieces the lists reuse.
 * customerOrders collects order numbers under a day filter in customer order. printCustomerSeries
 * then loads each order into c.order and calls the series' heading and row callbacks, handling
 * changes of customer, page overflow and the car count per customer. The pieces below read
 * c.order, so they are meant to be called from within those callbacks.
 */
#include "reports/customer_series.h"

#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/filter_scope.h"
#include "platform/core/typed_date.h"
#include "platform/print/report_printer.h"
#include "reports/amount_due.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"
#include "xb_scope.h"

namespace {

constexpr double kRowStep = 0.12;
constexpr double kLastRowY = 10.15;
constexpr double kHeadingSize = 8;

}  // namespace

std::string dayFilter(const std::string& column, const std::string& dateText) {
    // The text is parsed and then formatted again, so the literal always has DateToStr's form. A
    // text that does not parse throws here, before any dataset is touched.
    return column + " = " + xbDateLiteral(dates::DateToStr(dates::TypedDate(dateText)));
}

std::vector<int> customerOrders(TXbDataSet& orders, const std::string& filter,
                                const std::function<bool(TXbDataSet&)>& take) {
    std::vector<int> numbers;
    xbRunThenRestore(
        [&] {
            orders.SetIndexName("CUSTJB");
            const FilterScope day(orders, filter, false);
            for (orders.First(); !orders.Eof(); orders.Next())
                if (!take || take(orders))
                    numbers.push_back(orders.FieldByName("ORDER").AsInteger());
        },
        [&] {
            // Runs after the scan whether or not it threw: filtering goes off, the tag goes back
            // to JB and the cursor moves to the first row.
            orders.SetFiltered(false);
            orders.SetIndexName("JB");
            orders.First();
        });
    return numbers;
}

void printCustomerSeries(DocumentContext& c, ReportProgress& progress,
                         const std::vector<int>& orders, const CustomerSeries& series) {
    if (orders.empty()) return showNoRecordsToPrint();
    TOrder& order = c.order;
    ReportPen pen(c, PrintFont{"Arial", kHeadingSize});
    progress.start(static_cast<int>(orders.size()));
    progress.setBusy(series.busy);
    xbRunThenRestore(
        [&] {
            beginReportJob(c, series.job);
            printingReport(c, [&] {
                // Loading the first order seeds previous with its customer, so the first row does
                // not close an empty customer.
                order.LoadByOrderNo(orders.front());
                std::string previous = order.Customer;
                int page = 1, count = 0;
                double y = series.firstRowY;
                const auto heading = [&] {
                    series.heading(pen, page);
                    setStyle(pen.font, kHeadingSize, false);
                    y = series.firstRowY;
                };
                const auto footer = [&] {
                    setStyle(pen.font, kHeadingSize, false);
                    pen.text(7.25, 10.25, "Total Cars: " + std::to_string(count));
                };
                heading();
                for (int number : orders) {
                    order.LoadByOrderNo(number);
                    progress.step();
                    // A change of customer code prints the closing customer's "Total Cars" line
                    // and restarts both the page number and the count.
                    if (order.Customer != previous) {
                        footer();
                        c.frame.Printer().NewPage();
                        page = 1;
                        count = 0;
                        heading();
                    }
                    setStyle(pen.font, series.rowSize, false);
                    // Only std::exception is caught. A failed order still takes its row slot
                    // because y advances, and count stays wherever the callback left it.
                    try {
                        series.row(pen, y, count);
                    } catch (const std::exception&) {
                        pen.text(0.75, y, "Problem with Order: " + std::to_string(order.Order));
                    }
                    // The style goes back to heading size so that the footer and any page heading
                    // never print at the row size.
                    setStyle(pen.font, kHeadingSize, false);
                    previous = order.Customer;
                    y += kRowStep;
                    // With firstRowY 1.37, rows print at 1.37, 1.49, ... 10.13, which is 74 rows;
                    // y then reaches 10.25 and the page turns. count is not reset here, so
                    // numbering runs on within the customer.
                    if (y > kLastRowY) {
                        ++page;
                        c.frame.Printer().NewPage();
                        heading();
                    }
                }
                // The last customer has no change after it, so its total is printed here.
                footer();
                c.frame.EndPrintJob();
            });
        },
        [&] {
            progress.setBusy(false);
            progress.end();
        });
}

void printVehicleColumns(ReportPen& pen, const DocumentContext& c, double y, int count) {
    const TOrder& o = c.order;
    pen.text(0.25, y, std::to_string(count));
    pen.text(0.4, y, orderReference(o));
    // The year 2019 prints as "19"; the make is cut to 4 characters and the model to 5.
    pen.text(1.6, y, Right(std::to_string(o.Year), 2));
    pen.text(1.8, y, Left(o.Make, 4));
    pen.text(2.25, y, Left(o.Model, 5));
    pen.text(2.75, y, o.Lic);
    pen.text(3.75, y, o.Vin);
    pen.text(5.25, y, InVal(o.DateIn));
    pen.text(6.1, y, postingValue(o.Hold));
}

void printVehicleCaptions(ReportPen& pen, const std::vector<Caption>& more) {
    std::vector<Caption> captions = {{"##", 0.25},  {"Ord/RefNo", 0.4}, {"YR", 1.6},
                                     {"Make", 1.8}, {"Model", 2.25},    {"License", 2.75},
                                     {"Vin", 3.75}, {"PossDt", 5.25},   {"Value", 6.15}};
    captions.insert(captions.end(), more.begin(), more.end());
    setStyle(pen.font, 8, false, true);
    pen.captions(captions, 1.75);
}

void printStatement(ReportPen& pen, double y, double step, const char* secondLine) {
    pen.text(0.5, y,
             "The Vehicles list below were processed pursuant to 3071, 3072 of the Civil Code or "
             "22851.3, 22851.8");
    pen.text(0.5, y + step, secondLine);
}

void printCustomerPageTop(ReportPen& pen, const DocumentContext& c, int page) {
    pen.text(0.25, 0.25, trimmedText(c.order.CustName) + " - " + c.order.Customer);
    pen.text(7.25, 0.25, "Page " + std::to_string(page));
}
