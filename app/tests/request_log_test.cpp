// The Request Log on the recording printer over the documents kit's data folder: the orders of
// one request date or those still waiting, 76 rows a page, the total below the last row.
#include "app/dmv/request_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "data/data_module.h"
#include "dmv/request_run.h"
#include "support/document_kit.h"
#include "support/recorded_pages.h"
#include "xb_dataset.h"

namespace request_log_test {

namespace {

constexpr const char* kDate = "03/14/2026";

// Counts what the run shows of its progress.
class CountingDisplay final : public RunDisplay {
  public:
    void startProgress(int parts) override { lastParts = parts; }
    void stepProgress() override { ++steps; }
    void endProgress() override { ++ends; }
    int lastParts = -1, steps = 0, ends = 0;
};

// The texts of the order-number column below the captions.
std::vector<std::string> orderColumn(const Page& page) {
    std::vector<std::string> orders;
    for (const PageText& t : page)
        if (std::abs(t.x - 0.5) < 0.001 && t.y > 1.1 && t.y < 10.5 && t.text.rfind("Total", 0) != 0)
            orders.push_back(t.text);
    return orders;
}

class RequestLog : public ::testing::Test {
  protected:
    // `count` orders from `first` on, requested on `date` ("" for never).
    void orders(int first, int count, const std::string& date, const std::string& hold = "SV") {
        for (int n = first; n < first + count; ++n) {
            RowValues row = {{"ORDER", std::to_string(n)},
                             {"HOLD", hold},
                             {"CUSTOMER", "B1"},
                             {"LIC", "7P" + std::to_string(n)},
                             {"VIN", "VIN" + std::to_string(n)},
                             {"MAKE", "BAYLINER"},
                             {"COLOR", "R" + std::to_string(n)}};
            if (!date.empty()) row.push_back({"REQUEST", date});
            kit.addRow("tbOrders", row);
        }
    }

    std::vector<Page> print(const RequestLogChoice& choice) {
        kit.recorder().clear();
        DocumentContext c = kit.context();
        ::RequestLog(c, choice, display);
        return pagesOf(kit.recorder());
    }

    DocumentKit kit;
    CountingDisplay display;
};

TEST_F(RequestLog, PagesHoldSeventySixRowsAndTheTotalFollowsTheLastRow) {
    // Orders requested another day are not listed.
    orders(2001, 3, "03/13/2026");
    const struct {
        const char* date;
        int rows;
        size_t pages;
        double totalY;  // on the last page
    } cases[] = {
        {"03/14/2026", 0, 1, 1.44}, {"03/15/2026", 76, 2, 1.44}, {"03/16/2026", 77, 2, 1.56}};
    int first = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::string date = c.date;
        orders(first += 100, c.rows, date);
        const auto pages = print({false, date});
        ASSERT_EQ(pages.size(), c.pages);
        for (size_t p = 0; p < pages.size(); ++p) {
            const Page& page = pages[p];
            EXPECT_EQ(at(page, 0.5, 0.36), "Harbor Lien Services");
            EXPECT_EQ(at(page, 3.5, 0.36),
                      p == 0 ? "Vehicle Request Log " + date : "Vehicle Request Log for " + date);
            EXPECT_EQ(at(page, 7.5, 0.36), "Page " + std::to_string(p + 1));
            const double captions[] = {0.5, 1, 1.7, 3, 3.5, 4.5, 7.5};
            std::string row;
            for (double x : captions) row += at(page, x, 0.96) + ";";
            EXPECT_EQ(row, "Ord#;Plate No;VIN;Make;Reason;Customer;Referance;");
            EXPECT_EQ(at(page, 0.5, 10.75), kRequestLogFooter);
        }
        size_t listed = 0;
        for (const Page& page : pages) listed += orderColumn(page).size();
        EXPECT_EQ(listed, size_t(c.rows));
        EXPECT_EQ(orderColumn(pages[0]).size(), size_t(std::min(c.rows, 76)));
        EXPECT_EQ(at(pages.back(), 0.5, c.totalY), "Total Records: " + std::to_string(c.rows));
    }
}

TEST_F(RequestLog, ARowShowsTheOrderInItsColumnsOnAOneSidedPortraitJob) {
    orders(2001, 1, kDate);
    kit.printer->SetDuplex(true);
    kit.printer->SetCopies(3);
    kit.printer->SetOrientation(TOrientation::Landscape);
    const auto pages = print({false, kDate});
    ASSERT_FALSE(kit.recorder().ops().empty());
    EXPECT_EQ(kit.recorder().ops().front().toString(),
              "begin \"Vehicle Request Log\" portrait simplex copies 1");
    EXPECT_EQ(kit.state.SavedOrientation, TOrientation::Landscape);
    const double columns[] = {0.5, 1, 1.7, 3, 3.5, 4.5, 7.5};
    std::string row;
    for (double x : columns) row += at(pages[0], x, 1.2) + ";";
    EXPECT_EQ(row, "2001;7P2001;VIN2001;BAYLI;Lien Sale;BAY TOW;R2001;");
    for (const PrintOp& op : kit.recorder().ops())
        if (op.kind == PrintOp::Kind::Text) {
            EXPECT_EQ(op.font, (PrintFont{"Arial", 8})) << op.text;
        }
    EXPECT_EQ(kit.order.Order, 2001);
    EXPECT_EQ(display.lastParts, 1);
    EXPECT_EQ(display.ends, 2);  // the selection's and the print's
}

TEST_F(RequestLog, UntransmittedOrdersAreThoseOfTheRequestedClassesNeverSent) {
    // Never sent: no date, or the 1899 date the program leaves; sent orders are not listed.
    orders(2001, 1, "12/30/1899", "SV");
    orders(2002, 1, "", "VL");
    orders(2003, 1, kDate, "SL");
    orders(2004, 1, "", "CV");
    orders(2005, 1, "12/30/1899", "HH");
    // The Orders tab's filter does not limit the log.
    kit.data->tbOrders.SetFilter("ORDER = 1001");
    kit.data->tbOrders.SetFiltered(true);
    const auto pages = print({true, ""});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(at(pages[0], 3.5, 0.36), "Untransmitted Vehicle Request Log");
    // The kit's orders were never sent either: classes S, L, V, T and N are listed.
    const std::vector<std::string> expected = {"1001", "1002", "1003", "1004", "1005",
                                               "1008", "1009", "1010", "1011", "1020",
                                               "1021", "1030", "2001", "2002"};
    EXPECT_EQ(orderColumn(pages[0]), expected);
    EXPECT_EQ(at(pages[0], 0.5, 1.2 + 0.12 * 16), "Total Records: 14");
    EXPECT_TRUE(kit.data->tbOrders.Filtered());
    EXPECT_EQ(kit.data->tbOrders.Filter(), "ORDER = 1001");
}

TEST_F(RequestLog, LaterPagesOfTheUntransmittedLogRepeatItsTitle) {
    orders(2001, 70, "");
    const auto pages = print({true, ""});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(at(pages[1], 3.5, 0.36), "Untransmitted Vehicle Request Log");
    EXPECT_EQ(at(pages[1], 7.5, 0.36), "Page 2");
}

}  // namespace

}  // namespace request_log_test
