#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "data/data_module.h"
#include "dmv/rr_merge.h"
#include "dmv/srs_merge.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/dmv_test_records.h"
#include "support/killed_at_write.h"
#include "support/merge_test_tables.h"

// A merge killed at any write, then run again over the same file, of either vendor: every
// answer is stored once, its parties live once, never twice (an answer whose record is stored
// is passed over; one killed before its record is written is merged whole again).

namespace {

const TDateTime kNow = dates::EncodeDate(2026, 12, 15) + dates::EncodeTime(10, 30, 0, 0);

// Two answers of one page each: an owner and a legal owner, and an owner alone.
const char kResponse[] =
    "DATE OF RESPONSE:12/10/26         INQ00000000000001\r\n"
    "SEQ:R000001     2001\r\n"
    "R/O:JOHN SMITH\r\n"
    "R/OCITY:FRESNO, CA 93721\r\n"
    "L/O:FIRST BANK\r\n"
    "L/OCITY:SACRAMENTO, CA 95814\r\n"
    "DONE\r\n"
    "DATE OF RESPONSE:12/10/26         INQ00000000000001\r\n"
    "SEQ:R000002     2002\r\n"
    "R/O:ANN LEE\r\n"
    "R/OCITY:SANTA CRUZ, CA 95060\r\n"
    "DONE";

// The same two answers from the SRS vendor.
std::string srsAnswers() {
    return crlf({recordLine("000001", "IR", {{15, "121526"}, {67, "2001"}}),
                 recordLine("000001", "A1", {{34, "93721"}}),
                 recordLine("000001", "A2", {{9, "JOHN SMITH"}, {69, "FRESNO"}}),
                 recordLine("000001", "D1", {{17, "FIRST BANK"}, {77, "SACRAMENTO"}}),
                 recordLine("000002", "IR", {{15, "121526"}, {67, "2002"}}),
                 recordLine("000002", "A1", {{34, "95060"}}),
                 recordLine("000002", "A2", {{9, "ANN LEE"}, {69, "SANTA CRUZ"}})});
}

// Live parties (type not "D"), counted by order, control, type and name.
std::map<std::string, int> liveParties(TMyDataModule& dm) {
    std::map<std::string, int> live;
    for (const std::string& row : partyRows(dm)) {
        const size_t control = row.find('|'), type = row.find('|', control + 1);
        if (row.compare(type + 1, 2, "D|") == 0) continue;
        ++live[row.substr(0, row.find('|', row.find('|', type + 1) + 1))];
    }
    return live;
}

struct Vendor {
    const char* what;
    // Writes the vendor's file (again) and merges it.
    std::function<void(TMyDataModule&, const DataFolderFixture&)> merge;
};

void runRr(TMyDataModule& dm, const DataFolderFixture& ws) {
    const std::string vendor = ws.tempFolder() + "rr";
    std::filesystem::create_directories(vendor);
    writeBytes(vendor + "/RESPONSE.MVR", kResponse);
    RrMergeOptions o;
    o.ResponseFile = vendor + "/RESPONSE.MVR";
    o.ArchiveFolder = ws.tempFolder() + "archive";
    o.Clock = [] { return kNow; };
    RrMerge(dm, o).Run();
}

void runSrs(TMyDataModule& dm, const DataFolderFixture& ws) {
    SrsMergeOptions o;
    o.MergeDate = ws.dataFolder() + "ANS0613.ABC";
    writeBytes(o.MergeDate, srsAnswers());
    o.Clock = [] { return kNow; };
    SrsMerge(dm, o).Run();
}

TEST(MergeKill, AMergeKilledAndRunAgainStoresEachAnswerOnce) {
    ui::SilentUserDialogs user;  // the closing messages differ with the moment of the kill
    for (const Vendor& v : {Vendor{"RR", runRr}, Vendor{"SRS", runSrs}}) {
        SCOPED_TRACE(v.what);
        std::map<std::string, int> expected;
        std::vector<std::string> ksrs, orders;
        auto state = [&](TMyDataModule& dm) {
            ksrs = ksrRows(dm);
            orders = {orderRow(dm, 2001), orderRow(dm, 2002)};
            return liveParties(dm);
        };
        {
            DataFolderFixture ws;
            auto dm = ws.openModule();
            insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}});
            v.merge(*dm, ws);
            expected = state(*dm);
        }
        ASSERT_EQ(expected.size(), 3u);
        ASSERT_EQ(ksrs.size(), 2u);
        const std::vector<std::string> wholeKsrs = ksrs, wholeOrders = orders;
        bool finished = false;
        int killed = 0;
        for (int64_t n = 1; !finished && n < 400; n += 2) {
            SCOPED_TRACE(n);
            DataFolderFixture ws;
            {
                auto dm = ws.openModule();
                insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}});
            }
            // The merge, on its own open of the tables, killed at its n-th write.
            finished = RunKilledAtWrite(ws, n, [&](TMyDataModule& dm) { v.merge(dm, ws); });
            if (!finished) ++killed;
            auto dm = ws.openModule();
            v.merge(*dm, ws);
            EXPECT_EQ(state(*dm), expected);
            EXPECT_EQ(ksrs, wholeKsrs);
            EXPECT_EQ(orders, wholeOrders);
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(killed, 5);
    }
}

}  // namespace
