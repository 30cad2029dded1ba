#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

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
constexpr int kFinished = 10;

// Every record (deletion mark, fields and memos) and every tag's walk.
std::string DumpTable(const std::string& dbf, const std::string& cdx) {
    GSO_dBHandler t(dbf, true, false);
    t.OpenIndexFile(cdx);
    std::string out;
    for (int32_t n = 1; n <= t.RecordCount(); ++n) {
        t.GotoRecord(n);
        for (int f = 1; f <= t.FieldCount(); ++f)
            out += (t.IsMemoField(f) ? t.MemoTextAt(f) : t.GetTextAt(f)) + "|";
        out += t.RecordMarkedDeleted() ? "*\n" : "\n";
    }
    GSobjIndexFile* file = t.IndexFile(1);
    for (int i = 0; i < file->TagCount(); ++i) {
        const std::string name = file->TagByIndex(i)->Name();
        t.SelectTag(name, false);
        out += name + ":";
        for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext))
            out += " " + std::to_string(t.RecordNumber());
        out += "\n";
    }
    return out;
}

std::set<std::string> FileNames(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

struct Operation {
    const char* name;
    std::function<void(GSO_dBHandler&)> work;
};

// Runs `work` in a child on its own open of the table; its n-th step is a kill.
int RunKilledAt(const std::string& dbf, const std::string& cdx, bool shared, xbfault::Action action,
                int64_t n, const std::function<void(GSO_dBHandler&)>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 1;
        try {
            GSO_dBHandler t(dbf, shared, true);
            t.OpenIndexFile(cdx);
            xbfault::SetPlan({kEveryStep, n, action});
            work(t);
            status = xbfault::Fired() ? 0 : kFinished;
            xbfault::ClearPlan();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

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
    const std::set<std::string> names = FileNames(base);
    const std::string oldState = DumpTable(dbf, base + "/fox5.cdx");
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
            newState = DumpTable(dir + "/fox5.dbf", dir + "/fox5.cdx");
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
                    const int status = RunKilledAt(runDbf, runCdx, shared, action, n, op.work);
                    ASSERT_TRUE(status == -SIGKILL || status == kFinished) << status;
                    const std::string found = DumpTable(runDbf, runCdx);
                    ASSERT_TRUE(found == oldState || found == newState) << found;
                    sawOld = sawOld || found == oldState;
                    sawNew = sawNew || found == newState;
                    EXPECT_EQ(FileNames(dir), names);
                    fs::remove_all(dir);
                    if (status == kFinished) break;
                    ASSERT_LT(n, 200);
                }
                EXPECT_TRUE(sawOld && sawNew);
            }
        }
    }
}

}  // namespace
