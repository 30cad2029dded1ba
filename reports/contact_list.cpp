/*
 * Prints the customer contact list on landscape pages: every customer that has a name, in name
 * order, three line units each, with a header on every page. PrintContactList puts tbCustomers on
 * tag CNAME and checks that some customer has a name. It then runs ContactList inside
 * printingReport, and afterwards puts the old tag back and ends the progress. ContactList keeps a
 * line counter, line_, which step_ turns into a y position, and it breaks the page once line_
 * passes kLastLine.
 */
#include "data/customer.h"
#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "platform/print/report_printer.h"
#include "reports/list_page.h"
#include "reports/lists.h"
#include "reports/report_job.h"
#include "xb_scope.h"

namespace {

constexpr int kFirstLine = 10;
constexpr int kLastLine = 60;
constexpr int kLinesPerCustomer = 3;

bool named(TXbDataSet& customers) { return !IsBlank(customers.FieldByName("CNAME").AsString()); }

// Whether any customer has a name; blank names sort first by name.
bool anyNamed(TXbDataSet& customers) {
    // The scan stops at the first named customer and leaves the cursor there; run() rewinds with
    // First().
    for (customers.First(); !customers.Eof(); customers.Next())
        if (named(customers)) return true;
    return false;
}

class ContactList {
  public:
    ContactList(DocumentContext& c, ReportProgress& progress)
        : c_(c), progress_(progress), pen_(c, PrintFont{"Aril", 9}) {
        pen_.font.bold = true;
    }

    void run() {
        TXbDataSet& customers = c_.data.tbCustomers;
        beginReportJob(c_, {"Customer Contact List", TOrientation::Landscape,
                            ReportJob::Sides::OneSided, true, true});
        // The line pitch follows the font size set in the constructor, and every y on the page is
        // a multiple of it.
        step_ = pen_.font.size / 100 + 0.04;
        progress_.start(customers.RecordCount());
        header();
        customers.First();
        while (!customers.Eof()) {
            const double y = line_ * step_;
            progress_.step();
            // An unnamed customer still steps the progress but takes no room, because line_ does
            // not move.
            if (named(customers)) customerLine(customers, y);
            customers.Next();
            if (line_ > kLastLine && !customers.Eof()) {
                footer();
                header();
            }
        }
        c_.frame.EndPrintJob();
    }

  private:
    void header() {
        setStyle(pen_.font, 9, true);
        pen_.text(0.5, 3 * step_, "Telvora Claimdesk");
        pen_.text(4.65, 4 * step_, "Customer Contact List");
        pen_.text(10.0, 3 * step_, "Page " + std::to_string(page_));
        pen_.captions({{"CusCode", 0.5},
                       {"Name", 1.25},
                       {"Sale Address", 3.5},
                       {"Mail Address", 5.75},
                       {"Phone/Fax", 8.0},
                       {"Contact", 9.0}},
                      8 * step_);
        ++page_;
        line_ = kFirstLine;
    }

    void customerLine(TXbDataSet& customers, double y) {
        setStyle(pen_.font, 8, false);
        TCustomer& cu = c_.customer;
        // The whole customer record is loaded into the shared c_.customer by the record number the
        // index cursor is on.
        cu.LoadByRecNo(customers.RecNo());
        pen_.text(0.5, y, cu.CusCode);
        pen_.text(1.25, y, cu.CName);
        pen_.text(3.5, y, cu.Address);
        pen_.text(5.75, y, cu.Address2);
        pen_.text(8.0, y, cu.Phone1);
        pen_.text(9.0, y, cu.Attn);
        // The second line of a customer sits one step lower: sale city and zip under the sale
        // address, and mail city and zip under the mail address.
        pen_.text(3.5, y + step_, trimmedText(cu.City) + " " + trimmedText(cu.Zip));
        pen_.text(5.75, y + step_, trimmedText(cu.MCity) + " " + trimmedText(cu.MZip));
        pen_.text(8.0, y + step_, cu.Phone2);
        line_ += kLinesPerCustomer;
    }

    // Ends a full page.
    void footer() {
        // Called only at a page break, just before the next header.
        listFooter(pen_, 0.5, 8.15);
        c_.frame.Printer().NewPage();
    }

    DocumentContext& c_;
    ReportProgress& progress_;
    ReportPen pen_;
    double step_ = 0;
    int line_ = kFirstLine;
    int page_ = 1;
};

}  // namespace

void PrintContactList(DocumentContext& c, ReportProgress& progress) {
    TXbDataSet& customers = c.data.tbCustomers;
    const std::string previousTag = customers.IndexName();
    xbRunThenRestore(
        [&] {
            customers.SetIndexName("CNAME");
            if (!anyNamed(customers)) return showNoRecordsToPrint();
            ContactList list(c, progress);
            printingReport(c, [&] { list.run(); });
        },
        [&] {
            progress.end();
            customers.SetIndexName(previousTag);
        });
}
