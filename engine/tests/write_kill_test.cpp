#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/killed_child.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_fault.h"

// Ordinary writes (append, rewrite, delete, a memo rewritten) killed before and after every
// write, sync and truncate they make, on a shared and on an exclusive table: whoever opens the
// table next finds the records, their memos and every tag as they were before the write or as
// the write leaves them, and no journal left beside the table.

namespace {

namespace fs = std::filesystem;

constexpr unsigned kEveryStep = xbfault::kWrite | xbfault::kSync | xbfault::kTruncate;

struct Operation {
    const char* name;
    std::function<void(GSO_dBHandler&)> work;
};

TEST(WriteKill, AKillAtAnyStepLeavesTheOldStateOrTheNewOne) {
    const Operation operations[] = {
        {"append with a memo",
         [](GSO_dBHandler& t) {
             t.BlankRecord();
             t.PutNumber("ID", 77);
             t.PutText("NAME", "Appended");
             t.PutText("NOTES", "a new memo");
             t.AppendRecord();
         }},
        {"rewrite",
         [](GSO_dBHandler& t) {
             t.GotoRecord(3);
             t.PutNumber("ID", 78);
             t.PutText("NAME", "Aaa first");
             t.UpdateRecord(3);
         }},
        {"delete",
         [](GSO_dBHandler& t) {
             t.GotoRecord(2);
             t.MarkDeleted();
         }},
        // Record 1's memo fills one block: the new text takes blocks at the end.
        {"memo rewrite",
         [](GSO_dBHandler& t) {
             t.GotoRecord(1);
             t.PutText("NAME", "Grown");
             t.PutText("NOTES", std::string(150, 'g'));
             t.UpdateRecord(1);
         }},
    };
    const std::string base = MakeTempFolder("write-kill");
    const std::string dbf = CopyFoxFixture("fox5", base);
    const std::set<std::string> names = FolderNames(base);
    const std::string oldState = DumpTableState(dbf, base + "/fox5.cdx");
    for (const Operation& op : operations) {
        std::string newState;
        {
            const std::string dir = MakeTempFolder("write-kill-new");
            fs::copy(base, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            {
                GSO_dBHandler t(dir + "/fox5.dbf", true, true);
                t.OpenIndexFile(dir + "/fox5.cdx");
                op.work(t);
            }
            newState = DumpTableState(dir + "/fox5.dbf", dir + "/fox5.cdx");
            fs::remove_all(dir);
        }
        ASSERT_NE(newState, oldState) << op.name;
        for (bool shared : {true, false}) {
            for (xbfault::Action action :
                 {xbfault::Action::KillBefore, xbfault::Action::KillAfter}) {
                bool sawOld = false, sawNew = false;
                for (int64_t n = 1;; ++n) {
                    SCOPED_TRACE(testing::Message()
                                 << op.name << (shared ? " shared" : " exclusive") << " step " << n
                                 << (action == xbfault::Action::KillBefore ? " before" : " after"));
                    const std::string dir = MakeTempFolder("write-kill-run");
                    fs::copy(base, dir,
                             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
                    const std::string runDbf = dir + "/fox5.dbf", runCdx = dir + "/fox5.cdx";
                    const int status =
                        RunKilledAt(runDbf, runCdx, shared, kEveryStep, action, n, op.work);
                    ASSERT_TRUE(status == -SIGKILL || status == kChildFinished) << status;
                    const std::string found = DumpTableState(runDbf, runCdx);
                    ASSERT_TRUE(found == oldState || found == newState) << found;
                    sawOld = sawOld || found == oldState;
                    sawNew = sawNew || found == newState;
                    EXPECT_EQ(FolderNames(dir), names);
                    fs::remove_all(dir);
                    if (status == kChildFinished) break;
                    ASSERT_LT(n, 200);
                }
                EXPECT_TRUE(sawOld && sawNew);
            }
        }
    }
}

}  // namespace
