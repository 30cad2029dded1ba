/*
 * Prints the unprocessed lien report in two forms: one list of every passing order, and one
 * grouped by customer with a total per customer. Both go through unprocessedRun. It sets an index
 * tag, applies the unprocessed filter and counts the rows. It then either shows the no-records
 * message or starts progress and a report job and calls the form's print callback. Its restore
 * step always turns the filter off, sets tag JB and clears progress. Each page starts with pageTop
 * and captions, and rows are spaced kLineStep apart.
 */
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/filter_scope.h"
#include "documents/form_pen.h"
#include "platform/print/report_printer.h"
#include "reports/lien_reports.h"
#include "reports/lists.h"
#include "reports/report_job.h"
#include "reports/sales_journal.h"
#include "xb_dataset.h"
#include "xb_scope.h"

namespace {

// Rows are 0.1 apart. In the full report, row 1 sits at 1.15 + 0.1 = 1.25 and row 90 at 10.15,
// just above the footer at 10.5.
constexpr double kLineStep = 0.1;
constexpr const char* kTitle = "Unprocessed Liens Report";

// The report's font: the shared print font at 7 pt.
void style(DocumentContext& c, bool bold) { c.state.SetPrintFont(7, bold); }

// What both reports print at the top of every page: today, the title and the page number.
void pageTop(DocumentContext& c, FormPen& pen, int page) {
    style(c, true);
    pen.text(0.5, 0.5, todayText());
    pen.text(3.5, 0.75, kTitle);
    pen.text(7.5, 0.5, "Page " + std::to_string(page));
}

// The columns both reports print of c.order at y; `sixth` is the invoice number or the
// registration expiry.
void orderColumns(DocumentContext& c, FormPen& pen, double y, const std::string& sixth) {
    const TOrder& o = c.order;
    style(c, false);
    pen.text(0.4, y, std::to_string(o.Order));
    pen.text(0.8, y, o.Lic);
    pen.text(1.3, y, o.Vin);
    pen.text(2.6, y, Left(o.Make, 5));
    pen.text(3.0, y, InVal(o.DateIn));
    pen.text(3.6, y, InVal(o.Lien));
    pen.text(4.37, y, InVal(o.Date));
    pen.text(5.1, y, sixth);
    pen.text(5.75, y, o.Hold);
    pen.text(6.0, y, o.ReqNo);
}

// Prints in whatever style was set last; both callers call it right after pageTop has set bold.
void captions(FormPen& pen, double y, const char* sixth) {
    const std::pair<const char*, double> list[] = {
        {"Order", 0.45}, {"Lic", 0.8},   {"Vin", 1.3}, {"Make", 2.6}, {"DateIn", 3.0},
        {"Lien", 3.6},   {"Date", 4.37}, {sixth, 5.1}, {"Hold", 5.7}, {"Reqno", 6.0}};
    for (const auto& [caption, x] : list) pen.text(x, y, caption);
}

// The rows are counted under whatever filter is active. The dataset is left at First, so the
// caller's loop starts at the first passing row; on zero rows it stays at Eof.
int countRows(TXbDataSet& ds) {
    int n = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) ++n;
    ds.First();
    return n;
}

// Runs a report over `orders` under the unprocessed filter and `tag`: nothing but the message
// when no order passes, else `print` in a job of its own. On every way out the filter is off
// (its text kept), the tag JB and the progress back at 0.
template <class Print>
void unprocessedRun(DocumentContext& c, ReportProgress& progress, TXbDataSet& orders,
                    const char* tag, const char* title, Print&& print) {
    // A job begins only after a non-zero count, so an empty run shows just the message and prints
    // nothing.
    progress.end();
    xbRunThenRestore(
        [&] {
            // The tag is set before the filter, so both the count and the print walk go in that
            // tag's order.
            orders.SetIndexName(tag);
            const FilterScope unprocessed(orders, kUnprocessedFilter, false);
            const int count = countRows(orders);
            if (count == 0) return showNoRecordsToPrint();
            progress.start(count);
            progress.setBusy(true);
            beginReportJob(c,
                           {title, TOrientation::Portrait, ReportJob::Sides::OneSided, true, true});
            printingReport(c, [&] {
                style(c, false);
                print();
                c.frame.EndPrintJob();
            });
        },
        [&] {
            // The FilterScope has already gone out of scope by the time this runs;
            // SetFiltered(false) still switches the filter off. JB is set even after the customer
            // report, which ran under CUSTJB.
            progress.setBusy(false);
            progress.end();
            orders.SetFiltered(false);
            orders.SetIndexName("JB");
        });
}

}  // namespace

void UnprocessedLienReportFull(DocumentContext& c, ReportProgress& progress) {
    TXbDataSet& orders = c.data.tbOrders;
    TXbDataSet& lines = c.data.tbDetail;
    // The detail table's tag is saved here because LIENNO replaces it for the orderInvoiceNumber
    // lookups and must be restored afterwards.
    const std::string linesTag = lines.IndexName();
    xbRunThenRestore(
        [&] {
            lines.SetIndexName("LIENNO");
            unprocessedRun(c, progress, orders, "JB", "Unprocessed Lien Report", [&] {
                FormPen pen(c);
                // Line starts above 90 so the first row prints the page top. Page is the number
                // the next page gets, and it is increased after pageTop uses it.
                int line = 91, page = 1;
                for (; !orders.Eof(); orders.Next()) {
                    c.order.LoadByOrderNo(orders.FieldByName("ORDER").AsInteger());
                    progress.step();
                    if (line > 90) {
                        if (page != 1) c.frame.Printer().NewPage();
                        pageTop(c, pen, page);
                        captions(pen, 1.0, "InvNo");
                        pen.text(6.5, 1.0, "Customer");
                        pen.text(0.5, 10.5, kListFooterText);
                        line = 1;
                        ++page;
                    }
                    // An order with a number of 0 or less still steps the progress and may cause a
                    // page header, but it prints no row and takes no line.
                    if (c.order.Order <= 0) continue;
                    const double y = 1.15 + kLineStep * line;
                    orderColumns(c, pen, y, orderInvoiceNumber(lines, c.order.Order));
                    pen.text(6.5, y, c.order.CustName);
                    ++line;
                }
            });
        },
        [&] { lines.SetIndexName(linesTag); });
}

void UnprocessedLienReportCustomer(DocumentContext& c, ReportProgress& progress) {
    TXbDataSet& orders = c.data.tbSingleOrder;
    // Groups are formed by comparing each row's Customer with the previous one, so a customer's
    // orders print together only when CUSTJB keeps them next to each other.
    unprocessedRun(c, progress, orders, "CUSTJB", "Unprocessed Lien Report by Customer", [&] {
        FormPen pen(c);
        const TOrder& o = c.order;
        int line = 81, page = 1, count = 0;
        std::string previousCode, previousName;
        // The header prints the customer of the order just loaded, so it must run after
        // LoadByOrderNo. A page break inside a group reprints the same customer without resetting
        // count.
        const auto header = [&] {
            if (page > 1) c.frame.Printer().NewPage();
            line = 1;
            pageTop(c, pen, page);
            pen.text(0.45, 1.0, o.CustName);
            pen.text(2.45, 1.0, o.Customer);
            pen.text(0.45, 1.12, o.CustAddress);
            pen.text(2.45, 1.12, o.CustPhone1);
            pen.text(0.45, 1.24, trimmedText(o.CustCity) + " " + o.CustZip);
            pen.text(2.45, 1.24, o.CustPhone2);
            captions(pen, 1.48, "Expires");
            ++page;
            pen.text(0.5, 10.5, kListFooterText);
        };
        // Advancing line first leaves a blank row. For example, after three rows at 1.7, 1.8 and
        // 1.9, line is 4 and the total goes at 1.6 + 0.5 = 2.1.
        const auto total = [&] {
            ++line;
            style(c, false);
            pen.text(0.4, 1.6 + kLineStep * line,
                     "Total for " + previousName + ": " + std::to_string(count));
        };
        for (bool first = true; !orders.Eof(); orders.Next(), first = false) {
            c.order.LoadByOrderNo(orders.FieldByName("ORDER").AsInteger());
            progress.step();
            if (first || o.Customer != previousCode) {
                // The total is printed before previousName changes, so it names the customer that
                // just ended; every new customer then starts on a new page.
                if (!first) total();
                header();
                count = 0;
            }
            // This allows 80 rows per page, the last at 1.6 + 8.0 = 9.6.
            if (line > 80) header();
            if (o.Order > 0) {
                orderColumns(c, pen, 1.6 + kLineStep * line, InVal(o.Exp));
                ++line;
                ++count;
            }
            previousCode = o.Customer;
            previousName = o.CustName;
        }
        // This point is reached only with at least one row, because unprocessedRun returns before
        // printing on a zero count, so previousName is set.
        total();
    });
}
