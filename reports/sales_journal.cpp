/*
 * Prints the monthly Sales Journal. PrintSalesJournal filters tbOrders to the month on CUSTJB,
 * puts tbDetail on LIENNO and counts the rows. A SalesJournal object then walks them, loading each
 * order into c.order and printing one line. It prints a customer total at each change of customer
 * code and the month's totals at the end. orderInvoiceNumber finds the first detail line of an
 * order not marked deleted. The restore callable leaves tbOrders unfiltered on JB and tbDetail on
 * its earlier tag.
 */
#include "reports/sales_journal.h"

#include "data/data_module.h"
#include "data/order.h"
#include "data/row_counts.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "platform/print/report_printer.h"
#include "reports/list_page.h"
#include "reports/report_job.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"
#include "xb_scope.h"
#include "xb_text.h"

namespace {

constexpr double kFirstLineY = 1.0;
// A page breaks before an order once y has passed this.
constexpr double kLastLineY = 9.75;
constexpr double kLineStep = 0.12;
// Two line steps: the gap before a customer's name, before a customer total and before the month
// totals.
constexpr double kBlockStep = 0.24;
// Shared by the captions, each row and the month totals, so the counts line up in their columns.
constexpr double kInvoiceCountX = 4.0;
constexpr double kKsrCountX = 4.5;
// orderInvoiceNumber compares the dataset's tag to this, trimmed and upper-cased.
constexpr const char* kLineTag = "LIENNO";

// The vehicle as one text: the year's last two digits, make, model, plate and the last six
// characters of the VIN.
std::string vehicleText(const TOrder& o) {
    // A year of 2004 gives "04"; the VIN is trimmed before its last six characters are taken.
    return Right(std::to_string(o.Year), 2) + " " + trimmedText(o.Make) + " " +
           trimmedText(o.Model) + " " + trimmedText(o.Lic) + " " + Right(trimmedText(o.Vin), 6);
}

class SalesJournal {
  public:
    SalesJournal(DocumentContext& c, ReportProgress& progress)
        : c_(c), progress_(progress), pen_(c, PrintFont{"Aril", 9}) {
        pen_.font.bold = true;
    }

    void run() {
        TXbDataSet& orders = c_.data.tbOrders;
        beginReportJob(
            c_, {"Sale Journal", TOrientation::Portrait, ReportJob::Sides::OneSided, true, true});
        header();
        progress_.setBusy(true);
        for (orders.First(); !orders.Eof(); orders.Next()) {
            // The check runs before each order, so the totals after the loop print on the last
            // page whatever y is; "Continued Next Page" goes at 10.75, below the last line.
            if (y_ > kLastLineY) {
                continued();
                c_.frame.Printer().NewPage();
                ++page_;
                header();
            }
            orderLine(orders.FieldByName("ORDER").AsInteger());
            progress_.step();
        }
        // Closes the last customer's block, then prints the month count with the summed invoice
        // and KSR counts under their columns.
        y_ += kBlockStep;
        pen_.text(0.5, y_, "Customer Total: " + std::to_string(customerCount_));
        y_ += kBlockStep;
        pen_.text(0.5, y_, "Totals for the Month: " + std::to_string(monthCount_));
        pen_.text(kInvoiceCountX, y_, std::to_string(invoiceTotal_));
        pen_.text(kKsrCountX, y_, std::to_string(ksrTotal_));
        c_.frame.EndPrintJob();
    }

  private:
    void header() {
        setStyle(pen_.font, 9, true);
        pen_.text(3.25, 0.5, "Telvora Sales Journal");
        // The page number goes straight through the frame in the main window's font, not the
        // pen's.
        c_.frame.PrintTextAt(0, "Page " + std::to_string(page_), 7.25, 0.5, windowFont_);
        pen_.captions({{"Ord#", 0.5},
                       {"Inv#", 1.0},
                       {"Date", 1.5},
                       {"Liened", 2.5},
                       {"LT", 3.5},
                       {"Inv", kInvoiceCountX},
                       {"KSR", kKsrCountX},
                       {"Vehicle", 5.0}},
                      0.75);
        y_ = kFirstLineY;
    }

    void continued() {
        setStyle(pen_.font, 9, true);
        pen_.text(3.25, 10.75, "Continued Next Page");
    }

    void orderLine(int orderNo) {
        TOrder& o = c_.order;
        o.LoadByOrderNo(orderNo);
        const std::string invoiceNo = orderInvoiceNumber(c_.data.tbDetail, o.Order);
        // previousCustomer_ starts as ten blanks, so the first order opens a block without a
        // customer total before it.
        if (o.Customer != previousCustomer_) {
            setStyle(pen_.font, 8, false);
            if (!IsBlank(previousCustomer_)) {
                y_ += kBlockStep;
                pen_.text(0.5, y_, "Customer Total: " + std::to_string(customerCount_));
            }
            // Blank gap, then the customer's name, then another gap before the first order line.
            y_ += kBlockStep;
            pen_.text(0.5, y_, o.CustName);
            y_ += kBlockStep;
            customerCount_ = 0;
        }
        setStyle(pen_.font, 8, false);
        // Counts from tbDetail and tbKSRs for this order, printed on the line and added to the
        // month totals.
        const int invoices = CountInvoices(c_.data.tbDetail, o.Order);
        const int ksrs = CountKSRS(c_.data.tbKSRs, o.Order);
        pen_.text(0.5, y_, std::to_string(o.Order));
        pen_.text(1.0, y_, invoiceNo);
        pen_.text(1.5, y_, InVal(o.Date));
        pen_.text(2.5, y_, InVal(o.Lien));
        pen_.text(3.5, y_, o.Hold);
        pen_.text(kInvoiceCountX, y_, std::to_string(invoices));
        pen_.text(kKsrCountX, y_, std::to_string(ksrs));
        pen_.text(5.0, y_, vehicleText(o));
        invoiceTotal_ += invoices;
        ksrTotal_ += ksrs;
        y_ += kLineStep;
        previousCustomer_ = o.Customer;
        ++customerCount_;
        ++monthCount_;
    }

    DocumentContext& c_;
    ReportProgress& progress_;
    ReportPen pen_;
    const PrintFont windowFont_ = mainWindowFont();
    double y_ = kFirstLineY;
    int page_ = 1;
    int customerCount_ = 0, monthCount_ = 0, invoiceTotal_ = 0, ksrTotal_ = 0;
    // IsBlank on this starting value skips the customer total before the first block.
    std::string previousCustomer_ = std::string(10, ' ');
};

int countRows(TXbDataSet& ds) {
    int n = 0;
    // Leaves the cursor at Eof; run calls First again before printing.
    for (ds.First(); !ds.Eof(); ds.Next()) ++n;
    return n;
}

}  // namespace

SalesJournalMonth salesJournalMonth(int month, int year) {
    SalesJournalMonth m;
    m.first = dates::EncodeDate(year, month, 1);
    // DaysInMonth gives the last day, for example 29 for month 2 of a leap year.
    m.last = dates::EncodeDate(year, month, dates::DaysInMonth(year, month));
    m.filter = "DATE >= " + xbDateLiteral(dates::DateToStr(m.first)) +
               " .AND. DATE <= " + xbDateLiteral(dates::DateToStr(m.last));
    return m;
}

std::string orderInvoiceNumber(TXbDataSet& detail, int orderNo) {
    // Only the tag is saved; the filtered flag is turned off and stays off afterwards.
    const std::string previous = detail.IndexName();
    // The journal keeps the lines on this tag for its whole run: no switch for each order.
    const bool onTag = xbUpperAscii(xbTrimBoth(previous)) == kLineTag;
    std::string number;
    xbRunThenRestore(
        [&] {
            detail.SetFiltered(false);
            // When the dataset is already on LIENNO, as during the journal, the tag is not
            // switched.
            if (!onTag) detail.SetIndexName(kLineTag);
            if (!detail.Locate("LIEN_NO", Variant(orderNo), 0)) return;
            // The walk goes forward only while LIEN_NO stays equal and takes the first row not
            // marked deleted; an order with no such row leaves number empty.
            for (; !detail.Eof() && detail.FieldByName("LIEN_NO").AsInteger() == orderNo;
                 detail.Next()) {
                if (detail.IsRecordDeleted()) continue;
                number = detail.FieldByName("INVNO").AsString();
                return;
            }
        },
        [&] {
            // The tag is put back only if it was switched.
            if (!onTag) detail.SetIndexName(previous);
        });
    return number;
}

void PrintSalesJournal(DocumentContext& c, ReportProgress& progress, int month, int year) {
    const SalesJournalMonth m = salesJournalMonth(month, year);
    TXbDataSet& orders = c.data.tbOrders;
    TXbDataSet& lines = c.data.tbDetail;
    const std::string linesTag = lines.IndexName();
    // Progress goes back to 0 before the count is known.
    progress.end();
    xbRunThenRestore(
        [&] {
            lines.SetIndexName(kLineTag);
            orders.SetIndexName("CUSTJB");
            orders.SetFilter(m.filter);
            orders.SetFiltered(true);
            // The counting walk comes before the job, so an empty month opens none, and its count
            // sizes the progress.
            const int count = countRows(orders);
            if (count == 0) return showNoRecordsToPrint();
            progress.start(count);
            SalesJournal journal(c, progress);
            printingReport(c, [&] { journal.run(); });
        },
        [&] {
            progress.setBusy(false);
            progress.end();
            orders.SetFiltered(false);
            // tbOrders is left on JB rather than on the tag it had; only tbDetail's tag was saved.
            orders.SetIndexName("JB");
            lines.SetIndexName(linesTag);
        });
}
