/*
 * Prints the Long Lien Listing: every order of tbInvOrders whose HOLD begins with "L", walked on
 * tag CUSTJB and grouped by customer onto portrait pages. Each page has a heading, a ruled grid of
 * up to 16 rows and a fax request. PrintLienHolderReport saves the dataset's open state, filter,
 * filtered flag and tag, then sets its own view. The second callable of xbRunThenRestore puts the
 * saved view back. A page starts on the first order, on each change of CUSTOMER code and after 16
 * rows of one customer; LienHeading draws the page, LienDetail one row, and LienEnding moves to
 * the next page.
 */
#include "data/company.h"
#include "data/data_module.h"
#include "data/print_helpers.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "platform/print/report_printer.h"
#include "reports/lien_reports.h"
#include "reports/report_job.h"
#include "xb_dataset.h"
#include "xb_scope.h"

namespace {

// Both the page break count and the number of ruled row lines drawn by LienHeading.
constexpr int kRowsPerPage = 16;
// xBase filter expression: the first character of HOLD is "L".
constexpr const char* kLongLiens = "(LEFT(HOLD,1) = \"L\")";

// What the report changes on tbInvOrders, to be put back.
struct DatasetView {
    // setView reopens the dataset only when this was true, so a closed dataset stays closed after
    // the restore.
    bool open;
    std::string filter;
    bool filtered;
    std::string tag;
};

DatasetView viewOf(TXbDataSet& ds) {
    return {ds.Active(), ds.Filter(), ds.Filtered(), ds.IndexName()};
}

// The tag, then the filter text, then the filtered flag are set while the dataset is closed; Open
// comes last and only if the saved view was open.
void setView(TXbDataSet& ds, const DatasetView& view) {
    ds.Close();
    ds.SetIndexName(view.tag);
    ds.SetFilter(view.filter);
    ds.SetFiltered(view.filtered);
    if (view.open) ds.Open();
}

// The order's customer from CUSTOMER.DBF; a code that names none gives the code alone, never
// the customer the cursor happened to stand on.
LienCustomer customerOf(TXbDataSet& customers, const std::string& code) {
    // The code with blank fields is what comes back when the code is blank or Locate finds no row.
    LienCustomer customer{code, "", "", "", "", "", ""};
    if (IsBlank(code) || !customers.Locate("CUSCODE", Variant(code), 0)) return customer;
    // Reads each field as a string from the row Locate stood on.
    const auto field = [&](const char* name) { return customers.FieldByName(name).AsString(); };
    return {field("CUSCODE"), field("CNAME"),  field("ADDRESS"), field("CITY"),
            field("ZIP"),     field("PHONE1"), field("PHONE2")};
}

// Underline defaults to off, so every call that does not ask for it clears underline left by an
// earlier call.
void style(DocumentContext& c, double size, bool bold, bool underline = false) {
    c.state.SetPrintFont(size, bold);
    c.state.PrintFont.underline = underline;
}

}  // namespace

void LienHeading(DocumentContext& c, const std::string& dateText, const LienCustomer& customer) {
    TReportPrinter& printer = c.frame.Printer();
    FormPen pen(c);
    const TCompany& co = c.company;
    DrawBox(printer, 2, 3.0, 1.0, 5.5, 1.5, false);
    style(c, 10, false);
    pen.text(3.25, 1.32, co.CName);
    style(c, 10, true);
    pen.text(0.75, 1.75, "Long Lien Listing");
    const auto labelled = [&](double y, const char* label, const std::string& value) {
        style(c, 10, true);
        pen.text(0.75, y, label);
        style(c, 10, false);
        pen.text(2.0, y, value);
    };
    labelled(2.25, "Date: ", dateText);
    labelled(2.4, "Customer ID: ", customer.code);
    // The Fax Number line shows both phone fields joined by " - ".
    labelled(2.65, "Fax Number: ", customer.phone1 + " - " + customer.phone2);
    style(c, 10, true);
    pen.text(3.5, 2.25, "Customer: ");
    style(c, 10, false);
    pen.text(4.75, 2.25, customer.name);
    pen.text(4.75, 2.4, customer.address);
    pen.text(4.75, 2.55, trimmedText(customer.city) + " " + customer.zip);

    // Grid box from y 3.5 to 7.75; the captions sit in the band above the first ruled line at
    // 3.75.
    DrawBox(printer, 1, 0.75, 3.5, 7.75, 7.75, false);
    for (int i = 0; i < kRowsPerPage; ++i) {
        // i runs 0 to 15, giving lines at 3.75 up to 7.5; the last band runs from 7.5 to the box
        // bottom at 7.75.
        const double y = 3.75 + 0.25 * i;
        DrawLine(printer, 1, 0.75, y, 7.75, y);
    }
    // Six vertical lines split the grid into the seven captioned columns.
    for (double x : {1.5, 2.25, 3.0, 4.75, 5.5, 6.75}) DrawLine(printer, 1, x, 3.5, x, 7.75);
    style(c, 8, false);
    const std::pair<const char*, double> captions[] = {
        {"Order #", 0.87}, {"License #", 1.62},          {"Make", 2.37},  {"VIN Number", 3.12},
        {"Date In", 4.87}, {"Authorizing Agency", 5.62}, {"Yes/No", 6.87}};
    for (const auto& [caption, x] : captions) pen.text(x, 3.62, caption);

    // The three request lines print in 14 pt bold underlined at fixed x positions.
    style(c, 14, true, true);
    pen.text(3.63, 9.25, "IMPORTANT");
    pen.text(2.24, 9.75, "Are These Vehicles Still in Your Possession?");
    pen.text(3.32, 10.0, "Please Fax A.S.A.P.");
    style(c, 8, false);
    pen.text(0.75, 10.35,
             trimmedText(co.CName) + ", " + trimmedText(co.Address) + ", " + trimmedText(co.City) +
                 " " + co.Zip + " Phone: " + co.Phone1 + " Fax: " + co.Phone2);
}

void LienDetail(DocumentContext& c, int row) {
    TXbDataSet& orders = c.data.tbInvOrders;
    FormPen pen(c);
    style(c, 7, false);
    // Row 0 prints at 3.9, inside the band from 3.75 to 4.0; row 15 prints at 7.65, inside the
    // last band. The Yes/No column gets no field and is left blank.
    const double y = 3.9 + 0.25 * row;
    const std::pair<const char*, double> columns[] = {{"ORDER", 0.87},  {"LIC", 1.62},
                                                      {"MAKE", 2.37},   {"VIN", 3.12},
                                                      {"DATEIN", 4.87}, {"AGENCY", 5.62}};
    for (const auto& [column, x] : columns) pen.text(x, y, orders.FieldByName(column).AsString());
}

void LienEnding(DocumentContext& c) { c.frame.Printer().NewPage(); }

void PrintLienHolderReport(DocumentContext& c, TDateTime mailDate) {
    const std::string dateText = InVal(mailDate);
    TXbDataSet& orders = c.data.tbInvOrders;
    const DatasetView before = viewOf(orders);
    xbRunThenRestore(
        [&] {
            // The report always opens the dataset for its walk, whatever its saved open state.
            setView(orders, {true, kLongLiens, true, "CUSTJB"});
            orders.First();
            // Returns before any job is opened.
            if (orders.Eof()) return showNoRecordsToPrint();
            // One-sided portrait, saving the orientation in force, one copy.
            beginReportJob(c, {"Lienholder Report", TOrientation::Portrait,
                               ReportJob::Sides::OneSided, true, true});
            printingReport(c, [&] {
                std::string previous;
                int row = 0;
                // first forces a heading on the first row; the loop's increment clears it.
                for (bool first = true; !orders.Eof(); orders.Next(), first = false) {
                    const std::string code = orders.FieldByName("CUSTOMER").AsString();
                    // row reaching 16 starts a continuation page with the same customer's heading.
                    if (first || code != previous || row == kRowsPerPage) {
                        // No page is ended before the first heading, so no blank leading page; the
                        // last page is closed by EndPrintJob.
                        if (!first) LienEnding(c);
                        // The customer is looked up again for each heading, continuation pages
                        // included.
                        LienHeading(c, dateText, customerOf(c.data.tbCustomers, code));
                        row = 0;
                    }
                    // The post-increment passes 0 to 15 to LienDetail.
                    LienDetail(c, row++);
                    previous = code;
                }
                c.frame.EndPrintJob();
            });
        },
        [&] { setView(orders, before); });
}
