// The Long Lien Listing, the Sales Report and the Unprocessed Lien Reports on the recording
// printer over the documents test kit (customers B1 "BAY TOW" and C2 "COAST MARINA STORAGE";
// the kit's own orders are set aside as cancelled).
#include "reports/lien_reports.h"

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/order.h"
#include "support/document_kit.h"
#include "support/recorded_pages.h"
#include "support/report_orders.h"
#include "xb_dataset.h"

namespace lien_reports_test {

namespace {

// The texts of a page at `x` from `fromY` down to `toY`, top to bottom.
std::vector<std::string> textsAt(const RecordedPage& page, double x, double fromY, double toY) {
    // Matches within 0.0005 inch on x and on both ends of the y range, so positions that come out
    // of layout arithmetic such as 1.15 + 0.1 * 82 still compare equal; both ends of the range
    // count as inside.
    std::vector<std::string> texts;
    for (const RecordedText& t : page)
        if (std::abs(t.x - x) < 0.0005 && t.y > fromY - 0.0005 && t.y < toY + 0.0005)
            texts.push_back(t.text);
    return texts;
}

// The boxes of each page, as the recorder writes them.
std::vector<std::vector<std::string>> boxesByPage(const RecordingBackend& recorder) {
    // Each Begin or NewPage opens a new list, and every Box goes into the list opened last, so the
    // recording has to start with Begin for back() to have a page to use.
    std::vector<std::vector<std::string>> pages;
    for (const PrintOp& op : recorder.ops()) {
        if (op.kind == PrintOp::Kind::Begin || op.kind == PrintOp::Kind::NewPage)
            pages.emplace_back();
        else if (op.kind == PrintOp::Kind::Box)
            pages.back().push_back(op.toString());
    }
    return pages;
}

// Counts over the whole job, not per page; each matching op adds the bool as 1.
int countOps(const RecordingBackend& recorder, PrintOp::Kind kind) {
    int n = 0;
    for (const PrintOp& op : recorder.ops()) n += op.kind == kind;
    return n;
}

// D4's 16 orders alternate LB (even i) and LL (odd i), and all 16 are expected on its page, so
// both codes count as long liens. B1's 17 LL orders run over onto a second page, and the RL and SL
// orders must not appear.
TEST(LongLienListing, GivesEachCustomerPagesOf16LongLiensUnderItsOwnHeading) {
    DocumentKit kit;
    setAsideKitOrders(kit);
    // The city has trailing blanks; the expected "Davis 95616" below shows the city is trimmed
    // before it is joined to the zip.
    kit.addRow("tbCustomers", {{"CUSCODE", "D4"},
                               {"CNAME", "ANCHOR YARD"},
                               {"ADDRESS", "5 Keel Way"},
                               {"CITY", "Davis  "},
                               {"ZIP", "95616"},
                               {"PHONE1", "916-555-0102"},
                               {"PHONE2", "916-555-0199"}});
    for (int i = 0; i < 16; ++i)
        addReportOrder(kit, 6000 + i, "D4", i % 2 ? "LL" : "LB",
                       {{"LIC", "L" + std::to_string(i)},
                        {"DATEIN", "01/02/2024"},
                        {"AGENCY", "SJPD"},
                        {"LIEN", "01/05/2020"}});
    // Orders 6100 to 6116: the first 16 fill B1's first page and 6116 is alone on its second.
    for (int i = 0; i < 17; ++i) addReportOrder(kit, 6100 + i, "B1", "LL");
    // Neither of these two orders may be listed: the three page counts and the row counts leave no
    // room for them.
    addReportOrder(kit, 6200, "B1", "RL");
    addReportOrder(kit, 6201, "D4", "SL");
    // A landscape job just before, over a form image that is not itself landscape.
    kit.printer->SetOrientation(TOrientation::Landscape);
    // The first form image is checked to be portrait, so the job has to come out portrait even
    // though the printer was left landscape.
    kit.data->tbDMVForms.First();
    ASSERT_FALSE(kit.data->tbDMVForms.FieldByName("LANDSCAPE").AsBoolean());

    DocumentContext c = kit.context();
    PrintLienHolderReport(c, dates::EncodeDate(2024, 3, 15));

    EXPECT_EQ(recordedOps(kit.recorder(), PrintOp::Kind::Begin),
              std::vector<std::string>{"begin \"Lienholder Report\" portrait simplex copies 1"});
    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 3u);  // B1: 16 and 1 rows; D4: 16
    const struct {
        const char* code;
        const char* name;
        std::size_t rows;
    } expected[] = {{"B1", "BAY TOW", 16}, {"B1", "BAY TOW", 1}, {"D4", "ANCHOR YARD", 16}};
    const std::vector<std::vector<std::string>> boxes = boxesByPage(kit.recorder());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const RecordedPage& p = pages[i];
        EXPECT_TRUE(hasTextAt(p, expected[i].code, 2.0, 2.4));
        EXPECT_TRUE(hasTextAt(p, expected[i].name, 4.75, 2.25));
        EXPECT_TRUE(hasTextAt(p, "03/15/2024", 2.0, 2.25));
        EXPECT_TRUE(hasTextAt(p, "Harbor Lien Services", 3.25, 1.32));
        EXPECT_TRUE(hasTextAt(p, "Are These Vehicles Still in Your Possession?", 2.24, 9.75));
        // Rows are counted by the order numbers in the x 0.87 column, from the first row at y 3.9
        // down to 7.65.
        EXPECT_EQ(textsAt(p, 0.87, 3.9, 7.65).size(), expected[i].rows);
        // The form's two boxes where the layout puts them, never turned.
        EXPECT_EQ(boxes[i], (std::vector<std::string>{"box 3.000 1.000 5.500 1.500 pen 2 solid",
                                                      "box 0.750 3.500 7.750 7.750 pen 1 solid"}));
    }
    // Three pages of 16 + 6 = 22 lines each, 66 lines in all.
    EXPECT_EQ(countOps(kit.recorder(), PrintOp::Kind::Line), 3 * (16 + 6));
    EXPECT_TRUE(hasTextAt(pages[2], "Davis 95616", 4.75, 2.55));
    // The two phone numbers are joined with " - ".
    EXPECT_TRUE(hasTextAt(pages[2], "916-555-0102 - 916-555-0199", 2.0, 2.65));
    const std::vector<std::pair<double, std::string>> row = {
        {0.87, "6000"}, {1.62, "L0"}, {4.87, "01/02/2024"}, {5.62, "SJPD"}};
    // The first D4 order, 6000 with licence L0, fills the top row at y 3.9.
    for (const auto& [x, text] : row) EXPECT_TRUE(hasTextAt(pages[2], text, x, 3.9)) << text;
    EXPECT_TRUE(hasTextAt(pages[1], "6116", 0.87, 3.9));
    // The company footer is checked only on the first page, at x 0.75 and y 10.35.
    EXPECT_TRUE(hasTextAt(pages[0],
                          "Harbor Lien Services, 12 Dock Street, Oakland, CA 94607 "
                          "Phone: 510-555-0100 Fax: ",
                          0.75, 10.35));

    // tbInvOrders is as billing left it: closed.
    EXPECT_FALSE(kit.data->tbInvOrders.Active());
    // The filter must also be off, not only the table closed, so the next user of tbInvOrders sees
    // every row.
    EXPECT_FALSE(kit.data->tbInvOrders.Filtered());
}

// With the kit's orders set aside, only a short lien is left: no long liens at all.
TEST(LongLienListing, WithoutLongLiensOpensNoJobAndSaysSo) {
    DocumentKit kit;
    setAsideKitOrders(kit);
    addReportOrder(kit, 6300, "B1", "SL");
    kit.dialogs.expectMessage(ui::MessageKind::Information, kNoRecordsToPrint);
    DocumentContext c = kit.context();
    PrintLienHolderReport(c, dates::EncodeDate(2024, 3, 15));
    // Not even a Begin is recorded, so no empty job reaches the printer.
    EXPECT_TRUE(kit.recorder().ops().empty());
    EXPECT_FALSE(kit.data->tbInvOrders.Active());
}

// The period includes both ends: 8001 (12/01) and 8002 (12/31) are in, while 8004 (01/01/2024) and
// 8005 (11/30/2023) are out. 8003 has no RERUN and counts as 0, so the total requested is 2 + 3 +
// 0 = 5.
TEST(SalesReport, ListsThePeriodWithEachOrdersOwnInvoiceAndTheTotals) {
    DocumentKit kit;
    addReportOrder(kit, 8001, "B1", "SL",
                   {{"DATE", "12/01/2023"}, {"RERUN", "2"}, {"LIC", "7ABC123"}, {"COLOR", "R9"}});
    addReportOrder(kit, 8002, "C2", "LB", {{"DATE", "12/31/2023"}, {"RERUN", "3"}});
    addReportOrder(kit, 8003, "B1", "VL", {{"DATE", "12/15/2023"}});
    addReportOrder(kit, 8004, "B1", "SL", {{"DATE", "01/01/2024"}, {"RERUN", "9"}});
    addReportOrder(kit, 8005, "B1", "SL", {{"DATE", "11/30/2023"}, {"RERUN", "9"}});
    kit.addRow("tbDetail", {{"LIEN_NO", "8001"}, {"INVNO", "501"}});
    kit.addRow("tbDetail", {{"LIEN_NO", "8003"}, {"INVNO", "503"}});
    // This line belongs to no order in the period; the 999 filter set below would show only it.
    kit.addRow("tbDetail", {{"LIEN_NO", "9999"}, {"INVNO", "999"}});
    // An invoice load left the lines filtered on another invoice.
    TXbDataSet& lines = kit.data->tbDetail;
    // If the report used the lines as they stand, filtered to invoice 999, it would find no
    // invoice for 8001 or 8003. The INUM tag must still be set afterwards.
    lines.SetIndexName("INUM");
    lines.SetFilter("INVNO = 999");
    lines.SetFiltered(true);
    // The browse filter the Orders tab had.
    TXbDataSet& orders = kit.data->tbOrders;
    // This filter would hide the LB and VL orders. 8002 and 8003 are still listed, and the filter
    // is back in place afterwards.
    orders.SetFilter("LEFT(HOLD,1) = 'S'");
    orders.SetFiltered(true);

    DocumentContext c = kit.context();
    CountingProgress progress;
    SalesReport(c, progress, dates::EncodeDate(2023, 12, 1), dates::EncodeDate(2023, 12, 31));

    EXPECT_EQ(recordedOps(kit.recorder(), PrintOp::Kind::Begin),
              std::vector<std::string>{"begin \"Sales Report\" portrait simplex copies 1"});
    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 1u);
    const RecordedPage& p = pages[0];
    EXPECT_TRUE(hasTextAt(
        p, "Sales Report for the Period Beginning 12/01/2023 and Ending 12/31/2023", 0.5, 0.6));
    // Three rows from y 1.2, by order number; 8002 has no invoice line.
    EXPECT_EQ(textsAt(p, 0.5, 1.2, 1.5), (std::vector<std::string>{"8001", "8002", "8003"}));
    EXPECT_EQ(textsAt(p, 1.0, 1.2, 1.5), (std::vector<std::string>{"501", "503"}));
    // Rows are 0.12 apart from y 1.2, so the third row, 8003, is at 1.44. This confirms that 503
    // sits on 8003's row and not on the blank-invoice row of 8002.
    EXPECT_TRUE(hasTextAt(p, "503", 1.0, 1.44));
    EXPECT_EQ(textsAt(p, 5.5, 1.2, 1.5), (std::vector<std::string>{"2", "3", "0"}));
    EXPECT_EQ(textsAt(p, 6.0, 1.2, 1.5),
              (std::vector<std::string>{"BAY TOW", "COAST MARINA STORAGE", "BAY TOW"}));
    EXPECT_TRUE(hasTextAt(p, "7ABC123", 1.75, 1.2));
    // The totals line is at y 15 * 0.12 = 1.8.
    EXPECT_TRUE(hasTextAt(p, "Total Records: 3", 0.5, 15 * 0.12));
    EXPECT_TRUE(hasTextAt(p, "Total Requested: 5", 4.5, 15 * 0.12));
    // The progress total is the number of orders in the period, not the number of rows in the
    // table.
    EXPECT_EQ(progress.total, 3);

    EXPECT_EQ(orders.Filter(), "LEFT(HOLD,1) = 'S'");
    EXPECT_TRUE(orders.Filtered());
    // The orders are left on the JB tag whatever the report used while printing.
    EXPECT_EQ(orders.IndexName(), "JB");
    EXPECT_EQ(lines.IndexName(), "INUM");
}

// Orders without a sale date by customer: B1 81 of them, C2 2; beside them orders that are
// sold, cancelled or acquisitions, and one whose sale date is the 1899 zero date.
void addUnprocessed(DocumentKit& kit) {
    // 80 short-lien orders 9000 to 9079 for B1. With 9080 that makes B1's 81; 9100 and 9101 are
    // C2's 2.
    setAsideKitOrders(kit);
    for (int i = 0; i < 80; ++i) addReportOrder(kit, 9000 + i, "B1", "SL");
    // A sale date of 12/30/1899 counts as no sale date, so 9080 is listed. Its EXP date is what
    // the by-customer report shows on B1's second page.
    addReportOrder(kit, 9080, "B1", "LL", {{"SALE", "12/30/1899"}, {"EXP", "06/30/2025"}});
    addReportOrder(kit, 9100, "C2", "SB", {{"REQNO", "Q77"}});
    addReportOrder(kit, 9101, "C2", "VB");
    addReportOrder(kit, 9200, "B1", "SL", {{"SALE", "03/01/2024"}});
    addReportOrder(kit, 9201, "C2", "CL");
    addReportOrder(kit, 9202, "C2", "AK");
}

// 81 + 2 + 8 = 91 unprocessed orders: 90 fill the first page and 9307 is alone on the second.
TEST(UnprocessedLiens, TheFullReportHolds90RowsAPage) {
    DocumentKit kit;
    addUnprocessed(kit);
    for (int i = 0; i < 8; ++i) addReportOrder(kit, 9300 + i, "C2", "RL");  // 91 in all
    kit.addRow("tbDetail", {{"LIEN_NO", "9100"}, {"INVNO", "611"}});
    DocumentContext c = kit.context();
    CountingProgress progress;
    UnprocessedLienReportFull(c, progress);

    EXPECT_EQ(
        recordedOps(kit.recorder(), PrintOp::Kind::Begin),
        std::vector<std::string>{"begin \"Unprocessed Lien Report\" portrait simplex copies 1"});
    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 2u);
    // Rows are counted in the order-number column at x 0.4, from y 1.25 to 10.15.
    EXPECT_EQ(textsAt(pages[0], 0.4, 1.25, 10.15).size(), 90u);
    EXPECT_EQ(textsAt(pages[1], 0.4, 1.25, 10.15), std::vector<std::string>{"9307"});
    EXPECT_TRUE(hasTextAt(pages[0], "Page 1", 7.5, 0.5));
    EXPECT_TRUE(hasTextAt(pages[1], "Page 2", 7.5, 0.5));
    EXPECT_TRUE(hasTextAt(pages[1], todayText(), 0.5, 0.5));
    EXPECT_TRUE(hasTextAt(pages[0], "Unprocessed Liens Report", 3.5, 0.75));
    // By order number: 9080 (sale date of 1899) after the 80, then C2's.
    EXPECT_TRUE(hasTextAt(pages[0], "9080", 0.4, 1.15 + 0.1 * 81));
    EXPECT_TRUE(hasTextAt(pages[0], "9100", 0.4, 1.15 + 0.1 * 82));
    // 9100's invoice number comes from its tbDetail line, and its REQNO and customer name sit on
    // the same row.
    EXPECT_TRUE(hasTextAt(pages[0], "611", 5.1, 1.15 + 0.1 * 82));
    EXPECT_TRUE(hasTextAt(pages[0], "Q77", 6.0, 1.15 + 0.1 * 82));
    EXPECT_TRUE(hasTextAt(pages[0], "COAST MARINA STORAGE", 6.5, 1.15 + 0.1 * 82));
    // The numbers all have four digits, so the string comparison keeps 9200 to 9202 out just as a
    // numeric one would.
    for (const RecordedPage& page : pages)
        for (const std::string& listed : textsAt(page, 0.4, 1.25, 10.15))
            EXPECT_TRUE(listed < "9200" || listed >= "9300") << listed;
    // Progress advances once for each listed row.
    EXPECT_EQ(progress.done, 91);
    EXPECT_FALSE(kit.data->tbOrders.Filtered());
    EXPECT_EQ(kit.data->tbOrders.IndexName(), "JB");
}

// B1's 81 orders split 80 + 1 here, so this report holds 80 rows a page against the full report's
// 90. C2 starts a fresh page.
TEST(UnprocessedLiens, ByCustomerEachCustomerStartsANewPageAndEndsWithItsCount) {
    DocumentKit kit;
    addUnprocessed(kit);
    DocumentContext c = kit.context();
    CountingProgress progress;
    UnprocessedLienReportCustomer(c, progress);

    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 3u);
    const struct {
        const char* page;
        const char* name;
        std::size_t rows;
        const char* total;
    } expected[] = {{"Page 1", "BAY TOW", 80, nullptr},
                    {"Page 2", "BAY TOW", 1, "Total for BAY TOW: 81"},
                    {"Page 3", "COAST MARINA STORAGE", 2, "Total for COAST MARINA STORAGE: 2"}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(hasTextAt(pages[i], expected[i].page, 7.5, 0.5));
        EXPECT_TRUE(hasTextAt(pages[i], expected[i].name, 0.45, 1.0));
        // Rows start at y 1.7, below the customer heading at 1.0 and its address line at 1.24. The
        // total line shares the row column and comes last, which is why it is popped before
        // counting.
        std::vector<std::string> rows = textsAt(pages[i], 0.4, 1.7, 10.15);
        if (expected[i].total) {
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.back(), expected[i].total);
            rows.pop_back();
        }
        EXPECT_EQ(rows.size(), expected[i].rows);
    }
    EXPECT_TRUE(hasTextAt(pages[2], "C2", 2.45, 1.0));
    EXPECT_TRUE(hasTextAt(pages[2], "Sausalito, CA 94965", 0.45, 1.24));
    EXPECT_TRUE(hasTextAt(pages[1], "06/30/2025", 5.1, 1.7));
    // C2's two rows are at 1.7 and 1.8; the total at 1.6 + 0.1 * 4 = 2.0 leaves one blank row
    // before it.
    EXPECT_TRUE(hasTextAt(pages[2], "Total for COAST MARINA STORAGE: 2", 0.4, 1.6 + 0.1 * 4));
    EXPECT_FALSE(kit.data->tbSingleOrder.Filtered());
    EXPECT_EQ(kit.data->tbSingleOrder.IndexName(), "JB");
}

TEST(UnprocessedLiens, AnEngineErrorMidReportEndsTheJobAndLeavesTheOrdersUnfiltered) {
    DocumentKit kit;
    addUnprocessed(kit);
    // The value returned here names the row that damageColumn garbles.
    const int damaged = addReportOrder(kit, 9150, "C2", "SL");
    TXbDataSet& single = kit.data->tbSingleOrder;
    // The table is closed while its file is written and opened again afterwards.
    single.Close();
    damageColumn(kit.ws.dataFolder() + "JOB.DBF", damaged, "ORDER", "#%!x?@");
    single.Open();

    DocumentContext c = kit.context();
    CountingProgress progress;
    // The unreadable ORDER value makes the report throw partway through C2.
    EXPECT_ANY_THROW(UnprocessedLienReportCustomer(c, progress));
    EXPECT_FALSE(kit.printer->Printing());
    // The job is still ended exactly once, and the printer is no longer printing.
    EXPECT_EQ(countOps(kit.recorder(), PrintOp::Kind::End), 1);
    EXPECT_FALSE(single.Filtered());
    EXPECT_EQ(single.IndexName(), "JB");
    // Progress has been ended at least once and is not left busy after the throw.
    EXPECT_GE(progress.ends, 1);
    EXPECT_FALSE(progress.busy);
}

}  // namespace

}  // namespace lien_reports_test
