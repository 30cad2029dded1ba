/*
 * Tests PrintLongTransmittal, which lists a day's mailed long liens, by splitting the recorded job
 * into pages of "x,y text" strings. The fixture adds long-lien orders (HOLD "LL") mailed on its
 * fixed day and prints either as the company or as a tower. The cases cover page filling and
 * numbering, the more-than-one-page flag, a tower sending as its customer, and an empty day.
 */
#include "documents/long_transmittal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/data_module.h"
#include "support/document_kit.h"
#include "support/form_markers.h"

namespace long_transmittal_test {

namespace {

// Texts of the recorded job by page (1 on), as "x,y text".
std::vector<std::vector<std::string>> pagesOf(const RecordingBackend& rec) {
    // Pages start with one entry, so texts before the first NewPage belong to page 1.
    std::vector<std::vector<std::string>> pages(1);
    for (const PrintOp& op : rec.ops()) {
        if (op.kind == PrintOp::Kind::NewPage) pages.emplace_back();
        if (op.kind != PrintOp::Kind::Text) continue;
        char at[32];
        // Coordinates are written to two decimals so lines match expectations such as "8.35,0.71
        // 03/02/2021".
        std::snprintf(at, sizeof at, "%.2f,%.2f ", op.x1, op.y1);
        pages.back().push_back(at + op.text);
    }
    return pages;
}

bool has(const std::vector<std::string>& page, const std::string& line) {
    return std::find(page.begin(), page.end(), line) != page.end();
}

// The vector form's marker text stands on the page, wherever the form puts it.
bool hasForm(const std::vector<std::string>& page) {
    // The leading blank, together with the length check, makes the marker match only as a whole
    // text after an "x,y" prefix.
    const std::string marker = " " + vectorFormMarker(39);
    return std::any_of(page.begin(), page.end(), [&](const std::string& line) {
        return line.size() > marker.size() && line.ends_with(marker);
    });
}

class LongTransmittal : public ::testing::Test {
  protected:
    // `count` more long liens mailed on day, numbered from `first`.
    void addLongLiens(int first, int count) {
        // Each new order gets number n, customer B1 and licence "LIC" plus n, and mail then dates
        // and saves it.
        for (int i = 0; i < count; ++i) {
            const int n = first + i;
            kit.addRow("tbOrders", {{"ORDER", std::to_string(n)},
                                    {"HOLD", "LL"},
                                    {"CUSTOMER", "B1"},
                                    {"LIC", "LIC" + std::to_string(n)}});
            mail(n);
        }
    }
    // An ASSERT inside a helper ends only the helper, so the calling test goes on after a failed
    // save.
    void mail(int orderNo) {
        kit.loadOrder(orderNo);
        kit.order.Lien = day;
        ASSERT_TRUE(kit.order.Save(orderNo));
    }
    std::vector<std::vector<std::string>> print(bool tower = false) {
        kit.recorder().clear();
        DocumentContext c = kit.context();
        c.isTower = tower;
        // Each run clears the recorder first, so the returned pages belong to this run alone.
        PrintLongTransmittal(c, day);
        return pagesOf(kit.recorder());
    }

    DocumentKit kit;
    const TDateTime day = dates::EncodeDate(2021, 3, 2);
};

// Order 1005 is a boat and 1006 is class R, which is left out. The boat plus 14 added orders gives
// 15 rows, 0.31 in apart from 2.35, which fill one page. One more order makes two pages, and both
// then read YES.
TEST_F(LongTransmittal, FifteenLiensFillOnePageAndASixteenthMakesTwo) {
    mail(1005);  // a long boat
    mail(1006);  // class R: not a long lien
    addLongLiens(2001, 14);
    auto pages = print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(kit.recorder().ops().front().job.title, "Long Lien Transmittal");
    EXPECT_EQ(kit.recorder().ops().front().job.orientation, TOrientation::Landscape);
    const auto& first = pages[0];
    EXPECT_TRUE(hasForm(first));
    for (const char* line : {"8.35,0.71 03/02/2021", "10.11,0.71 1", "8.35,1.02 Lien Sale Unit",
                             "8.35,1.33 R-4471", "8.35,1.64 NO", "0.60,1.64 Harbor Lien Services",
                             "5.74,1.64 510-555-0100", "2.10,7.39 Harbor Lien Services By",
                             // 1005, a boat, on the first row; 2001 on the second
                             "2.10,2.35 1HGCM82633A101005", "5.85,2.35 X", "6.35,2.35 BAYLINER",
                             "7.35,2.35 1005", "0.85,2.66 LIC2001"})
        EXPECT_TRUE(has(first, line)) << line;
    EXPECT_FALSE(has(first, "5.85,2.66 X"));
    EXPECT_FALSE(has(first, "7.35,2.35 1006"));
    // After printing, tbOrders is left unfiltered but still has its filter text.
    EXPECT_FALSE(kit.data->tbOrders.Filtered());
    EXPECT_FALSE(kit.data->tbOrders.Filter().empty());

    addLongLiens(2015, 1);  // mailed after the first run
    pages = print();
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages) EXPECT_TRUE(has(page, "8.35,1.64 YES"));
    EXPECT_TRUE(has(pages[1], "10.11,0.71 2"));
    EXPECT_TRUE(hasForm(pages[1]));
    EXPECT_TRUE(has(pages[1], "7.35,2.35 2015"));
}

// With "Is Tower" the page's first customer sends and the customer's reference replaces the
// order number; a customer code without a row sends nobody's name.
TEST_F(LongTransmittal, ATowerSendsAsTheCustomer) {
    mail(1004);
    auto pages = print(true);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "0.60,1.64 BAY TOW"));
    EXPECT_TRUE(has(pages[0], "7.35,2.35 REF1004"));
    for (const std::string& line : pages[0]) EXPECT_NE(line.substr(0, 10), "8.35,1.33 ") << line;

    kit.loadOrder(1004);
    kit.order.Customer = "GONE";
    ASSERT_TRUE(kit.order.Save(1004));
    pages = print(true);
    EXPECT_FALSE(has(pages[0], "0.60,1.64 BAY TOW"));
    EXPECT_TRUE(has(pages[0], "2.10,7.39  By"));
}

TEST_F(LongTransmittal, ADayWithoutLongLiensPrintsTheHeaderAlone) {
    const auto pages = print();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(has(pages[0], "8.35,1.64 NO"));
    EXPECT_TRUE(has(pages[0], "10.11,0.71 1"));
    // No text stands on the first row's line at 2.35.
    for (const std::string& line : pages[0]) EXPECT_EQ(line.find(",2.35 "), std::string::npos);
}

}  // namespace

}  // namespace long_transmittal_test
