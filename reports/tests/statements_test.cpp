// Statements and the number cells they print amounts in, on the recording printer over the
// documents test kit (customers B1 "BAY TOW" and C2 "COAST MARINA STORAGE").
#include "reports/statements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/company.h"
#include "data/data_module.h"
#include "documents/document_text.h"
#include "documents/print_frame.h"
#include "platform/print/print_font.h"
#include "reports/print_number.h"
#include "reports/report_job.h"
#include "support/document_kit.h"
#include "support/placed_texts.h"
#include "support/recorded_pages.h"
#include "xb_dataset.h"

namespace statements_test {

namespace {

using ui::MessageKind;

int addLedgerRow(DocumentKit& kit, const std::string& code, int invNo, const std::string& amount,
                 const std::string& paid = "", const std::string& reference = "") {
    RowValues v = {{"INVNO", std::to_string(invNo)},
                   {"CUSCODE", code},
                   {"AMOUNT", amount},
                   {"IDATE", "02/01/2024"},
                   {"CUSREFER", reference}};
    if (!paid.empty()) v.push_back({"PDATE", paid});
    return kit.addRow("tbInvoices", v);
}

int jobs(const RecordingBackend& r) {
    return static_cast<int>(recordedOps(r, PrintOp::Kind::Begin).size());
}

TEST(PrintNumber, PrintsOneTextRightAlignedOnTheLastCellShiftedByTheFontSize) {
    struct Case {
        std::string text;
        double size;
        std::string printed;
        double shift;
    };
    const Case cases[] = {
        {"       1,234.56", 10, "1,234.56", 0.01},
        {"(150.00)", 10, "(150.00)", 0.01},
        {"(25.00)", 6, "(25.00)", -0.01},
        {"5.00", 12, "5.00", 0.02},
        {"5.00", 8, "5.00", 0},
        {"12345678901234567", 9, "12345678901234567", 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.text + " " + std::to_string(t.size));
        DocumentKit kit;
        DocumentContext c = kit.context();
        TReportPrinter& printer = c.frame.Printer();
        printer.BeginDoc();
        const PrintFont font{"Arial", t.size};
        PrintNumber(c.frame, t.text, font, 7.0, 5.0);
        printer.SetFont(font);
        const double digit = printer.TextWidth("0"), width = printer.TextWidth(t.printed);
        printer.EndDoc();
        const RecordedPage page = recordedPages(kit.recorder()).at(0);
        ASSERT_EQ(page.size(), 1u);  // one text, never a character over another
        EXPECT_EQ(page[0].text, t.printed);
        EXPECT_EQ(page[0].y, 5.0);
        EXPECT_GT(width, 0);
        EXPECT_NEAR(page[0].x + width, 7.0 + 0.77 + t.shift + digit, 1e-9);
    }
}

TEST(Statements, OneCustomerListsItsOpenRowsOnlyWithTheTotalDue) {
    DocumentKit kit;
    addLedgerRow(kit, "B1", 501, "100.00", "", "RO 7");
    addLedgerRow(kit, "B1", 0, "-25.00", "12/30/1899");
    addLedgerRow(kit, "B1", 502, "80.00", "03/15/2010");  // paid
    const int gone = addLedgerRow(kit, "B1", 503, "999.00");
    addLedgerRow(kit, "B10", 504, "7.00");  // a code that begins like B1's
    addLedgerRow(kit, "C2", 505, "50.00");
    TXbDataSet& ledger = kit.data->tbInvoices;
    ledger.SetRecNo(gone);
    ledger.Delete();
    ledger.SetIndexName("RECPTNO");

    DocumentContext c = kit.context();
    PrintSingleStatement(c, "B1");
    const auto pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 1u);
    const RecordedPage& p = pages[0];
    EXPECT_EQ(plainTextsAt(p, 0.45), (std::vector<std::string>{"501", "0"}));
    EXPECT_TRUE(hasTextAt(p, "RO 7", 2.2, 3.8));
    EXPECT_TRUE(hasTextAt(p, "02/01/2024", 1.0, 3.92));
    EXPECT_EQ(numberAt(p, 7.0, 3.8), "100.00");
    EXPECT_EQ(numberAt(p, 7.0, 3.92), "(25.00)");
    EXPECT_TRUE(hasTextAt(p, "Total Due", 1.0, 4.16));
    EXPECT_EQ(numberAt(p, 7.0, 4.16), "75.00");
    EXPECT_TRUE(hasTextAt(p, "BAY TOW", 1.25, 2.4));
    EXPECT_TRUE(hasTextAt(p, "Alameda, CA, 94501", 1.25, 2.7));
    EXPECT_TRUE(hasTextAt(p, "Harbor Lien Services", 1.25, 1.0));
    EXPECT_TRUE(hasTextAt(p, "Bill Monthly", 4.75, 1.0));
    EXPECT_TRUE(hasTextAt(p, "1", 8.0, 0.25));
    EXPECT_EQ(recordedOps(kit.recorder(), PrintOp::Kind::Line).size(), 7u);
    // The ledger is unfiltered and back on its tag.
    EXPECT_FALSE(ledger.Filtered());
    EXPECT_EQ(ledger.IndexName(), "RECPTNO");
}

TEST(Statements, OneCustomerUnknownOrOwedMoneyOrWithoutOpenRows) {
    DocumentKit kit;
    addLedgerRow(kit, "ZZ9", 601, "10.00");
    addLedgerRow(kit, "C2", 0, "-40.00");
    addLedgerRow(kit, "B1", 602, "10.00", "03/15/2010");
    kit.data->tbCustomers.Locate("CUSCODE", Variant("B1"), 0);  // another customer is current

    DocumentContext c = kit.context();
    PrintSingleStatement(c, "ZZ9");
    auto pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(hasTextAt(pages[0], "ZZ9: Code Not Found", 1.25, 2.4));
    EXPECT_TRUE(linesOf(pages[0], "BAY TOW", 1.25).empty());

    kit.recorder().clear();
    PrintSingleStatement(c, "C2");
    pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(linesOf(pages[0], "Total Due", 1.0), std::vector<double>{4.04});
    EXPECT_EQ(numberAt(pages[0], 7.0, 4.04), "(40.00)");
    // The customer the Customers tab shows stays under the cursor.
    EXPECT_EQ(kit.data->tbCustomers.FieldByName("CUSCODE").AsString(), "B1");

    kit.recorder().clear();
    kit.dialogs.expectMessage(MessageKind::Information, kNoRecordsToPrint);
    PrintSingleStatement(c, "B1");
    EXPECT_EQ(jobs(kit.recorder()), 0);
    EXPECT_EQ(kit.data->tbInvoices.IndexName(), "INVNO");
}

TEST(Statements, AllCustomersBreakPagesAndEndOnlyWhatIsOwed) {
    DocumentKit kit;
    for (int i = 0; i < 60; ++i) addLedgerRow(kit, "B1", 700 + i, "10.00");
    addLedgerRow(kit, "C2", 0, "-40.00");
    addLedgerRow(kit, "D3", 800, "5.00");
    addLedgerRow(kit, "D3", 0, "-5.00");
    addLedgerRow(kit, "E4", 801, "12.50", "", "LAST");

    DocumentContext c = kit.context();
    PrintStatement(c, {"Thank you", "Please remit", "by the 15th"});
    EXPECT_EQ(jobs(kit.recorder()), 1);
    const auto pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 5u);  // B1 twice, C2, D3, E4

    // B1: 54 rows up to y 10.16, then a page 2 with the same customer and the other 6.
    EXPECT_TRUE(hasTextAt(pages[0], "BAY TOW", 1.25, 2.4));
    EXPECT_TRUE(hasTextAt(pages[0], "1", 8.0, 0.25));
    EXPECT_EQ(plainTextsAt(pages[0], 0.45).size(), 54u);
    EXPECT_EQ(numberAt(pages[0], 7.0, 3.8 + 53 * 0.12), "10.00");
    EXPECT_TRUE(hasTextAt(pages[1], "BAY TOW", 1.25, 2.4));
    EXPECT_TRUE(hasTextAt(pages[1], "2", 8.0, 0.25));
    EXPECT_EQ(plainTextsAt(pages[1], 0.45).size(), 6u + 0u);
    const double totalY = 3.8 + 6 * 0.12 + 0.12;
    EXPECT_EQ(linesOf(pages[1], "Total Due", 1.0).size(), 1u);
    EXPECT_EQ(numberAt(pages[1], 7.0, totalY), "600.00");
    EXPECT_EQ(linesOf(pages[1], "Please remit", 1.5), std::vector<double>{10.17});
    EXPECT_EQ(linesOf(pages[1], "by the 15th", 1.5), std::vector<double>{10.29});

    // C2 owes nothing (a payment) and D3 nets to 0: no Total Due, no message; pages from 1.
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(linesOf(pages[i], "Total Due", 1.0).empty());
        EXPECT_TRUE(linesOf(pages[i], "Thank you", 1.5).empty());
        EXPECT_TRUE(hasTextAt(pages[i], "1", 8.0, 0.25));
    }
    EXPECT_TRUE(hasTextAt(pages[3], "D3: Code Not Found", 1.25, 2.4));
    // The last customer is ended too.
    EXPECT_EQ(linesOf(pages[4], "Total Due", 1.0).size(), 1u);
    EXPECT_EQ(linesOf(pages[4], "Thank you", 1.5), std::vector<double>{10.05});
    EXPECT_FALSE(kit.data->tbInvoices.Filtered());
}

// However far the rows reach down the page, the message prints whole below "Total Due" (on
// the next page when it no longer fits) and inside the sheet.
TEST(Statements, TheMessageNeverSharesALineWithTheTotal) {
    const std::string wide(60, 'W');
    std::vector<std::string> twelveLines;
    for (int i = 1; i <= 12; ++i) twelveLines.push_back("Line " + std::to_string(i) + ".");
    const struct {
        int rows;
        std::vector<std::string> message;
        size_t pages;
    } cases[] = {
        {50, {"Thank you", "Please remit", "by the 15th", "Net 30"}, 1},
        {54, {"Thank you", "Please remit", "by the 15th", "Net 30"}, 2},
        {54, {"Thank you"}, 1},
        {10, {wide}, 1},
        // Longer than the foot holds: it goes on on the next page, under the header.
        {10, twelveLines, 2},
        {54, twelveLines, 2},
        // A line end after the last line adds no page.
        {54, {"Thank you", ""}, 1},
        {10, {"1", "2", "3", "4", "5", "6", "", ""}, 1},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::to_string(t.rows) + " rows, " + t.message.front());
        DocumentKit kit;
        for (int i = 0; i < t.rows; ++i) addLedgerRow(kit, "B1", 700 + i, "10.00");
        DocumentContext c = kit.context();
        PrintStatement(c, t.message);
        const auto pages = recordedPages(kit.recorder());
        ASSERT_EQ(pages.size(), t.pages);
        const std::vector<double> total = linesOf(pages[0], "Total Due", 1.0);
        ASSERT_EQ(total.size(), 1u);
        std::string printed;
        for (size_t p = 0; p < pages.size(); ++p)
            for (const RecordedText& r : pages[p]) {
                if (r.x != 1.5 || r.y < 3.8) continue;
                printed += r.text;
                if (p == 0) {
                    EXPECT_GT(r.y, total[0] + 0.1) << r.text;
                }
                EXPECT_LE(r.y + 0.05, 10.75) << r.text;
                EXPECT_LE(r.x + textWidthInches(r.font, QString::fromStdString(r.text)), 8.25)
                    << r.text;
            }
        std::string whole;
        for (const std::string& line : t.message) whole += line;
        EXPECT_EQ(printed, whole);
    }
}

// Every text column of the company and the customer as wide as it holds (and a company name of
// ordinary letters that reaches past "Terms:"), the widest amounts, invoice number and
// reference, and a long message: every text ends a blank's width before the next, on the sheet.
TEST(Statements, TheWidestValuesKeepToTheirRoom) {
    for (const bool widestName : {true, false}) {
        SCOPED_TRACE(widestName ? "widest letters" : "a 38-character name");
        DocumentKit kit;
        TMyDataModule& dm = *kit.data;
        dm.tbCompany.First();
        widen(dm.tbCompany, {"IDBLOCK", "SERIAL", "CST"});
        kit.company.Load();
        if (!widestName) kit.company.CName = "WESTERN MOUNTAIN TOWING AND RECOVERY I";
        ASSERT_TRUE(dm.tbCustomers.Locate("CUSCODE", Variant("B1"), 0));
        widen(dm.tbCustomers, {"CUSCODE", "STATE", "REP", "BLOCKSTR"});
        addLedgerRow(kit, "B1", 2147483647, "999999999.99", "", widest(20));
        addLedgerRow(kit, "B1", 2147483646, "-99999999.99", "", widest(20));
        const std::vector<std::string> message(12, widest(60));

        DocumentContext c = kit.context();
        PrintStatement(c, message);
        EXPECT_EQ(placementFaults(kit.recorder()), std::vector<std::string>{});
        const auto pages = recordedPages(kit.recorder());
        // The widest amounts begin left of their cells: from the column's rule on.
        constexpr double kAmountColumn = 6.75;
        EXPECT_EQ(numberAt(pages.at(0), kAmountColumn, 3.8), "999,999,999.99");
        EXPECT_EQ(numberAt(pages.at(0), kAmountColumn, 3.92), "(99,999,999.99)");
        EXPECT_EQ(numberAt(pages.at(0), kAmountColumn, 4.16), "900,000,000.00");
        // The invoice numbers whole, the company name cut before "Terms:".
        EXPECT_EQ(plainTextsAt(pages[0], 0.45),
                  (std::vector<std::string>{"2147483647", "2147483646"}));
        std::string printed;
        for (const RecordedText& r : pages[0])
            if (r.x == 1.25 && r.y == 1.0) printed = r.text;
        EXPECT_FALSE(printed.empty());
        EXPECT_LT(printed.size(), trimmedText(kit.company.CName).size());
        EXPECT_EQ(kit.company.CName.rfind(printed, 0), 0u);
        EXPECT_TRUE(hasTextAt(pages[0], "Terms:", 4.25, 1.0));
        EXPECT_TRUE(hasTextAt(pages[0], "Page:", 7.6, 0.25));
        // The whole message, every line above the sheet's margin.
        std::string lines, whole;
        for (const auto& page : pages)
            for (const RecordedText& r : page)
                if (r.x == 1.5 && r.y >= 3.8) {
                    lines += r.text;
                    EXPECT_LE(r.y + 0.05, 10.75) << r.text;
                }
        for (const std::string& line : message) whole += line;
        EXPECT_EQ(lines, whole);
    }
}

TEST(Statements, AnEmptyLedgerPrintsNothing) {
    DocumentKit kit;
    addLedgerRow(kit, "B1", 1, "5.00", "01/02/2020");
    DocumentContext c = kit.context();
    kit.dialogs.expectMessage(MessageKind::Information, kNoRecordsToPrint);
    PrintStatement(c, {});
    EXPECT_EQ(jobs(kit.recorder()), 0);
}

}  // namespace

// A total past the column's fifteen cells prints every digit, inside the column and the sheet.
TEST(Statements, ATotalWiderThanItsColumnKeepsEveryDigit) {
    const struct {
        int rows;
        const char* amount;
        const char* total;
    } cases[] = {
        {1, "999999999.99", "999,999,999.99"},      {2, "999999999.99", "1,999,999,999.98"},
        {54, "999999999.99", "53,999,999,999.46"},  {2, "-99999999.99", "(199,999,999.98)"},
        {11, "-99999999.99", "(1,099,999,999.89)"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.amount) + " x " + std::to_string(t.rows));
        DocumentKit kit;
        for (int i = 0; i < t.rows; ++i) addLedgerRow(kit, "B1", 700 + i, t.amount);
        DocumentContext c = kit.context();
        PrintSingleStatement(c, "B1");
        EXPECT_EQ(placementFaults(kit.recorder()), std::vector<std::string>{});
        const auto pages = recordedPages(kit.recorder());
        const RecordedPage& last = pages.back();
        const std::vector<double> total = linesOf(last, "Total Due", 1.0);
        ASSERT_EQ(total.size(), 1u);
        constexpr double kAmountColumn = 6.75;
        EXPECT_EQ(numberAt(last, kAmountColumn, total[0]), t.total);
        for (const RecordedText& r : last)
            if (r.text == t.total) {
                EXPECT_GE(r.x, kAmountColumn);
                EXPECT_LE(r.x + textWidthInches(r.font, QString::fromStdString(r.text)), 8.25);
            }
    }
}

}  // namespace statements_test
