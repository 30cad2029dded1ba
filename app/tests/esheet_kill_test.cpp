// The quick-entry sheet's post killed at each write in a child process, then saved again as
// the user would after a restart: every vehicle becomes exactly one order.
#include <gtest/gtest.h>

#include <map>

#include "app/esheet/esheet_sheet.h"
#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/killed_at_write.h"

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

TEST(ESheetKill, APostKilledAtAnyWritePostsEachRowOnce) {
    ui::SilentUserDialogs user;
    bool finished = false;
    int killed = 0;
    for (int64_t n = 1; !finished && n < 200; ++n) {
        SCOPED_TRACE(n);
        DataFolderFixture ws;
        fillPage(*ws.openModule());
        finished =
            RunKilledAtWrite(ws, n, [](TMyDataModule& dm) { esheet::PostSheet(dm, "BAYTOW"); });
        if (!finished) ++killed;

        auto dm = ws.openModule();
        esheet::PostSheet(*dm, "BAYTOW");  // Save Record pressed again
        const std::map<std::string, int> once = {{"ONE", 1}, {"TWO", 1}};
        EXPECT_EQ(ordersByPlate(*dm), once);
        TXbDataSet& sheet = dm->tbESheets;
        for (sheet.First(); !sheet.Eof(); sheet.Next()) EXPECT_EQ(rec::text(sheet, "LIC"), "");
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(killed, 5);
}

}  // namespace
