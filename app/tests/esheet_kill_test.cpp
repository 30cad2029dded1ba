// The quick-entry sheet's post killed at each write in a child process, then saved again as
// the user would after a restart: every vehicle becomes exactly one order.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>

#include "app/esheet/esheet_sheet.h"
#include "data/data_module.h"
#include "data/record_fields.h"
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

// Each step runs in a child process of its own, as a program started anew: the quick-entry sheet
// belongs to the running program, so a restart after the kill finds the rows the killed one left.
TEST(ESheetKill, APostKilledAtAnyWritePostsEachRowOnce) {
    ui::SilentUserDialogs user;
    constexpr int64_t kNever = INT64_MAX;
    bool finished = false;
    int killed = 0;
    for (int64_t n = 1; !finished && n < 200; ++n) {
        SCOPED_TRACE(n);
        DataFolderFixture ws;
        ASSERT_TRUE(RunKilledAtWrite(ws, kNever, fillPage));
        finished =
            RunKilledAtWrite(ws, n, [](TMyDataModule& dm) { esheet::PostSheet(dm, "BAYTOW"); });
        if (!finished) ++killed;
        // Save Record pressed again after the restart: the page is left empty.
        EXPECT_TRUE(RunKilledAtWrite(ws, kNever, [](TMyDataModule& dm) {
            esheet::PostSheet(dm, "BAYTOW");
            TXbDataSet& sheet = dm.tbESheets;
            for (sheet.First(); !sheet.Eof(); sheet.Next())
                if (!rec::text(sheet, "LIC").empty()) throw std::runtime_error("a row is left");
        }));
        const std::map<std::string, int> once = {{"ONE", 1}, {"TWO", 1}};
        EXPECT_EQ(ordersByPlate(*ws.openModule()), once);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(killed, 5);
}

}  // namespace

}  // namespace esheet_kill_test
