// Each report printed to a PDF that stays in the build folder for a person to look at
// (reports-*.pdf), read back with poppler's tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/print/pdf_backend.h"
#include "platform/print/report_printer.h"
#include "reports/lien_lists.h"
#include "reports/lien_reports.h"
#include "reports/lists.h"
#include "reports/report_job.h"
#include "reports/sales_journal.h"
#include "reports/statements.h"
#include "support/document_kit.h"
#include "support/pdf_reading.h"

namespace report_pdf_test {

namespace {

// Puts each report in its own file in the build folder, so one case never overwrites another. For
// example, "sales-journal" becomes <dir>/reports-sales-journal.pdf.
std::string keptPdf(const std::string& name) {
    return std::string(CLAIMDESK_BINARY_DIR) + "/reports-" + name + ".pdf";
}

// The kit's customers and DMV offices, with agencies and a month of orders beside them.
void fill(DocumentKit& kit) {
    // The agency-list case looks for the code SJPD, which comes from this row.
    kit.addRow("tbAgencies", {{"AGENCY", "SJPD"},
                              {"PNAME", "SAN JOSE POLICE"},
                              {"PADD", "201 W Mission St"},
                              {"PCITY", "San Jose"},
                              {"PZIP", "95110"},
                              {"PPHONE", "(408) 555-0000"}});
    // The customer-list case finds "ANCHOR" from CNAME here, and the contact-list case finds
    // "Park" from ATTN; the statement case prints for this CUSCODE.
    kit.addRow("tbCustomers", {{"CUSCODE", "D4"},
                               {"CNAME", "ANCHOR YARD"},
                               {"ADDRESS", "5 Keel Way"},
                               {"CITY", "Davis"},
                               {"ZIP", "95616"},
                               {"PHONE1", "(916) 555-0102"},
                               {"ATTN", "Lee Park"}});
    // Two identical detail lines, both for lien 5001 on invoice 701.
    kit.addRow("tbDetail", {{"LIEN_NO", "5001"}, {"INVNO", "701"}});
    kit.addRow("tbDetail", {{"LIEN_NO", "5001"}, {"INVNO", "701"}});
    kit.addRow("tbKSRs", {{"ORDER", "5002"}, {"CONTROL", "K5002"}});
    // Invoice 701 for D4, dated inside February so that monthly reports can reach it.
    kit.addRow(
        "tbInvoices",
        {{"INVNO", "701"}, {"CUSCODE", "D4"}, {"AMOUNT", "1234.56"}, {"IDATE", "02/21/2024"}});
    // A negative amount with invoice number 0; the statement case expects it printed in
    // parentheses as "(150.00)".
    kit.addRow("tbInvoices", {{"INVNO", "0"},
                              {"RECEIPT", "9"},
                              {"CUSCODE", "D4"},
                              {"AMOUNT", "-150.00"},
                              {"IDATE", "02/28/2024"}});
    // Six orders, 5001 to 5006. The first four go to B1 and the last two to C2, dated 02/10/2024
    // to 02/15/2024 through "02/1"+i. The index i also ends each licence and VIN, so a word such
    // as "6TRJ242" belongs to order 5003 (dated 02/12) alone.
    for (int i = 0; i < 6; ++i)
        kit.addRow("tbOrders", {{"ORDER", std::to_string(5001 + i)},
                                {"CUSTOMER", i < 4 ? "B1" : "C2"},
                                {"DATE", "02/1" + std::to_string(i) + "/2024"},
                                {"LIEN", "02/20/2024"},
                                {"SALE", "03/15/2024"},
                                {"HOLD", "SL"},
                                {"YEAR", "2016"},
                                {"MAKE", "TOYOTA"},
                                {"MODEL", "CAMRY"},
                                {"LIC", "6TRJ24" + std::to_string(i)},
                                {"VIN", "4T1BF1FK5GU12345" + std::to_string(i)}});
}

// Each case pairs a print call with its page size in PDF points and one word it must print. "612 x
// 792" is an 8.5 by 11 inch portrait sheet at 72 points per inch, and "792 x 612" is the same
// sheet in landscape.
TEST(ReportPdf, EveryReportPrintsAPdfInItsOrientationInLiberationSans) {
    struct Case {
        const char* name;
        std::function<void(DocumentContext&, ReportProgress&)> print;
        const char* pageSize;
        const char* word;  // a word the report prints
    };
    const Case cases[] = {
        {"sales-journal",
         [](DocumentContext& c, ReportProgress& p) { PrintSalesJournal(c, p, 2, 2024); },
         "612 x 792", "5006"},
        {"customer-list",
         [](DocumentContext& c, ReportProgress&) { PrintCustomerList(c, CustomerSort::Name); },
         "792 x 612", "ANCHOR"},
        {"agency-list", [](DocumentContext& c, ReportProgress&) { PrintAgencyList(c); },
         "792 x 612", "SJPD"},
        {"dmv-list", [](DocumentContext& c, ReportProgress&) { PrintDmvList(c); }, "792 x 612",
         "Phoenix"},
        {"contact-list", [](DocumentContext& c, ReportProgress& p) { PrintContactList(c, p); },
         "792 x 612", "Park"},
        {"for-sale-list",
         [](DocumentContext& c, ReportProgress& p) { ForSaleList(c, p, "03/15/2024"); },
         "612 x 792", "6TRJ240"},
        {"posting-sheets",
         [](DocumentContext& c, ReportProgress& p) {
             PostingSheets(c, p, "02/20/2024", kAllCustomers, true, true, true);
         },
         "612 x 792", "6TRJ241"},
        {"orders-received",
         [](DocumentContext& c, ReportProgress& p) { OrdersReceived(c, p, "02/12/2024"); },
         "612 x 792", "6TRJ242"},
        {"long-lien-listing",
         [](DocumentContext& c, ReportProgress&) {
             PrintLienHolderReport(c, dates::EncodeDate(2024, 2, 20));
         },
         "612 x 792", "1HGCM82633A101004"},
        {"sales-report",
         [](DocumentContext& c, ReportProgress& p) {
             SalesReport(c, p, dates::EncodeDate(2024, 2, 1), dates::EncodeDate(2024, 2, 29));
         },
         "612 x 792", "Requested:"},
        {"statement", [](DocumentContext& c, ReportProgress&) { PrintSingleStatement(c, "D4"); },
         "612 x 792", "(150.00)"},
        {"unprocessed-liens",
         [](DocumentContext& c, ReportProgress& p) { UnprocessedLienReportFull(c, p); },
         "612 x 792", "Liens"},
        {"unprocessed-liens-by-customer",
         [](DocumentContext& c, ReportProgress& p) { UnprocessedLienReportCustomer(c, p); },
         "612 x 792", "Sausalito,"},
    };
    // Every case gets a fresh kit, so filters, indexes or cursors left by one report cannot change
    // what the next one prints.
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        DocumentKit kit;
        fill(kit);
        const std::string pdf = keptPdf(t.name);
        // Deletes any PDF left by an earlier run first; otherwise a report that wrote nothing
        // would still pass the checks on the old file.
        std::remove(pdf.c_str());
        // The printer takes ownership of the PDF backend, and the backend writes to the kept path.
        TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
        DocumentContext c = kit.context(printer);
        ReportProgress progress;
        // The lambdas that need no progress ignore the argument, but every case receives one so
        // all cases share a single signature.
        t.print(c, progress);

        // Every page must have the case's size, and the list must not be empty, because an empty
        // list would let the loop pass without checking anything.
        const std::vector<std::string> sizes = pageSizes(pdf);
        EXPECT_FALSE(sizes.empty());
        for (const std::string& size : sizes) EXPECT_EQ(size, t.pageSize);
        // The word must occur exactly once; this catches both a report that left it out and one
        // that printed the same line twice.
        EXPECT_EQ(wordsOf(pdf, t.word).size(), 1u);
        // "Aril" and Arial alike are drawn with Liberation Sans.
        for (const std::string& font : fontsOf(pdf))
            EXPECT_EQ(font.rfind("LiberationSans", 0), 0u) << font;
        // Without this check, a PDF that embeds no fonts would pass the font loop above without
        // testing anything.
        EXPECT_FALSE(fontsOf(pdf).empty());
    }
}

}  // namespace

}  // namespace report_pdf_test
