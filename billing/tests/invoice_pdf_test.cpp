// Invoices printed to PDF and read back with poppler's tools.
#include <gtest/gtest.h>

#include <algorithm>

#include "billing/invoice_pages.h"
#include "billing/invoice_run.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "platform/print/pdf_backend.h"
#include "platform/print/print_font.h"
#include "support/billing_kit.h"
#include "support/pdf_reading.h"
#include "support/placed_texts.h"
#include "xb_dataset.h"

namespace invoice_pdf_test {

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
                       {"ADV", 7.0, 3.8},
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

// Every text column of the customer, the company and the orders as wide as it holds, in the
// widest letters, every amount of the lines at its widest, and as long a message as the run accepts
// (one line, or many short ones): on both layouts every text stays on the sheet and out of the
// others' way, and the message prints whole.
TEST(InvoicePdfTest, WidestValuesAndTheLongestMessageStayInsideTheirRoom) {
    const std::vector<std::vector<std::string>> messages = {
        {widest(60)},
        {"PLEASE PAY WITHIN THIRTY DAYS OF THE INVOICE DATE. THANK YOU!"},
        std::vector<std::string>(20, "W")};
    for (bool portrait : {false, true})
        for (const auto& message : messages) {
            SCOPED_TRACE(std::string(portrait ? "portrait " : "landscape ") + message.front());
            BillingKit kit;
            kit.company.PortraitInvoice = portrait;
            TMyDataModule& dm = *kit.data;
            ASSERT_TRUE(dm.tbCustomers.Locate("CUSCODE", Variant("VAR1"), 0));
            widen(dm.tbCustomers, {"CUSCODE", "STATE", "REP", "BLOCKSTR"});
            dm.tbCompany.First();
            widen(dm.tbCompany, {"IDBLOCK", "SERIAL", "CST"});
            kit.company.Load();
            kit.company.PortraitInvoice = portrait;
            InvoicePrint invoice;
            invoice.invNo = 4242;
            invoice.customer = InvoiceCustomer::ByCode("VAR1");
            invoice.customer.count = 99999999;
            invoice.message = message;
            for (int order : {1001, 1004}) {
                ASSERT_TRUE(dm.tbOrders.Locate("ORDER", Variant(order), 0));
                widen(dm.tbOrders, {"TYPE", "HOLD", "STATE", "CUSTOMER", "DMV2", "TOWTYPE"});
                TDetailLine line;
                line.Lien_No = order;
                line.Code = "1";
                // Every amount of the line at the widest its column holds.
                const Currency widestMoney = Currency::fromUnits(9999999999900);
                line.Lien_Fee = line.Postage = line.Cert_Fee = line.Add_Ksr = line.Payment =
                    widestMoney;
                invoice.lines.push_back(line);
            }
            DocumentContext docs = kit.context();
            PrintInvoice(docs, invoice, dates::EncodeDate(2026, 4, 1));
            EXPECT_EQ(placementFaults(kit.recorder()), std::vector<std::string>{});
            // "Invoice:" stands on the phone's line and just below the city's, closer than
            // their descenders reach: both end a blank's width before it.
            int toLines = 0;
            for (const PrintOp& op : kit.recorder().ops())
                if (op.kind == PrintOp::Kind::Text && op.x1 == 1.0 &&
                    (op.y1 == 2.33 || op.y1 == 2.47)) {
                    ++toLines;
                    const double end =
                        op.x1 + textWidthInches(op.font, QString::fromStdString(op.text));
                    EXPECT_LE(end + textWidthInches(op.font, " "), 3.4 + 1e-9) << op.text;
                }
            EXPECT_EQ(toLines, 2);
            std::string printed, whole;
            for (const PrintOp& op : kit.recorder().ops())
                if (op.kind == PrintOp::Kind::Text && op.x1 == (portrait ? 5.25 : 7.0) &&
                    op.y1 >= 1.2 && op.y1 < 2.0)
                    printed += op.text;
            for (const std::string& line : message) whole += line;
            printed.erase(std::remove(printed.begin(), printed.end(), ' '), printed.end());
            whole.erase(std::remove(whole.begin(), whole.end(), ' '), whole.end());
            EXPECT_EQ(printed, whole);
        }
}

// Order numbers past five digits, up to the ten the column holds, with ordinary amounts and with
// the widest, on both layouts: each prints whole as one text at the order column, and no text
// runs over another (the customer's reference moves right where the number needs the room).
TEST(InvoicePdfTest, OrderNumbersPrintWholeOnBothLayouts) {
    for (bool portrait : {false, true})
        for (const Currency fee : {Currency::fromInt(45), Currency::fromUnits(9999999999900),
                                   Currency::fromUnits(-999999999900)}) {
            SCOPED_TRACE(std::string(portrait ? "portrait " : "landscape ") + fee.toString(2));
            BillingKit kit;
            kit.company.PortraitInvoice = portrait;
            TMyDataModule& dm = *kit.data;
            InvoicePrint invoice;
            invoice.invNo = 2147483647;
            invoice.customer = InvoiceCustomer::ByCode("VAR1");
            for (int order : {100001, 2147482001, 2147482005}) {
                kit.addOrder(order, "", "VAR1", "04/01/2026");
                ASSERT_TRUE(dm.tbOrders.Locate("ORDER", Variant(order), 0));
                widen(dm.tbOrders,
                      {"ORDER", "TYPE", "HOLD", "STATE", "CUSTOMER", "DMV2", "TOWTYPE"});
                TDetailLine line;
                line.Lien_No = order;
                line.Code = "1";
                line.Lien_Fee = line.Postage = line.Cert_Fee = line.Add_Ksr = line.Payment = fee;
                invoice.lines.push_back(line);
            }
            DocumentContext docs = kit.context();
            PrintInvoice(docs, invoice, dates::EncodeDate(2026, 4, 1));
            EXPECT_EQ(placementFaults(kit.recorder()), std::vector<std::string>{});
            std::vector<std::string> orders;
            for (const PrintOp& op : kit.recorder().ops())
                if (op.kind == PrintOp::Kind::Text && op.x1 == (portrait ? 2.8 : 4.3) &&
                    op.y1 > 4.0)
                    orders.push_back(op.text);
            EXPECT_EQ(orders, (std::vector<std::string>{"100001", "2147482001", "2147482005"}));
        }
}

}  // namespace invoice_pdf_test
