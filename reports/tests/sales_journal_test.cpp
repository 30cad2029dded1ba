// The Sales Journal on the recording printer over the documents test kit (customers B1 "BAY
// TOW" and C2 "COAST MARINA STORAGE"; the kit's own orders carry no date).
#include "reports/sales_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "reports/report_job.h"
#include "support/document_kit.h"
#include "support/recorded_pages.h"
#include "support/report_orders.h"
#include "xb_dataset.h"

namespace sales_journal_test {

namespace {

// Sets ORDER, CUSTOMER, DATE and HOLD "SL" first and appends the extra values after them. Order
// 2002 passes HOLD "LL" and the journal prints LL, so a key repeated in more wins over the base
// value.
void addOrder(DocumentKit& kit, int order, const std::string& customer, const std::string& date,
              const RowValues& more = {}) {
    RowValues values = {
        {"ORDER", std::to_string(order)}, {"CUSTOMER", customer}, {"DATE", date}, {"HOLD", "SL"}};
    values.insert(values.end(), more.begin(), more.end());
    kit.addRow("tbOrders", values);
}

// The order numbers the journal listed, in their order.
std::vector<std::string> listedOrders(const RecordingBackend& recorder) {
    // Keeps only unbolded text in the Aril face at x 0.5 that is made entirely of digits. Customer
    // names and "Customer Total:" lines start at the same x, but they contain other characters and
    // are skipped.
    std::vector<std::string> orders;
    for (const RecordedPage& page : recordedPages(recorder))
        for (const RecordedText& t : page)
            if (t.x == 0.5 && t.font.name == "Aril" && !t.font.bold && !t.text.empty() &&
                t.text.find_first_not_of("0123456789") == std::string::npos)
                orders.push_back(t.text);
    return orders;
}

// Joins a position and a text into one string, so whole rows can be compared with a single
// EXPECT_EQ. For example, at(0.5, 1.48, "2001") gives "0.50 1.48 2001".
std::string at(double x, double y, const std::string& text) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f %.2f ", x, y);
    return buf + text;
}

// The dates sit on both sides of three month ends: a leap February (2024), a non-leap February
// (2023), and a December that ends the year.
TEST(SalesJournal, TheMonthRunsFromItsFirstDayToItsLast) {
    DocumentKit kit;
    const std::pair<int, const char*> dated[] = {
        {3001, "01/31/2024"}, {3002, "02/01/2024"}, {3003, "02/29/2024"}, {3004, "03/01/2024"},
        {3005, "02/28/2023"}, {3006, "03/01/2023"}, {3007, "11/30/2025"}, {3008, "12/01/2025"},
        {3009, "12/31/2025"}, {3010, "01/01/2026"}};
    for (const auto& [order, date] : dated) addOrder(kit, order, "B1", date);

    struct Case {
        int month, year;
        const char* last;
        std::vector<std::string> listed;
    };
    // For February 2024 the journal lists only 3002 (02/01) and 3003 (02/29); 3001 on 01/31 and
    // 3004 on 03/01 fall just outside that month.
    const Case cases[] = {
        {2, 2024, "02/29/2024", {"3002", "3003"}},
        {2, 2023, "02/28/2023", {"3005"}},
        {12, 2025, "12/31/2025", {"3008", "3009"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.last);
        EXPECT_EQ(InVal(salesJournalMonth(t.month, t.year).last), t.last);
        // The kit is shared by all cases, so the recorder is cleared to let each listing show only
        // the current run.
        kit.recorder().clear();
        DocumentContext c = kit.context();
        CountingProgress progress;
        PrintSalesJournal(c, progress, t.month, t.year);
        EXPECT_EQ(listedOrders(kit.recorder()), t.listed);
        // Progress counts one step per listed order and must finish at its total.
        EXPECT_EQ(progress.total, static_cast<int>(t.listed.size()));
        EXPECT_EQ(progress.done, progress.total);
    }
}

TEST(SalesJournal, PrintsCustomerBlocksWithTheirTotalsAndTheMonthsSums) {
    DocumentKit kit;
    addOrder(kit, 2001, "B1", "02/01/2024",
             {{"LIEN", "02/10/2024"},
              {"YEAR", "2015"},
              {"MAKE", " HONDA "},
              {"MODEL", "CIVIC"},
              {"LIC", "7ABC123"},
              {"VIN", " 1HGCM82633A123456 "}});
    addOrder(kit, 2002, "B1", "02/02/2024",
             {{"HOLD", "LL"},
              {"YEAR", "2009"},
              {"MAKE", "FORD"},
              {"MODEL", "F150"},
              {"LIC", "8XYZ999"},
              {"VIN", "ABC"}});
    // Order 2003 has no LIEN, MODEL or LIC. Its row therefore leaves the lien column empty and
    // prints "98 BAYLINER   567890" with blanks where those values would be.
    addOrder(kit, 2003, "C2", "02/29/2024",
             {{"HOLD", "VB"}, {"YEAR", "1998"}, {"MAKE", "BAYLINER"}, {"VIN", "CF1234567890"}});
    // 2001: a deleted line first, then two of invoice 502; 2003: one of invoice 503.
    const int deleted = kit.addRow("tbDetail", {{"LIEN_NO", "2001"}, {"INVNO", "501"}});
    kit.addRow("tbDetail", {{"LIEN_NO", "2001"}, {"INVNO", "502"}});
    kit.addRow("tbDetail", {{"LIEN_NO", "2001"}, {"INVNO", "502"}});
    kit.addRow("tbDetail", {{"LIEN_NO", "2003"}, {"INVNO", "503"}});
    TXbDataSet& detail = kit.data->tbDetail;
    // Deleting the first detail line of 2001 means only the two lines of invoice 502 are counted.
    // Order 2001 shows 2 in both count columns, next to its two KSR rows.
    detail.SetRecNo(deleted);
    detail.Delete();
    for (int i = 0; i < 2; ++i) kit.addRow("tbKSRs", {{"ORDER", "2001"}, {"CONTROL", "K2001"}});
    kit.addRow("tbKSRs", {{"ORDER", "2003"}, {"CONTROL", "K2003"}});
    // An invoice load leaves the lines filtered on one invoice.
    detail.SetIndexName("INUM");
    detail.SetFilter("INVNO = 503");
    detail.SetFiltered(true);

    DocumentContext c = kit.context();
    CountingProgress progress;
    PrintSalesJournal(c, progress, 2, 2024);

    EXPECT_EQ(recordedOps(kit.recorder(), PrintOp::Kind::Begin),
              std::vector<std::string>{"begin \"Sale Journal\" portrait simplex copies 1"});
    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> body;
    for (const RecordedText& t : pages[0])
        if (t.font.name == "Aril" && t.font.size == 8 && !t.font.bold && !t.text.empty())
            body.push_back(at(t.x, t.y, t.text));
    EXPECT_EQ(body, (std::vector<std::string>{
                        at(0.5, 1.24, "BAY TOW"),
                        at(0.5, 1.48, "2001"),
                        at(1.0, 1.48, "502"),
                        at(1.5, 1.48, "02/01/2024"),
                        at(2.5, 1.48, "02/10/2024"),
                        at(3.5, 1.48, "SL"),
                        at(4.0, 1.48, "2"),
                        at(4.5, 1.48, "2"),
                        at(5.0, 1.48, "15 HONDA CIVIC 7ABC123 123456"),
                        at(0.5, 1.60, "2002"),
                        at(1.5, 1.60, "02/02/2024"),
                        at(3.5, 1.60, "LL"),
                        at(4.0, 1.60, "0"),
                        at(4.5, 1.60, "0"),
                        at(5.0, 1.60, "09 FORD F150 8XYZ999 ABC"),
                        at(0.5, 1.96, "Customer Total: 2"),
                        at(0.5, 2.20, "COAST MARINA STORAGE"),
                        at(0.5, 2.44, "2003"),
                        at(1.0, 2.44, "503"),
                        at(1.5, 2.44, "02/29/2024"),
                        at(3.5, 2.44, "VB"),
                        at(4.0, 2.44, "1"),
                        at(4.5, 2.44, "1"),
                        at(5.0, 2.44, "98 BAYLINER   567890"),
                        at(0.5, 2.80, "Customer Total: 1"),
                        at(0.5, 3.04, "Totals for the Month: 3"),
                        at(4.0, 3.04, "3"),
                        at(4.5, 3.04, "3"),
                    }));
    EXPECT_TRUE(hasTextAt(pages[0], "Telvora Sales Journal", 3.25, 0.5));
    const auto pageLabel = std::find_if(pages[0].begin(), pages[0].end(),
                                        [](const RecordedText& t) { return t.text == "Page 1"; });
    ASSERT_NE(pageLabel, pages[0].end());
    EXPECT_EQ(pageLabel->font, (PrintFont{"MS Sans Serif", 8}));
    EXPECT_TRUE(hasTextAt(pages[0], "Page 1", 7.25, 0.5));

    // The orders table is unfiltered again but keeps the month's filter text and the JB index. The
    // kit's current order is left on the last order printed, 2003.
    TXbDataSet& orders = kit.data->tbOrders;
    EXPECT_FALSE(orders.Filtered());
    EXPECT_EQ(orders.Filter(), salesJournalMonth(2, 2024).filter);
    EXPECT_EQ(orders.IndexName(), "JB");
    EXPECT_EQ(kit.order.Order, 2003);
    EXPECT_FALSE(detail.Filtered());
    EXPECT_EQ(detail.IndexName(), "INUM");
    EXPECT_FALSE(progress.busy);
}

// Seventy-five orders for one customer are more than a single page holds.
TEST(SalesJournal, AFullPageContinuesOnTheNext) {
    DocumentKit kit;
    for (int i = 0; i < 75; ++i) addOrder(kit, 4000 + i, "C2", "03/15/2024");
    DocumentContext c = kit.context();
    CountingProgress progress;
    PrintSalesJournal(c, progress, 3, 2024);

    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 2u);
    // The first line at y 1.48, one every 0.12 in up to y 9.75.
    int first = 0, second = 0;
    // Counts the unbolded texts at x 4.5, which gives one per order line plus any month sum. Page
    // 1 holds 69 lines, since 1.48 + 68 × 0.12 = 9.64, and one more line at 9.76 would pass 9.75.
    for (const RecordedText& t : pages[0]) first += t.x == 4.5 && !t.font.bold;
    for (const RecordedText& t : pages[1]) second += t.x == 4.5 && !t.font.bold;
    EXPECT_EQ(first, 69);
    // The other 75 − 69 = 6 lines go on page 2, along with the month's sum.
    EXPECT_EQ(second, 6 + 1);  // and the month's sum
    EXPECT_TRUE(hasTextAt(pages[0], "Continued Next Page", 3.25, 10.75));
    EXPECT_FALSE(hasTextAt(pages[1], "Continued Next Page", 3.25, 10.75));
    EXPECT_TRUE(hasTextAt(pages[1], "Page 2", 7.25, 0.5));
    EXPECT_TRUE(hasTextAt(pages[1], "Customer Total: 75", 0.5, 1.0 + 6 * 0.12 + 0.24));
}

// January 2024 has no orders. The journal shows the no-records message, starts no print job, and
// leaves the orders table unfiltered on JB.
TEST(SalesJournal, AnEmptyMonthOrAFailedJobLeavesTheOrdersAsTheyWere) {
    {
        DocumentKit kit;
        addOrder(kit, 2001, "B1", "02/01/2024");
        kit.dialogs.expectMessage(ui::MessageKind::Information, kNoRecordsToPrint);
        DocumentContext c = kit.context();
        CountingProgress progress;
        PrintSalesJournal(c, progress, 1, 2024);
        EXPECT_TRUE(kit.recorder().ops().empty());
        EXPECT_FALSE(kit.data->tbOrders.Filtered());
        EXPECT_EQ(kit.data->tbOrders.IndexName(), "JB");
        EXPECT_GE(progress.ends, 1);
    }
    {
        // A printer that fails to start makes PrintSalesJournal throw. Even then the printer is
        // not left printing, the orders table is restored, and progress is no longer busy.
        DocumentKit kit({.duplexPrinter = true, .printerFailsToStart = true});
        addOrder(kit, 2001, "B1", "02/01/2024");
        DocumentContext c = kit.context();
        CountingProgress progress;
        EXPECT_ANY_THROW(PrintSalesJournal(c, progress, 2, 2024));
        EXPECT_FALSE(kit.printer->Printing());
        EXPECT_FALSE(kit.data->tbOrders.Filtered());
        EXPECT_EQ(kit.data->tbOrders.IndexName(), "JB");
        EXPECT_FALSE(progress.busy);
    }
}

}  // namespace

}  // namespace sales_journal_test
