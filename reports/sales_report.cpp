/*
 * Prints the Sales Report for a date range. SalesReport puts tbOrders on JB with the period filter
 * through FilterScope and tbDetail on LIENNO, then counts the rows. SalesReportRun prints one line
 * per order loaded into c.order, breaking pages by line number. At the end it prints the record
 * count and the sum of ReRun values. The restore callable puts back the saved filter text,
 * filtered flag and both tags.
 */
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/filter_scope.h"
#include "platform/print/report_printer.h"
#include "reports/lien_reports.h"
#include "reports/list_page.h"
#include "reports/report_job.h"
#include "reports/sales_journal.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"
#include "xb_scope.h"

namespace {

constexpr double kFontSize = 8;
// The line step follows the report's font size: 0.12 in at 8 pt.
constexpr double kStep = kFontSize / 100 + 0.04;
constexpr int kFirstLine = 10;
constexpr int kLastLine = 85;

class SalesReportRun {
  public:
    // first and last arrive already formatted as date texts.
    SalesReportRun(DocumentContext& c, std::string first, std::string last)
        : c_(c),
          pen_(c, PrintFont{"Arial", kFontSize}),
          first_(std::move(first)),
          last_(std::move(last)) {}

    void run(TXbDataSet& orders, ReportProgress& progress) {
        beginReportJob(
            c_, {"Sales Report", TOrientation::Portrait, ReportJob::Sides::AsSet, true, true});
        header();
        for (orders.First(); !orders.Eof(); orders.Next()) {
            row(orders.FieldByName("ORDER").AsInteger());
            progress.step();
        }
        setStyle(pen_.font, 10, true);
        line_ += 2;
        const double y = line_ * kStep;
        pen_.text(0.5, y, "Total Records: " + std::to_string(count_));
        pen_.text(4.5, y, "Total Requested: " + std::to_string(requested_));
        c_.frame.EndPrintJob();
    }

  private:
    void header() {
        setStyle(pen_.font, 10, true);
        // page_ starts at 0, so the first header prints Page 1.
        ++page_;
        pen_.text(0.5, 3 * kStep, "Telvora Claimdesk");
        pen_.text(0.5, 5 * kStep,
                  "Sales Report for the Period Beginning " + first_ + " and Ending " + last_);
        pen_.text(7.5, 5 * kStep, "Page " + std::to_string(page_));
        pen_.captions({{"Ord#", 0.5},
                       {"Inv#", 1.0},
                       {"LT", 1.5},
                       {"Plate No", 1.75},
                       {"VIN", 2.5},
                       {"Reference", 4.0},
                       {"# KSRs", 5.25},
                       {"Customer", 6.0}},
                      8 * kStep);
        // Every page's footer is drawn with its header, at 10.75.
        listFooter(pen_, 0.5, 10.75);
        line_ = kFirstLine;
    }

    void row(int orderNo) {
        TOrder& o = c_.order;
        // Rows print in 9 pt regular, though the line step is worked out from 8 pt.
        setStyle(pen_.font, 9, false);
        o.LoadByOrderNo(orderNo);
        const double y = line_ * kStep;
        pen_.text(0.5, y, std::to_string(o.Order));
        pen_.text(1.0, y, orderInvoiceNumber(c_.data.tbDetail, o.Order));
        pen_.text(1.5, y, o.Hold);
        pen_.text(1.75, y, o.Lic);
        pen_.text(2.5, y, o.Vin);
        pen_.text(4.0, y, o.Color);
        // ReRun prints under the "# KSRs" caption and is summed into requested_.
        pen_.text(5.5, y, std::to_string(o.ReRun));
        pen_.text(6.0, y, o.CustName);
        requested_ += o.ReRun;
        ++count_;
        // The break is checked after each row, so a header is drawn once the line passes 85,
        // whether or not more rows follow.
        if (++line_ > kLastLine) {
            c_.frame.Printer().NewPage();
            header();
        }
    }

    DocumentContext& c_;
    ReportPen pen_;
    std::string first_, last_;
    int page_ = 0, line_ = kFirstLine, count_ = 0;
    long long requested_ = 0;
};

}  // namespace

void SalesReport(DocumentContext& c, ReportProgress& progress, TDateTime first, TDateTime last) {
    const std::string firstText = InVal(first), lastText = InVal(last);
    const std::string filter =
        "Date >= " + xbDateLiteral(firstText) + " and Date <= " + xbDateLiteral(lastText);
    TXbDataSet& orders = c.data.tbOrders;
    TXbDataSet& lines = c.data.tbDetail;
    // Saved before any change so the restore callable can put them back.
    const std::string filterBefore = orders.Filter(), tagBefore = orders.IndexName(),
                      linesTag = lines.IndexName();
    const bool filteredBefore = orders.Filtered();
    progress.end();
    xbRunThenRestore(
        [&] {
            orders.SetIndexName("JB");
            lines.SetIndexName("LIENNO");
            // The period filter goes on through FilterScope, whose object lives until this
            // callable ends; the restore callable then sets the filter text and flag back to their
            // saved values.
            const FilterScope period(orders, filter, false);
            int count = 0;
            // The counting walk comes before the job, so an empty period opens none, and its count
            // sizes the progress.
            for (orders.First(); !orders.Eof(); orders.Next()) ++count;
            if (count == 0) return showNoRecordsToPrint();
            progress.start(count);
            // The busy cursor is set before the job opens and cleared in the restore callable.
            progress.setBusy(true);
            SalesReportRun report(c, firstText, lastText);
            printingReport(c, [&] { report.run(orders, progress); });
        },
        [&] {
            progress.setBusy(false);
            progress.end();
            orders.SetFilter(filterBefore);
            orders.SetFiltered(filteredBefore);
            orders.SetIndexName(tagBefore);
            lines.SetIndexName(linesTag);
        });
}
