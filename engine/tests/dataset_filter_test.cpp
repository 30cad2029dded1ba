/*
 * Each test builds the six-row JOB table in a new temporary folder, opens it through
 * IndexedDataSet and compares the ORDER values that VisibleOrders walks with the expected list.
 * The first test runs every filter case twice, in natural record order and under tag "Jb". The
 * second test checks that a refused expression drops filtering. The last test uses a child process
 * as the other workstation and shows when its writes reach the filtered view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dataset/tests/error_text.h"
#include "support/child_process.h"
#include "support/dataset_table.h"
#include "support/job_table.h"
#include "support/xbase_dump.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"

namespace dataset_filter_test {

// Filters of a dataset as the order screens write them, and what a filtered dataset sees of
// its own and other workstations' writes.

namespace {

// The filter cases bear out the column order ORDER, HOLD, CUSCODE, SALE, REQUEST, REQNO, LIEN,
// FORM1. Row 6's customer code holds both quote kinds for the literal case.
const std::vector<JobRow> kJobs = {
    {1, "SL", "C1", "", "", "", "", false},
    {2, "CV", "C2", "18991230", "", "", "", false},
    {3, "SV", "C1", "20260501", "20260401", "R3", "", false},
    {4, "LV", "C3", "", "18991230", "R4", "20260301", true},
    {5, "AK", "C2", "18991230", "", "", "", true},
    {6, "RB", "O'B\"1", "20250101", "", "R6", "", false},
};

// A sale date counts as missing when blank or in year 1899. Orders 1 and 4 (blank) and 2 and 5
// (18991230) pass; 3 and 6 fail.
const char* const kNoSaleDate = "EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899'";

// An empty tag leaves the dataset in natural record order.
std::unique_ptr<TXbDataSet> jobDataSet(const std::string& dir, const std::string& tag) {
    return IndexedDataSet(dir, "JOB", "JOB.CDX", tag);
}

TEST(DataSetFilter, OrderScreenFiltersShowExactlyTheirRecords) {
    const std::string dir = MakeTempFolder("ds-filter");
    MakeJobTable(dir, kJobs);
    struct Case {
        std::string filter;
        TFilterOptions options;
        std::vector<int> orders;
    };
    // Example for the second case: the no-sale rows {1,2,4,5} lose 2 (HOLD "CV") and 5 (HOLD
    // "AK"), leaving {1,4}.
    const std::vector<Case> cases = {
        {kNoSaleDate, 0, {1, 2, 4, 5}},
        {"((EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899') AND (LEFT(HOLD,1) <> 'C') AND "
         "(LEFT(HOLD,1) <> 'A'))",
         0,
         {1, 4}},
        {"(Empty(REQUEST)) AND (EMPTY(REQNO)) AND (NOT FORM1) AND (LEFT(HOLD,1) <> \"C\")", 0, {1}},
        {"(Empty(LIEN)) AND (NOT EMPTY(REQNO)) AND (NOT FORM1)", 0, {3, 6}},
        {"FORM1", 0, {4, 5}},
        {"Left(HOLD,1) = \"L\"", 0, {4}},
        {"Left(HOLD,1) = \"C\"", 0, {2}},
        {"(HOLD = \"SV\") OR (HOLD = \"SL\")", 0, {1, 3}},
        {"(HOLD = \"SB\") OR (HOLD = \"RB\")", 0, {6}},
        {"(HOLD = \"RL\") OR (HOLD = \"RV\")", 0, {}},
        {"(Empty(REQUEST) .or. LEFT(DTOS(REQUEST),4) = '1899') .and. (Left(HOLD,1) = 'S' .or. "
         "Left(HOLD,1) = 'L' .or. Left(HOLD,1) = 'V' .or. Left(HOLD,1) = 'T' .or. "
         "Left(HOLD,1) = 'N')",
         0,
         {1, 4}},
        // The two options govern the text comparisons (partial: a "*" pattern).
        {"HOLD = 'S*'", 0, {1, 3}},
        {"HOLD = 'S*'", foNoPartialCompare, {}},
        {"HOLD = 'sl'", foCaseInsensitive, {1}},
        // A customer code holding both quote kinds, written in through the quoting helper.
        {"CUSCODE = " + xbTextLiteral("O'B\"1"), 0, {6}},
    };
    // Both orders list these rows by ascending ORDER, so one expected list serves each pass.
    for (const char* tag : {"", "Jb"}) {
        auto ds = jobDataSet(dir, tag);
        ds->Open();
        ds->SetFiltered(true);
        for (const Case& c : cases) {
            // Options are set on every case, so a case's option never carries over into the next
            // one.
            ds->SetFilterOptions(c.options);
            ds->SetFilter(c.filter);
            EXPECT_EQ(VisibleOrders(*ds), c.orders) << c.filter << " in order '" << tag << "'";
        }
    }
}

TEST(DataSetFilter, ANonLogicalFilterIsRefusedAndFiltersNothing) {
    const std::string dir = MakeTempFolder("ds-filter-bad");
    MakeJobTable(dir, kJobs);
    auto ds = jobDataSet(dir, "JB");
    ds->Open();
    ds->SetFilter("FORM1");
    ds->SetFiltered(true);
    // SALE is a date, not a logical value, so the expression is refused.
    EXPECT_EQ(ErrorText([&] { ds->SetFilter("SALE"); }),
              "Filter expression must return boolean result");
    // After the refusal all six rows show, not only the earlier FORM1 rows 4 and 5.
    EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    ds->SetFilter("FORM1");
    EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{4, 5}));
}

// Another workstation's change and append reach the filter record set only at Refresh; this
// dataset's own change counts at once. Switching the filter off and on rebuilds nothing.
TEST(DataSetFilter, OtherProcessesWritesShowAfterRefresh) {
    // Each pass needs a new folder because the pass writes to the table.
    for (const char* tag : {"Jb", ""}) {
        const std::string dir = MakeTempFolder("ds-filter-share");
        MakeJobTable(dir, kJobs);
        auto ds = jobDataSet(dir, tag);
        // Filter and filtering are set before Open, so they are in force from the first read.
        ds->SetFilter(kNoSaleDate);
        ds->SetFiltered(true);
        ds->Open();
        ASSERT_EQ(VisibleOrders(*ds), (std::vector<int>{1, 2, 4, 5}));

        // Order 1 gets a 2026 sale date. This dataset's own Post drops it from the filter at once.
        ds->First();
        ds->Edit();
        ds->FieldByName("SALE").SetAsString("06/01/2026");
        ds->Post();
        EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{2, 4, 5})) << tag;

        // The child opens the table under "JB". It gives order 2 a sale date and appends order 7
        // with a blank sale date.
        ASSERT_EQ(RunInChild([&] {
                      auto other = jobDataSet(dir, "JB");
                      other->Open();
                      other->SetRecNo(2);
                      other->Edit();
                      other->FieldByName("SALE").SetAsString("06/02/2026");
                      other->Post();
                      other->Append();
                      other->FieldByName("ORDER").SetAsInteger(7);
                      other->FieldByName("HOLD").SetAsString("SL");
                      other->Post();
                      return 0;
                  }),
                  0);
        // Without Refresh the filtered set still holds order 2 and lacks order 7.
        EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{2, 4, 5})) << tag;
        ds->SetFiltered(false);
        // Unfiltered, the child's appended row is counted: six plus one makes seven.
        EXPECT_EQ(VisibleOrders(*ds).size(), 7u) << tag;
        ds->SetFiltered(true);
        EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{2, 4, 5})) << tag;
        ds->Refresh();
        // Refresh applies the child's writes: 2 leaves the set because it now has a sale, and 7
        // joins because it has a blank sale.
        EXPECT_EQ(VisibleOrders(*ds), (std::vector<int>{4, 5, 7})) << tag;
    }
}

}  // namespace

}  // namespace dataset_filter_test
