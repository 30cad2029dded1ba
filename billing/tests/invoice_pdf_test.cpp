// Invoices printed to PDF and read back with poppler's tools.
#include <gtest/gtest.h>

#include "billing/invoice_pages.h"
#include "billing/invoice_run.h"
#include "data/invoices.h"
#include "platform/print/pdf_backend.h"
#include "support/billing_kit.h"
#include "support/pdf_reading.h"

namespace {

constexpr double kPt = 72;  // points to the inch
constexpr double kNear = 0.03 * kPt;

struct Place {
    const char* word;
    double x, y;  // the left end of the baseline, inches
};

// One invoice of 25 lines in the layout asked for, printed to `pdf`.
void printInvoice(BillingKit& kit, bool portrait, const std::string& pdf) {
    kit.company.PortraitInvoice = portrait;
    kit.company.CName = "TELVORA LIEN SERVICE";
    InvoicePrint invoice;
    invoice.invNo = 4242;
    invoice.customer = InvoiceCustomer::ByCode("VAR1");
    invoice.message = {"Thank", "you"};
    for (int i = 0; i < 25; ++i) {
        TDetailLine line;
        line.Lien_No = 6000 + i;
        line.Code = "1";
        line.Lien_Fee = Currency::fromInt(60);
        line.Payment = Currency::fromInt(5);
        invoice.lines.push_back(line);
    }
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    DocumentContext docs = kit.context(printer);
    PrintInvoice(docs, invoice, dates::EncodeDate(2026, 4, 1));
}

void expectPlaces(const std::string& pdf, const std::vector<Place>& places) {
    for (const Place& p : places) {
        const std::vector<Word> words = wordsOf(pdf, p.word);
        ASSERT_FALSE(words.empty()) << p.word;
        const Word& w = words.front();
        EXPECT_NEAR(w.xMin, p.x * kPt, kNear) << p.word;
        // The baseline lies inside the word's box, near its bottom.
        EXPECT_GT(p.y * kPt, w.yMin) << p.word;
        EXPECT_LT(p.y * kPt, w.yMax + kNear) << p.word;
    }
}

void expectEveryWordInside(const std::string& pdf, double width, double height) {
    for (const Word& w : allWords(pdf)) {
        EXPECT_GE(w.xMin, 0) << w.text;
        EXPECT_GE(w.yMin, 0) << w.text;
        EXPECT_LE(w.xMax, width * kPt) << w.text;
        EXPECT_LE(w.yMax, height * kPt) << w.text;
    }
}

}  // namespace

TEST(InvoicePdfTest, LandscapeInvoiceTextsStandAtTheirPlacesInsideThePage) {
    BillingKit kit;
    const std::string pdf = kit.ws.tempFolder() + "landscape.pdf";
    printInvoice(kit, false, pdf);
    EXPECT_EQ(pageSizes(pdf), (std::vector<std::string>{"792 x 612", "792 x 612", "792 x 612"}));
    expectPlaces(pdf, {{"Invoice:", 3.4, 2.45},
                       {"4242", 4.25, 2.45},
                       {"TOTAL", 9.0, 7.65},
                       {"BALANCE", 9.9, 3.8},
                       {"Thank", 7.0, 1.25},
                       {"6000", 4.3, 4.2},
                       {"Continued", 4.75, 7.35},
                       {"[6]", 9.0, 7.8},
                       {"[A]", 7.0, 7.92}});
    expectEveryWordInside(pdf, 11, 8.5);
}

TEST(InvoicePdfTest, PortraitInvoiceTextsStandAtTheirPlacesInsideThePage) {
    BillingKit kit;
    const std::string pdf = kit.ws.tempFolder() + "portrait.pdf";
    printInvoice(kit, true, pdf);
    EXPECT_EQ(pageSizes(pdf), (std::vector<std::string>{"612 x 792", "612 x 792"}));
    expectPlaces(pdf, {{"Invoice:", 3.4, 2.45},
                       {"Rep:", 7.2, 3.1},
                       {"FEE", 7.75, 3.8},
                       {"Thank", 5.25, 1.25},
                       {"6024", 2.8, 4.2 + 0.15 * 24},
                       {"Total:", 5.8, 9.35},
                       {"[6]", 1.75, 9.92},
                       {"CUSTOMER", 1.0, 2.05}});
    expectEveryWordInside(pdf, 8.5, 11);
}

// Each invoice is a job of its own; printed to one file, the run keeps every one of them.
TEST(InvoicePdfTest, ARunPrintedToOneFileKeepsEveryInvoice) {
    BillingKit kit;
    kit.company.PortraitInvoice = true;
    kit.addLine(5001, "VAR1", 0, {{"LIEN_FEE", "45.00"}});
    kit.addLine(5002, "FLAT2", 0, {{"LIEN_FEE", "60.00"}});
    const std::string pdf = kit.ws.tempFolder() + "run.pdf";
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    DocumentContext docs = kit.context(printer);
    BillingContext run(docs);
    run.today = [] { return dates::EncodeDate(2026, 4, 1); };
    PrintInvoices(run, 1, {});
    // Two invoices of one page, each with its address page.
    EXPECT_EQ(pageSizes(pdf).size(), 4u);
}
