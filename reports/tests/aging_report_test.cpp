// The aging report on the recording printer over the documents test kit (customers B1 "BAY
// TOW" and C2 "COAST MARINA STORAGE"), as of an injected day.
#include "reports/aging_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/data_module.h"
#include "data/record_fields.h"
#include "reports/report_job.h"
#include "support/document_kit.h"
#include "support/placed_texts.h"
#include "support/recorded_pages.h"
#include "xb_dataset.h"

namespace aging_report_test {

namespace {

const TDateTime kToday = dates::EncodeDate(2024, 6, 30) + 0.95;  // late in the evening

void addRow(DocumentKit& kit, const std::string& code, const std::string& amount,
            TDateTime date = kToday, int invNo = 1) {
    RowValues v = {{"INVNO", std::to_string(invNo)}, {"CUSCODE", code}, {"AMOUNT", amount}};
    if (date != 0) v.push_back({"IDATE", dates::DateToStr(date)});
    kit.addRow("tbInvoices", v);
}

// The fields of the amount and of the four age columns, and where the date stands.
constexpr double kAmount = 2.37;
constexpr double kColumns[] = {4.83, 5.69, 6.55, 7.41};
constexpr double kDate = 1.8;

TEST(AgingReport, EachRowLandsInTheColumnOfItsAge) {
    struct Case {
        int days;  // -1: no date
        const char* amount;
        int column;
    };
    const Case cases[] = {{29, "1.00", 0}, {30, "2.00", 1}, {59, "3.00", 1}, {60, "4.00", 2},
                          {89, "5.00", 2}, {90, "6.00", 3}, {-1, "7.00", 3}, {0, "-8.50", 0}};
    for (const Case& t : cases) {
        if (t.days < 0) continue;
        EXPECT_EQ(agingColumn(kToday - t.days, kToday), t.column) << t.days;
    }
    EXPECT_EQ(agingColumn(0, kToday), 3);

    DocumentKit kit;
    for (const Case& t : cases)
        addRow(kit, "B1", t.amount, t.days < 0 ? 0 : std::floor(kToday) - t.days + 0.3);
    DocumentContext c = kit.context();
    PrintAgingReport(c, kToday);
    const auto pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 1u);
    const RecordedPage& p = pages[0];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& t = cases[i];
        SCOPED_TRACE(t.amount);
        const double y = 1.34 + 0.12 * i;
        EXPECT_EQ(numberAt(p, kAmount, y), t.amount[0] == '-' ? "-8.50" : t.amount);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(numberAt(p, kColumns[col], y), col == t.column ? t.amount : "0.00");
    }
    // The undated row shows no date.
    EXPECT_EQ(std::count_if(p.begin(), p.end(),
                            [](const RecordedText& r) { return r.x == kDate && r.y > 1.3; }),
              7);
    // Totals: the age columns add up to the amount, the grand totals 0.36 in below.
    const double totalY = std::round((1.34 + 0.12 * std::size(cases) + 0.12) * 100) / 100;
    EXPECT_EQ(linesOf(p, "Total:", 0.5),
              (std::vector<double>{totalY, std::round((totalY + 0.36) * 100) / 100}));
    for (double y : {totalY, totalY + 0.36}) {
        EXPECT_EQ(numberAt(p, kAmount, y), "19.50");
        EXPECT_EQ(numberAt(p, kColumns[0], y), "-7.50");
        EXPECT_EQ(numberAt(p, kColumns[1], y), "5.00");
        EXPECT_EQ(numberAt(p, kColumns[2], y), "9.00");
        EXPECT_EQ(numberAt(p, kColumns[3], y), "13.00");
    }
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const RecordedText& r) {
        return r.text == "06/30/2024" && r.x == 4.0 && r.y == 0.25 && r.font.bold;
    }));
}

TEST(AgingReport, ACustomerNettingToZeroGetsItsOwnTotalsAndTheNextItsBlock) {
    DocumentKit kit;
    addRow(kit, "A0", "10.00");
    addRow(kit, "B1", "5.00");
    addRow(kit, "B1", "-5.00");
    addRow(kit, "C2", "7.00");
    kit.data->tbInvoices.SetIndexName("RECPTNO");
    DocumentContext c = kit.context();
    PrintAgingReport(c, kToday);
    const auto pages = recordedPages(kit.recorder());
    ASSERT_EQ(pages.size(), 1u);
    const RecordedPage& p = pages[0];
    const std::vector<double> totals = linesOf(p, "Total:", 0.5);
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(numberAt(p, kAmount, totals[0]), "10.00");
    EXPECT_EQ(numberAt(p, kAmount, totals[1]), "0.00");
    EXPECT_EQ(numberAt(p, kAmount, totals[2]), "7.00");
    EXPECT_EQ(numberAt(p, kAmount, totals[3]), "17.00");
    EXPECT_NEAR(totals[3] - totals[2], 0.36, 1e-9);
    // Each later customer's block: name and code on one line, 0.12 in under the totals line.
    for (auto [name, code, after] : {std::tuple{"BAY TOW", "B1", totals[0]},
                                     std::tuple{"COAST MARINA STORAGE", "C2", totals[1]}}) {
        SCOPED_TRACE(code);
        const double y = std::round((after + 0.12 + 0.12) * 100) / 100;
        EXPECT_EQ(linesOf(p, name, 0.25), std::vector<double>{y});
        EXPECT_EQ(linesOf(p, code, 2.55), std::vector<double>{y});
    }
    EXPECT_FALSE(kit.data->tbInvoices.Filtered());
    EXPECT_EQ(kit.data->tbInvoices.IndexName(), "RECPTNO");
}

TEST(AgingReport, PagesRepeatTheCustomerOrStartTheNextOne) {
    struct Case {
        int rows;                // of B1, then one row of C2
        const char* secondPage;  // the customer in page 2's header
        int textsAtHalfInch;     // on page 1: the caption, the rows, B1's totals line when it fits
    };
    const Case cases[] = {{80, "BAY TOW", 1 + 73}, {65, "COAST MARINA STORAGE", 1 + 65 + 1}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.rows);
        DocumentKit kit;
        for (int i = 0; i < t.rows; ++i) addRow(kit, "B1", "1.00");
        addRow(kit, "C2", "2.00");
        DocumentContext c = kit.context();
        PrintAgingReport(c, kToday);
        const auto pages = recordedPages(kit.recorder());
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(plainTextsAt(pages[0], 0.5).size(), static_cast<size_t>(t.textsAtHalfInch));
        EXPECT_EQ(linesOf(pages[1], t.secondPage, 0.25).front(), 0.5);
        EXPECT_EQ(linesOf(pages[1], "2", 8.0), std::vector<double>{0.25});
        EXPECT_TRUE(std::any_of(pages[1].begin(), pages[1].end(), [](const RecordedText& r) {
            return r.text == "Over 90 Days" && r.y == 1.1;
        }));
    }
}

TEST(AgingReport, AnEmptyLedgerPrintsNothing) {
    DocumentKit kit;
    addRow(kit, "B1", "3.00");
    kit.data->tbInvoices.SetRecNo(1);
    kit.data->tbInvoices.Delete();
    kit.dialogs.expectMessage(ui::MessageKind::Information, kNoRecordsToPrint);
    DocumentContext c = kit.context();
    PrintAgingReport(c, kToday);
    EXPECT_TRUE(recordedOps(kit.recorder(), PrintOp::Kind::Begin).empty());
}

// A customer name of forty capitals, a reference of twenty, ten-digit invoice and receipt
// numbers, the widest amounts a row holds and a grand total past them: every figure whole, no
// text over another or off the sheet, in ordinary capitals and in the widest letters.
TEST(AgingReport, TheWidestValuesKeepToTheirRoom) {
    const struct {
        std::string name, reference;
    } cases[] = {{"NORTHWESTERN MOUNTAIN TOWING AND STORAGE", "NORTHWEST MOTOR GROU"},
                 {widest(40), widest(20)}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        DocumentKit kit;
        TMyDataModule& dm = *kit.data;
        ASSERT_TRUE(dm.tbCustomers.Locate("CUSCODE", Variant("B1"), 0));
        widen(dm.tbCustomers, {"CUSCODE", "STATE", "REP", "BLOCKSTR"});
        rec::editAndPost(dm.tbCustomers, false,
                         [&] { dm.tbCustomers.FieldByName("CNAME").SetAsString(t.name); });
        const auto row = [&](const char* invNo, const char* amount, int days) {
            kit.addRow("tbInvoices", {{"INVNO", invNo},
                                      {"RECEIPT", "2147483646"},
                                      {"CUSCODE", "B1"},
                                      {"CUSREFER", t.reference},
                                      {"AMOUNT", amount},
                                      {"IDATE", dates::DateToStr(std::floor(kToday) - days)}});
        };
        row("2147483647", "999999999.99", 0);
        row("2147483645", "-99999999.99", 0);
        row("2147483644", "99999999.99", 40);
        row("2147483643", "50.13", 95);
        DocumentContext c = kit.context();
        PrintAgingReport(c, kToday);
        EXPECT_EQ(placementFaults(kit.recorder()), std::vector<std::string>{});
        const auto pages = recordedPages(kit.recorder());
        ASSERT_EQ(pages.size(), 1u);
        const RecordedPage& p = pages[0];
        const auto printed = [&](const std::string& text) {
            return std::count_if(p.begin(), p.end(),
                                 [&](const RecordedText& r) { return r.text == text; });
        };
        EXPECT_EQ(printed("2147483647"), 1);
        EXPECT_EQ(printed("2147483646"), 4);
        EXPECT_EQ(printed("-99,999,999.99"), 2);  // the amount, and in its age column
        // The customer's totals and the grand totals.
        EXPECT_EQ(printed("1,000,000,050.12"), 2);
        EXPECT_TRUE(hasTextAt(p, t.name, 0.25, 0.5));
        // In ordinary capitals the reference prints whole on every row.
        if (t.reference != widest(20)) {
            EXPECT_EQ(printed(t.reference), 4);
        }
    }
}

// Sums past the widest amount a row holds, in every age column and both signs, for two
// customers of the widest names: every total prints whole, nothing over another text or off
// the sheet.
TEST(AgingReport, TotalsPastTheColumnsWidthPrintWholeInEveryAgeColumn) {
    const struct {
        const char* amount;
        int rows;
        const char* customerTotal;
        const char* grandTotal;
    } cases[] = {{"999999999.99", 54, "53,999,999,999.46", "107,999,999,998.92"},
                 {"-99999999.99", 11, "-1,099,999,999.89", "-2,199,999,999.78"}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.amount);
        DocumentKit kit;
        TMyDataModule& dm = *kit.data;
        for (const char* code : {"B1", "C2"}) {
            ASSERT_TRUE(dm.tbCustomers.Locate("CUSCODE", Variant(code), 0));
            widen(dm.tbCustomers, {"CUSCODE", "STATE", "REP", "BLOCKSTR"});
            for (int age : {0, 40, 70, 95})
                for (int i = 0; i < t.rows; ++i)
                    kit.addRow("tbInvoices",
                               {{"INVNO", std::to_string(2147480000 + i)},
                                {"RECEIPT", "2147483646"},
                                {"CUSCODE", code},
                                {"CUSREFER", widest(20)},
                                {"AMOUNT", t.amount},
                                {"IDATE", dates::DateToStr(std::floor(kToday) - age)}});
        }
        DocumentContext c = kit.context();
        PrintAgingReport(c, kToday);
        EXPECT_EQ(placementFaults(kit.recorder()), std::vector<std::string>{});
        int customerTotals = 0, grandTotals = 0;
        for (const auto& page : recordedPages(kit.recorder()))
            for (const RecordedText& r : page) {
                customerTotals += r.text == t.customerTotal;
                grandTotals += r.text == t.grandTotal;
            }
        // Each age column's sum for each customer, and the grand sums of the four.
        EXPECT_EQ(customerTotals, 8);
        EXPECT_EQ(grandTotals, 4);
    }
}

}  // namespace

}  // namespace aging_report_test
