/*
 * Prints the customer list in the order the caller picks (code, name or phone) on two-sided
 * landscape pages, two lines per customer, with a count of customers at the end. PrintCustomerList
 * gets the index tag and title from choiceOf and switches tbCustomers to that tag. If the table
 * has rows, it runs CustomerList inside printingReport, and afterwards it sets the previous tag
 * back. CustomerList tracks y_ in inches and starts a new page with a fresh header whenever y_
 * passes kListLastLineY while rows remain.
 */
#include "data/data_module.h"
#include "documents/document_context.h"
#include "platform/print/report_printer.h"
#include "reports/list_page.h"
#include "reports/lists.h"
#include "reports/report_job.h"
#include "xb_scope.h"

namespace {

struct SortChoice {
    const char* tag;
    const char* title;
};

// Any value other than Name or Phone, CusCode included, falls through to the code order.
SortChoice choiceOf(CustomerSort sort) {
    switch (sort) {
        case CustomerSort::Name:
            return {"cName", "Customer List - Name Order"};
        case CustomerSort::Phone:
            return {"cPhone", "Customer List - Phone Order"};
        case CustomerSort::CusCode:
            break;
    }
    return {"CusCode", "Customer List - CusCode Order"};
}

std::string column(TXbDataSet& ds, const char* name) { return ds.FieldByName(name).AsString(); }

class CustomerList {
  public:
    CustomerList(DocumentContext& c, const char* title)
        : c_(c), pen_(c, PrintFont{"Arial", 9}), title_(title) {}

    void run() {
        TXbDataSet& customers = c_.data.tbCustomers;
        beginReportJob(c_, {"Customer List", TOrientation::Landscape, ReportJob::Sides::TwoSided,
                            true, false});
        header();
        // listed counts every row printed, across all pages, for the closing total.
        int listed = 0;
        while (!customers.Eof()) {
            line(customers);
            ++listed;
            customers.Next();
            if (y_ > kListLastLineY && !customers.Eof()) {
                c_.frame.Printer().NewPage();
                ++page_;
                header();
            }
        }
        // The total prints 0.24 below the place where a next customer would have begun.
        y_ += 0.24;
        setStyle(pen_.font, 9, true);
        pen_.text(0.25, y_, std::to_string(listed) + " Total Customers");
        setStyle(pen_.font, 9, false);
        c_.frame.EndPrintJob();
    }

  private:
    void header() {
        listPageTop(pen_, page_, title_);
        // The captions print at 8 pt, bold and underlined, at y 0.75; the style drops back to
        // plain before the rows.
        setStyle(pen_.font, 8, true, true);
        pen_.captions({{"CusCode", 0.25},
                       {"Company", 1.25},
                       {"Address", 4.25},
                       {"Phone", 8.25},
                       {"Fax", 9.75}},
                      0.75);
        setStyle(pen_.font, 8, false);
        y_ = kListFirstLineY;
    }

    void line(TXbDataSet& ds) {
        setStyle(pen_.font, 9, false);
        pen_.text(0.25, y_, column(ds, "CUSCODE"));
        pen_.text(1.25, y_, column(ds, "CNAME"));
        pen_.text(4.25, y_, joinedColumns(ds, {"ADDRESS", "CITY", "ZIP"}));
        pen_.text(8.25, y_, column(ds, "PHONE1"));
        pen_.text(9.75, y_, column(ds, "PHONE2"));
        y_ += 0.12;
        pen_.text(4.25, y_, joinedColumns(ds, {"ADDRESS2", "MCITY", "MZIP"}));
        y_ += 0.24;
    }

    DocumentContext& c_;
    ReportPen pen_;
    std::string title_;
    double y_ = kListFirstLineY;
    int page_ = 1;
};

}  // namespace

void PrintCustomerList(DocumentContext& c, CustomerSort sort) {
    TXbDataSet& customers = c.data.tbCustomers;
    const SortChoice choice = choiceOf(sort);
    const std::string previousTag = customers.IndexName();
    xbRunThenRestore(
        [&] {
            customers.SetIndexName(choice.tag);
            // First() is needed so that Eof() tells whether the tag has any row, and run() goes on
            // from this row.
            customers.First();
            if (customers.Eof()) return showNoRecordsToPrint();
            CustomerList list(c, choice.title);
            printingReport(c, [&] { list.run(); });
        },
        [&] { customers.SetIndexName(previousTag); });
}
