// The For Sale List, the Posting Sheets and Orders Received on the recording printer over the
// documents test kit (customers B1 "BAY TOW" and C2 "COAST MARINA STORAGE"; the kit's own
// orders carry no dates, so no list takes them).
#include "reports/lien_lists.h"

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/order.h"
#include "platform/core/exception.h"
#include "reports/amount_due.h"
#include "support/document_kit.h"
#include "support/recorded_pages.h"
#include "support/report_orders.h"
#include "xb_dataset.h"

namespace lien_lists_test {

namespace {

constexpr const char* kDay = "03/15/2024";

// The texts of a page's rows at `x`: below the heading (from `firstRowY`), above the footer.
std::vector<std::string> rowsAt(const RecordedPage& page, double x, double firstRowY) {
    std::vector<std::string> texts;
    for (const RecordedText& t : page)
        if (std::abs(t.x - x) < 0.0005 && t.y > firstRowY - 0.0005 && t.y < 10.2)
            texts.push_back(t.text);
    return texts;
}

// The text of each Begin op, in order, gives one title per print job that started. An empty result
// means no job began at all.
std::vector<std::string> jobTitles(const RecordingBackend& recorder) {
    std::vector<std::string> titles;
    for (const PrintOp& op : recorder.ops())
        if (op.kind == PrintOp::Kind::Begin) titles.push_back(op.text);
    return titles;
}

// After each list the orders table must be unfiltered and on the "JB" index, whatever index the
// test set before, such as "CUSTJB" in the For Sale test.
void expectOrdersBrowseBack(DocumentKit& kit) {
    EXPECT_FALSE(kit.data->tbOrders.Filtered());
    EXPECT_EQ(kit.data->tbOrders.IndexName(), "JB");
}

TEST(AmountDue, IsStorageToTheSaleCappedByClassPlusTowingLabourAndLienFee) {
    struct Case {
        const char* what;
        const char* hold;
        const char* fdt;
        const char* dateIn;
        const char* sale;
        const char* other1;
        const char* expected;  // towing 150, labour 25.50, lien fee 75 and OTHER2 999 beside
    };
    // Days count both ends. From 01/01 to 01/10 is 10 days, 10 × 12.35 = 123.50, and with 150 +
    // 25.50 + 75 that makes 374.00. The leap February makes 01/01 to 04/01 92 days, or 1136.20, so
    // the long application is 1386.70. SL stops at 60 days (741.00) and RL at 120 (1482.00). FDT
    // 01/05 gives 6 days (74.10). OTHER1 adds 20.05. With no sale date only the 250.50 of fees is
    // left.
    const Case cases[] = {
        {"ten days at 12.35", "SL", "", "01/01/2024", "01/10/2024", "0", "374.00"},
        {"short capped at 60 days", "SL", "", "01/01/2024", "04/01/2024", "0", "991.50"},
        {"long application under 120", "LL", "", "01/01/2024", "04/01/2024", "0", "1386.70"},
        {"long final capped at 120", "RL", "", "01/01/2024", "07/01/2024", "0", "1732.50"},
        {"storage from FDT", "SL", "01/05/2024", "01/01/2024", "01/10/2024", "0", "324.60"},
        {"STD added", "SL", "", "01/01/2024", "01/10/2024", "20.05", "394.05"},
        {"no sale date: fees only", "SL", "", "01/01/2024", "", "0", "250.50"},
    };
    DocumentKit kit;
    // One kit serves every case, and each case adds and loads its own order number, from 7001 on.
    int order = 7000;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        addReportOrder(kit, ++order, "B1", t.hold,
                       {{"FDT", t.fdt},
                        {"DATEIN", t.dateIn},
                        {"SALE", t.sale},
                        {"RATE", "12.35"},
                        {"TOWING", "150"},
                        {"LABOR", "25.50"},
                        {"OTHER1", t.other1},
                        {"OTHER2", "999"},
                        {"OTHER3", "75"}});
        kit.order.LoadByOrderNo(order);
        DocumentContext c = kit.context();
        EXPECT_EQ(amountDueAtSale(c).toString(2), t.expected);
    }
}

TEST(ValueWords, FollowTheClassAndWhetherItIsABoat) {
    struct Case {
        const char* hold;
        const char* forSale;
        const char* posting;
    };
    // A second letter B marks a boat for S, L and R, which changes the value bound and the V-/B-
    // prefix. For V, C, T and N only the L form has words. HH has a posting word only, and a lone
    // "S" reads like SL.
    const Case cases[] = {
        {"SL", "<4000", "V-Short"},
        {"SB", "<1500", "B-Short"},
        {"LV", ">4000-App", "V-App"},
        {"LB", ">1500-App", "B-App"},
        {"RL", ">4000", "V-Long"},
        {"RB", ">1500", "B-Long"},
        {"VL", "<500", "Disposal"},
        {"VB", "", ""},
        {"CL", "", "Cancelled"},
        {"CB", "", ""},
        {"HH", "", "On Hold"},
        {"TL", "", "B-Trailer"},
        {"TB", "", ""},
        {"NL", "", "Notice"},
        {"AK", "", ""},
        {"", "", ""},
        {"S", "<4000", "V-Short"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.hold);
        EXPECT_EQ(forSaleValue(t.hold), t.forSale);
        EXPECT_EQ(postingValue(t.hold), t.posting);
    }
}

// B1's orders 2001 and 2003 fall on the day and 2004 on the next, which is left out. C2's 2002
// gets a page of its own.
TEST(ForSaleList, GivesEachCustomerItsOwnPageSeriesHeadingAndCount) {
    DocumentKit kit;
    addReportOrder(kit, 2001, "B1", "SL",
                   {{"SALE", kDay},
                    {"COLOR", "R-17"},
                    {"YEAR", "2015"},
                    {"MAKE", "HONDA"},
                    {"MODEL", "ACCORD"},
                    {"LIC", "7ABC123"},
                    {"VIN", "1HGCM82633A004352"},
                    {"DATEIN", "03/01/2024"},
                    {"RATE", "10"},
                    {"TOWING", "1500"},
                    {"OTHER2", "40"}});
    addReportOrder(kit, 2002, "C2", "SB", {{"SALE", kDay}});
    addReportOrder(kit, 2003, "B1", "VL", {{"SALE", kDay}});
    addReportOrder(kit, 2004, "B1", "SL", {{"SALE", "03/16/2024"}});
    // The order on screen belongs to the other customer.
    kit.loadOrder(2002);
    kit.data->tbOrders.SetIndexName("CUSTJB");

    DocumentContext c = kit.context();
    CountingProgress progress;
    ForSaleList(c, progress, kDay);

    // All customers print in a single job rather than one job per customer.
    EXPECT_EQ(
        recordedOps(kit.recorder(), PrintOp::Kind::Begin),
        std::vector<std::string>{"begin \"Vehicles For Sale List\" portrait simplex copies 1"});
    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 2u);
    const struct {
        const char* top;
        const char* title;
        std::vector<std::string> counts, orders, values;
        const char* total;
    } expected[] = {
        {"BAY TOW - B1",
         "Vehicle for Sale by BAY TOW on 03/15/2024",
         {"1", "2"},
         {"2001-R-17", "2003-"},
         {"<4000", "<500"},
         "Total Cars: 2"},
        {"COAST MARINA STORAGE - C2",
         "Vehicle for Sale by COAST MARINA STORAGE on 03/15/2024",
         {"1"},
         {"2002-"},
         {"<1500"},
         "Total Cars: 1"},
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(hasTextAt(pages[i], expected[i].top, 0.25, 0.25));
        EXPECT_TRUE(hasTextAt(pages[i], "Page 1", 7.25, 0.25));
        EXPECT_TRUE(hasTextAt(pages[i], expected[i].title, 2.25, 0.5));
        EXPECT_TRUE(hasTextAt(pages[i], "Due@Sale", 7.25, 1.15));
        EXPECT_TRUE(hasTextAt(pages[i], expected[i].total, 7.25, 10.25));
        EXPECT_EQ(rowsAt(pages[i], 0.25, 1.37), expected[i].counts);
        EXPECT_EQ(rowsAt(pages[i], 0.5, 1.37), expected[i].orders);
        EXPECT_EQ(rowsAt(pages[i], 6.25, 1.37), expected[i].values);
    }
    // The first row in full: storage of 15 days at 10, towing 1500; OTHER2 left out.
    const std::vector<std::pair<double, std::string>> row = {{1.25, "2015"},
                                                             {1.75, "HONDA"},
                                                             {2.25, "ACCOR"},
                                                             {2.75, "7ABC123"},
                                                             {3.75, "1HGCM82633A004352"},
                                                             {5.25, "03/01/2024"},
                                                             {7.25, "$ 1,650.00"}};
    // Storage from 03/01 to 03/15 is 15 days at 10, so 150 plus towing 1500 gives $ 1,650.00.
    // MODEL "ACCORD" is cut to "ACCOR" where the licence column begins at 2.75.
    for (const auto& [x, text] : row) EXPECT_TRUE(hasTextAt(pages[0], text, x, 1.37)) << text;
    // Only the three orders dated the day are counted and ticked off.
    EXPECT_EQ(progress.total, 3);
    EXPECT_EQ(progress.done, 3);
    expectOrdersBrowseBack(kit);
    // Printing leaves the order that was on screen loaded.
    EXPECT_EQ(kit.order.Order, 2002);
}

TEST(ForSaleList, AFullPageGoesOnUnderTheSameHeadingAndCountsOnce) {
    DocumentKit kit;
    // Seventy-five rows are one more than a page holds.
    for (int i = 0; i < 75; ++i) addReportOrder(kit, 3000 + i, "C2", "SL", {{"SALE", kDay}});
    DocumentContext c = kit.context();
    CountingProgress progress;
    ForSaleList(c, progress, kDay);

    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(rowsAt(pages[0], 0.5, 1.37).size(), 74u);
    // The row count goes on from 74 on page 2 instead of starting again at 1.
    EXPECT_EQ(rowsAt(pages[1], 0.25, 1.37), std::vector<std::string>{"75"});
    EXPECT_TRUE(hasTextAt(pages[1], "COAST MARINA STORAGE - C2", 0.25, 0.25));
    EXPECT_TRUE(hasTextAt(pages[1], "Page 2", 7.25, 0.25));
    // "Total Cars" appears only on a customer's last page, counting all of its pages.
    EXPECT_FALSE(hasTextAt(pages[0], "Total Cars: 74", 7.25, 10.25));
    EXPECT_TRUE(hasTextAt(pages[1], "Total Cars: 75", 7.25, 10.25));
}

// Mailed on the day: B1 one order of each kind and a cancelled one, C2 a short boat; one B1
// order mailed the day after.
void addMailedOrders(DocumentKit& kit) {
    const std::pair<int, const char*> b1[] = {
        {4001, "SL"}, {4002, "RL"}, {4003, "LL"}, {4004, "VL"}, {4005, "CL"}};
    for (const auto& [order, hold] : b1)
        addReportOrder(kit, order, "B1", hold, {{"LIEN", kDay}, {"SALE", "04/20/2024"}});
    addReportOrder(kit, 4006, "C2", "SB", {{"LIEN", kDay}});
    // This order is mailed a day later, so no case takes it.
    addReportOrder(kit, 4007, "B1", "SL", {{"LIEN", "03/16/2024"}});
}

TEST(PostingSheets, ListTheChosenCustomerAndKindsOrEveryOrderMailedThatDay) {
    struct Case {
        const char* what;
        const char* customer;
        bool longs, shorts, disposals;
        std::vector<std::string> titles;
        std::vector<std::vector<std::string>> pages;  // order references per page
    };
    // Longs take class R only, so LL order 4003 is missing even with all three kinds chosen.
    // Shorts take S and disposals take V. With all customers and no kind chosen, every class is
    // listed, the cancelled CL included, and each customer starts a new page. C2 has only a short
    // boat, so longs plus disposals find nothing: no job starts and the information message shows
    // instead.
    const Case cases[] = {
        {"shorts only",
         "B1",
         false,
         true,
         false,
         {"Posting Sheets for B1 - 03/15/2024"},
         {{"4001-"}}},
        {"longs are class R",
         "B1",
         true,
         false,
         false,
         {"Posting Sheets for B1 - 03/15/2024"},
         {{"4002-"}}},
        {"all three kinds",
         "B1",
         true,
         true,
         true,
         {"Posting Sheets for B1 - 03/15/2024"},
         {{"4001-", "4002-", "4004-"}}},
        {"every customer, every class",
         kAllCustomers,
         false,
         false,
         false,
         {"Posting Sheets 03/15/2024"},
         {{"4001-", "4002-", "4003-", "4004-", "4005-"}, {"4006-"}}},
        {"no match", "C2", true, false, true, {}, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        DocumentKit kit;
        addMailedOrders(kit);
        // The message is expected only when nothing should print. Checking that nothing is left
        // pending afterwards shows it was raised exactly then.
        if (t.pages.empty())
            kit.dialogs.expectMessage(ui::MessageKind::Information, kNoRecordsToPrint);
        DocumentContext c = kit.context();
        CountingProgress progress;
        PostingSheets(c, progress, kDay, t.customer, t.longs, t.shorts, t.disposals);

        EXPECT_EQ(jobTitles(kit.recorder()), t.titles);
        const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
        ASSERT_EQ(pages.size(), t.pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(rowsAt(pages[i], 0.4, 2.0), t.pages[i]);
        EXPECT_EQ(kit.dialogs.pending(), 0);
        // Progress must end idle in every case. It shows busy at some point only when rows were
        // printed.
        EXPECT_FALSE(progress.busy);
        EXPECT_EQ(progress.wasBusy, !t.pages.empty());
        expectOrdersBrowseBack(kit);
    }
}

TEST(PostingSheets, PrintARowWithItsSaleDateAndAmountDueAt7Points) {
    DocumentKit kit;
    addReportOrder(kit, 4101, "B1", "SB",
                   {{"LIEN", kDay},
                    {"YEAR", "2005"},
                    {"MAKE", "BAYLINER"},
                    {"MODEL", "CAPRI"},
                    {"DATEIN", "02/01/2024"},
                    {"SALE", "04/20/2024"},
                    {"RATE", "5"},
                    {"LABOR", "1234.5"}});
    DocumentContext c = kit.context();
    CountingProgress progress;
    PostingSheets(c, progress, kDay, "B1", false, true, false);

    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(hasTextAt(pages[0], "Vehicles Lien for BAY TOW on 03/15/2024", 2.25, 0.5));
    EXPECT_TRUE(hasTextAt(pages[0], "SaleDt", 6.75, 1.75));
    // 60 days capped at 5, and the labour.
    const std::vector<std::pair<double, std::string>> row = {
        {0.25, "1"},      {0.4, "4101-"},       {1.6, "05"},
        {1.8, "BAYL"},    {2.25, "CAPRI"},      {5.25, "02/01/2024"},
        {6.1, "B-Short"}, {6.75, "04/20/2024"}, {7.35, "1,534.50"}};
    for (const auto& [x, text] : row) {
        EXPECT_TRUE(hasTextAt(pages[0], text, x, 2.0)) << text;
        // Every text of the row must be set at 7 points, not just the amount.
        for (const RecordedText& r : pages[0])
            if (r.text == text && r.y == 2.0) {
                EXPECT_EQ(r.font.size, 7) << text;
            }
    }
    EXPECT_TRUE(hasTextAt(pages[0], "Total Cars: 1", 7.25, 10.25));
}

TEST(PostingSheets, AnEmptyOrBrokenDayIsRefusedBeforeAnythingIsRead) {
    // An empty date, the blank date mask and an impossible 02/30 each throw EConvertError before
    // any print op. The orders table is left on its browse.
    for (const char* day : {"", "  /  /    ", "02/30/2024"}) {
        SCOPED_TRACE(day);
        DocumentKit kit;
        addMailedOrders(kit);
        DocumentContext c = kit.context();
        CountingProgress progress;
        EXPECT_THROW(PostingSheets(c, progress, day, kAllCustomers, true, true, true),
                     EConvertError);
        EXPECT_TRUE(kit.recorder().ops().empty());
        expectOrdersBrowseBack(kit);
    }
}

TEST(OrdersReceived, NumbersThePagesOfEachCustomerFrom1) {
    DocumentKit kit;
    // The first B1 order is VL so that page 1 shows the "Disposal" word. The other 69 are short.
    for (int i = 0; i < 70; ++i)
        addReportOrder(kit, 5000 + i, "B1", i == 0 ? "VL" : "SL", {{"DATE", kDay}});
    addReportOrder(kit, 5100, "C2", "SB", {{"DATE", kDay}});
    // This C2 order is dated the day before, so it is left out.
    addReportOrder(kit, 5101, "C2", "SB", {{"DATE", "03/14/2024"}});
    DocumentContext c = kit.context();
    CountingProgress progress;
    OrdersReceived(c, progress, kDay);

    EXPECT_EQ(jobTitles(kit.recorder()), std::vector<std::string>{"Orders Received"});
    const std::vector<RecordedPage> pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 3u);
    const struct {
        const char* page;
        const char* heading;
        std::size_t rows;
        const char* total;
    } expected[] = {
        {"Page 1", "Lien Orders Received for BAY TOW on 03/15/2024", 68, nullptr},
        {"Page 2", "Lien Orders Received for BAY TOW on 03/15/2024", 2, "Total Cars: 70"},
        {"Page 1", "Lien Orders Received for COAST MARINA STORAGE on 03/15/2024", 1,
         "Total Cars: 1"},
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(hasTextAt(pages[i], expected[i].page, 7.25, 0.25));
        EXPECT_TRUE(hasTextAt(pages[i], expected[i].heading, 2.25, 0.5));
        EXPECT_EQ(rowsAt(pages[i], 0.4, 2.0).size(), expected[i].rows);
        if (expected[i].total) {
            EXPECT_TRUE(hasTextAt(pages[i], expected[i].total, 7.25, 10.25));
        }
    }
    EXPECT_TRUE(hasTextAt(pages[0], "Disposal", 6.1, 2.0));
    EXPECT_TRUE(hasTextAt(pages[2], "B-Short", 6.1, 2.0));
    // Orders Received leaves the amount column empty.
    EXPECT_EQ(rowsAt(pages[0], 7.35, 2.0).size(), 0u);  // no amount due
    expectOrdersBrowseBack(kit);
}

}  // namespace

}  // namespace lien_lists_test
