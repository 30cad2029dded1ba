#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "data/data_module.h"
#include "dmv/rr_merge.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/killed_at_write.h"
#include "support/merge_test_tables.h"
#include "xb_fault.h"

// An RR merge killed at any write, then run again over the same response: every answer's
// parties are live once, never twice (the look-up of the old parties finds them all).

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

void runMerge(TMyDataModule& dm, const std::string& vendor, const std::string& archive) {
    writeBytes(vendor + "/RESPONSE.MVR", kResponse);
    RrMergeOptions o;
    o.ResponseFile = vendor + "/RESPONSE.MVR";
    o.ArchiveFolder = archive;
    o.Clock = [] { return kNow; };
    RrMerge(dm, o).Run();
}

TEST(RrMergeKill, AMergeKilledAndRunAgainKeepsEachPartyLiveOnce) {
    ui::ScriptedUserDialogs user;
    std::map<std::string, int> expected;
    bool finished = false;
    int killed = 0;
    for (int64_t n = 1; !finished && n < 400; n += 3) {
        SCOPED_TRACE(n);
        DataFolderFixture ws;
        const std::string vendor = ws.tempFolder() + "rr", archive = ws.tempFolder() + "archive";
        std::filesystem::create_directories(vendor);
        {
            auto dm = ws.openModule();
            insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}});
            runMerge(*dm, vendor, archive);  // the first answer, merged whole
            if (expected.empty()) expected = liveParties(*dm);
        }
        // The second merge, on its own open of the tables, killed at its n-th write.
        finished =
            RunKilledAtWrite(ws, n, [&](TMyDataModule& dm) { runMerge(dm, vendor, archive); });
        if (!finished) ++killed;
        auto dm = ws.openModule();
        runMerge(*dm, vendor, archive);
        EXPECT_EQ(liveParties(*dm), expected);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(killed, 5);
    EXPECT_EQ(expected.size(), 3u);
}

}  // namespace
