/*
 * Tests the vehicle report that PrintKSR prints, through the kit's recorder. Rows added to tbKSRs
 * hold a report's text. printed() loads an order, prints one report by its control number in a
 * simplex job, and flattens the recorded texts, with "--page--" at each new page. The tests check
 * where pages break and lines land, which names print for a towing company and for a lien-sale
 * office, that nothing prints without a matching record, and how reportLines splits text.
 */
#include "documents/vehicle_report.h"

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "support/document_kit.h"
#include "xb_dataset.h"

namespace vehicle_report_test {

namespace {

std::string numberedLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "LINE " + std::to_string(i) + "\r\n";
    return text;
}

struct Placed {
    double x, y;
    std::string text;
    bool bold;
};

// The texts of the report printed for `orderNo` with `reqNo`, a page break as "--page--".
std::vector<Placed> printed(DocumentKit& kit, int orderNo, const std::string& reqNo) {
    kit.loadOrder(orderNo);
    DocumentContext c = kit.context();
    // The control number goes both onto the context's order and into the call.
    c.order.ReqNo = reqNo;
    c.frame.StartPrintJob("Report", "Portrait", "Simplex");
    // Cleared after the job starts, so only what PrintKSR records is read back.
    kit.recorder().clear();
    PrintKSR(c, reqNo);
    c.frame.EndPrintJob();
    std::vector<Placed> out;
    for (const PrintOp& op : kit.recorder().ops()) {
        // A page break takes its place in order among the texts, so a test can split the list at
        // it.
        if (op.kind == PrintOp::Kind::NewPage) out.push_back({0, 0, "--page--", false});
        if (op.kind == PrintOp::Kind::Text) out.push_back({op.x1, op.y1, op.text, op.font.bold});
    }
    return out;
}

// The first text that matches exactly, or nullptr when none does.
const Placed* find(const std::vector<Placed>& p, const std::string& text) {
    for (const Placed& t : p)
        if (t.text == text) return &t;
    return nullptr;
}

TEST(VehicleReport, EightyNineLinesAPageAndNoPageOfHeadingsAlone) {
    DocumentKit kit;
    kit.addRow(
        "tbKSRs",
        {{"ORDER", "1001"}, {"CONTROL", "R89"}, {"D_LINES", "-1"}, {"DATA", numberedLines(89)}});
    kit.addRow(
        "tbKSRs",
        {{"ORDER", "1001"}, {"CONTROL", "R90"}, {"D_LINES", "-1"}, {"DATA", numberedLines(90)}});

    // 89 lines fit on one page: there is no break and the last line lands at 10.3 in.
    const auto full = printed(kit, 1001, "R89");
    EXPECT_EQ(std::count_if(full.begin(), full.end(),
                            [](const Placed& t) { return t.text == "--page--"; }),
              0);
    ASSERT_NE(find(full, "LINE 89"), nullptr);
    EXPECT_NEAR(find(full, "LINE 89")->y, 10.3, 1e-9);
    EXPECT_TRUE(find(full, "LINE 1")->bold);
    // The heading joins the control number, the order number and the order's Color.
    ASSERT_NE(find(full, "R89 1001-" + kit.order.Color), nullptr);

    // One more line forces a break, and the 90th line starts page 2 at 1.5 in.
    const auto over = printed(kit, 1001, "R90");
    auto page = std::find_if(over.begin(), over.end(),
                             [](const Placed& t) { return t.text == "--page--"; });
    ASSERT_NE(page, over.end());
    std::vector<std::string> second;
    for (auto it = page + 1; it != over.end(); ++it) second.push_back(it->text);
    // The second page repeats the heading line, not the first page's blocks.
    EXPECT_EQ(second, (std::vector<std::string>{kVehicleReportHeading, "Report No: ", "1001",
                                                "Page: 2", "LINE 90"}));
    EXPECT_NEAR(find(over, "LINE 90")->y, 1.5, 1e-9);
}

TEST(VehicleReport, RequestorAndCustomerByTowingCompany) {
    DocumentKit kit;
    kit.addRow("tbKSRs",
               {{"ORDER", "1001"}, {"CONTROL", "T1"}, {"D_LINES", "-1"}, {"DATA", "ONE LINE\r\n"}});
    kit.company.Pause = false;  // a lien-sale office: the company requests for the customer
    auto office = printed(kit, 1001, "T1");
    ASSERT_NE(find(office, "Customer: "), nullptr);
    // The company prints in the first column at 1.5 in and the customer's name in the second at
    // 4.75 in.
    EXPECT_EQ(find(office, kit.company.CName)->x, 1.5);
    EXPECT_EQ(find(office, kit.order.CustName)->x, 4.75);

    kit.company.Pause = true;  // a towing company requests for itself
    auto tower = printed(kit, 1001, "T1");
    EXPECT_EQ(find(tower, "Customer: "), nullptr);
    // Without a Customer label, the customer's name moves into the first column.
    EXPECT_EQ(find(tower, kit.order.CustName)->x, 1.5);
}

TEST(VehicleReport, NothingWithoutARecordAndTheOrderTagBackAfter) {
    DocumentKit kit;
    // An unknown control number and an empty one both print nothing, not even a heading.
    EXPECT_TRUE(printed(kit, 1001, "NO SUCH").empty());
    EXPECT_TRUE(printed(kit, 1001, "").empty());
    // The table's index is ORDER after printing, whether or not a record was found.
    EXPECT_EQ(kit.data->tbKSRs.IndexName(), "ORDER");
}

TEST(VehicleReport, ReportLinesSplitAtEveryBreak) {
    EXPECT_EQ(reportLines("A\r\nB\nC"), (std::vector<std::string>{"A", "B", "C"}));
    // A final break adds no empty line, but an empty line between two breaks is kept: "A\r\n\r\n"
    // gives "A" and "".
    EXPECT_EQ(reportLines("A\r\n\r\n"), (std::vector<std::string>{"A", ""}));
    EXPECT_TRUE(reportLines("").empty());
}

}  // namespace

}  // namespace vehicle_report_test
