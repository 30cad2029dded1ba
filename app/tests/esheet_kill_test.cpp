// The quick-entry sheet's post killed at each write in a child process, then saved again as
// the user would after a restart: every vehicle becomes exactly one order.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "app/esheet/esheet_sheet.h"
#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/tests/support/test_shards.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/killed_at_write.h"

namespace esheet_kill_test {

namespace {

const char* const kPlates[] = {"ONE", "TWO"};

void fillPage(TMyDataModule& dm) {
    esheet::NewPage(dm);
    TXbDataSet& sheet = dm.tbESheets;
    sheet.First();
    for (const char* plate : kPlates) {
        sheet.Edit();
        rec::putText(sheet, "LIC", plate);
        rec::putText(sheet, "YEAR", "10");
        sheet.Post();
        sheet.Next();
    }
}

// The live orders of JOB.DBF, counted by plate.
std::map<std::string, int> ordersByPlate(TMyDataModule& dm) {
    std::map<std::string, int> plates;
    TXbDataSet& orders = dm.tbSingleOrder;
    orders.SetFiltered(false);
    for (orders.First(); !orders.Eof(); orders.Next())
        if (!orders.IsRecordDeleted()) ++plates[rec::trimmed(orders, "LIC")];
    return plates;
}

constexpr int64_t kNever = INT64_MAX;

void postPage(TMyDataModule& dm) { esheet::PostSheet(dm, "BAYTOW"); }

// The writes a post of the filled page makes: the post is killed before each of them in turn,
// and once more run whole.
std::vector<int64_t> killCases() {
    DataFolderFixture probe;
    EXPECT_TRUE(RunKilledAtWrite(probe, kNever, fillPage));
    int64_t writes = 0;
    EXPECT_TRUE(RunKilledAtWrite(probe, kNever, postPage, &writes));
    EXPECT_GT(writes, 5);
    std::vector<int64_t> cases;
    for (int64_t n = 1; n <= writes + 1; ++n) cases.push_back(n);
    return cases;
}

// Some fifty kills, each with three programs of its own: four shards run side by side.
constexpr int kKillShards = 4;
using ESheetKill = ShardTest;

// Each step runs in a child process of its own, as a program started anew: the quick-entry sheet
// belongs to the running program, so a restart after the kill finds the rows the killed one left.
TEST_P(ESheetKill, APostKilledAtAnyWritePostsEachRowOnce) {
    ui::SilentUserDialogs user;
    const std::vector<int64_t> cases = killCases();
    for (const int64_t n : ShardCases(cases, GetParam(), kKillShards)) {
        SCOPED_TRACE(n);
        DataFolderFixture ws;
        ASSERT_TRUE(RunKilledAtWrite(ws, kNever, fillPage));
        // Killed before each write the post makes; past the last one it runs to its end.
        EXPECT_EQ(RunKilledAtWrite(ws, n, postPage), n == cases.back());
        // Save Record pressed again after the restart: the page is left empty.
        EXPECT_TRUE(RunKilledAtWrite(ws, kNever, [](TMyDataModule& dm) {
            postPage(dm);
            TXbDataSet& sheet = dm.tbESheets;
            for (sheet.First(); !sheet.Eof(); sheet.Next())
                if (!rec::text(sheet, "LIC").empty()) throw std::runtime_error("a row is left");
        }));
        const std::map<std::string, int> once = {{"ONE", 1}, {"TWO", 1}};
        EXPECT_EQ(ordersByPlate(*ws.openModule()), once);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ESheetKill, ::testing::Range(0, kKillShards), ShardName);

}  // namespace

}  // namespace esheet_kill_test
