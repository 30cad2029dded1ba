#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/killed_child.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_fault.h"
#include "xb_journal.h"
#include "xb_swap.h"

namespace file_swap_test {

// Pack, Zap and Reindex killed before and after every write, sync, truncate, rename and
// removal they make: whoever opens the table next finds the whole old set of files or the
// whole new set, never a mix, and no file of the work left behind.

namespace {

namespace fs = std::filesystem;

struct Operation {
    const char* name;
    std::function<void(GSO_dBHandler&)> work;
};

TEST(FileSwap, AKillAtAnyStepLeavesTheOldSetOrTheNewSet) {
    const Operation operations[] = {
        {"pack", [](GSO_dBHandler& t) { t.Pack(); }},
        {"zap", [](GSO_dBHandler& t) { t.Zap(); }},
        {"reindex", [](GSO_dBHandler& t) { t.Reindex(); }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        // The old set: records 2 and 4 deleted, so that a pack changes table, memo and index.
        const std::string base = MakeTempFolder(std::string("swap-") + op.name);
        const std::string dbf = CopyFoxFixture("fox5", base);
        const std::string cdx = base + "/fox5.cdx";
        {
            GSO_dBHandler t(dbf, false, true);
            t.OpenIndexFile(cdx);
            for (int32_t n : {2, 4}) {
                t.GotoRecord(n);
                t.MarkDeleted();
            }
        }
        const std::set<std::string> names = FolderNames(base);
        const std::string oldSet = DumpTableState(dbf, cdx);
        std::string newSet;
        {
            const std::string dir = MakeTempFolder(std::string("swap-new-") + op.name);
            fs::copy(base, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            {
                GSO_dBHandler t(dir + "/fox5.dbf", false, true);
                t.OpenIndexFile(dir + "/fox5.cdx");
                op.work(t);
            }
            newSet = DumpTableState(dir + "/fox5.dbf", dir + "/fox5.cdx");
        }
        if (std::string(op.name) != "reindex") {
            ASSERT_NE(newSet, oldSet);
        }

        for (xbfault::Action action : {xbfault::Action::KillBefore, xbfault::Action::KillAfter}) {
            int64_t n = 1;
            bool sawOld = false, sawNew = false;
            for (;; ++n) {
                SCOPED_TRACE(testing::Message()
                             << "step " << n << " kill "
                             << (action == xbfault::Action::KillBefore ? "before" : "after"));
                const std::string dir = MakeTempFolder(std::string("swap-run-") + op.name);
                fs::copy(base, dir,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
                const std::string runDbf = dir + "/fox5.dbf", runCdx = dir + "/fox5.cdx";
                const int status =
                    RunKilledAt(runDbf, runCdx, false, kEveryFileOperation, action, n, op.work);
                ASSERT_TRUE(status == -SIGKILL || status == kChildFinished) << status;
                const std::string found = DumpTableState(runDbf, runCdx);
                ASSERT_TRUE(found == oldSet || found == newSet) << found;
                sawOld = sawOld || found == oldSet;
                sawNew = sawNew || found == newSet;
                EXPECT_EQ(FolderNames(dir), names);
                fs::remove_all(dir);
                if (status == kChildFinished) break;
            }
            EXPECT_GT(n, 10);
            EXPECT_TRUE(sawOld);
            EXPECT_TRUE(sawNew);
        }
    }
}

// A record whose new files wait in a folder below the table's still holds when another
// workstation reaches the folder under another path.
TEST(FileSwap, ARecordWithStagedFilesInASubfolderHoldsUnderAnotherPath) {
    const std::string base = MakeTempFolder("swap-moved");
    const auto write = [](const std::string& path, const char* text) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    const auto read = [](const std::string& path) {
        std::string text(16, '\0');
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return std::string();
        text.resize(std::fread(text.data(), 1, text.size(), f));
        std::fclose(f);
        return text;
    };
    fs::create_directories(base + "/here/stage");
    write(base + "/here/t.dbf", "old");
    // A restore's record: files of the whole folder, staged in a folder inside it.
    {
        XbFileSwap swap(base + "/here/.restore.dbf");
        swap.StageAs(base + "/here/stage/t.dbf", base + "/here/t.dbf");
        swap.Begin();
        write(base + "/here/stage/t.dbf", "new");
        swap.Commit();
        // Gone before its renames: the record stays for the next open.
    }
    fs::rename(base + "/here", base + "/there");
    ASSERT_TRUE(xbSwapPending(base + "/there/.restore.dbf"));
    xbSettleSwap(base + "/there/.restore.dbf");
    EXPECT_EQ(read(base + "/there/t.dbf"), "new");
    EXPECT_FALSE(xbSwapPending(base + "/there/.restore.dbf"));
}

}  // namespace

namespace {

// A swap of new files (a copy) that finds a file under one of its names when it renames them
// in replaces nothing: it stops naming that file, and leaves neither staged files nor a record.
TEST(FileSwap, NewFilesNeverReplaceAFileMadeMeanwhile) {
    const std::string dir = MakeTempFolder("swap-new");
    const std::string target = dir + "/c.dbf";
    XbFileSwap swap(target);
    const std::string staged = swap.Stage(target, ".dbf");
    swap.Begin();
    WriteBytes(staged, "copied");
    swap.Commit();
    WriteBytes(target, "made meanwhile");
    try {
        swap.Apply(false);
        ADD_FAILURE() << "the rename replaced a file";
    } catch (const EXbError& e) {
        EXPECT_EQ(e.SystemError(), EEXIST);
        EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
    }
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"c.dbf"});
    EXPECT_EQ(ReadBytes(target), "made meanwhile");
}

// The record of a swap is made under its own name, in its exact letter case: a user's file whose
// name differs only in case is never written, and no journal fault is left for later checks.
TEST(FileSwap, TheRecordIsNeverAFileWhoseNameDiffersInCase) {
    const std::string dir = MakeTempFolder("swap-case");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    WriteBytes(dir + "/FOX5.JNL", "a user's notes");
    {
        GSO_dBHandler t(dbf, false, true);
        t.Pack();
    }
    EXPECT_EQ(ReadBytes(dir + "/FOX5.JNL"), "a user's notes");
    EXPECT_FALSE(fs::exists(dir + "/fox5.jnl"));
    EXPECT_EQ(xbJournalLeftBehind(dbf), kNothingLeft);
}

// A committed record is finished also where its rename was done as a link then an unlink and
// killed between (a file system that refuses a rename without replacing): the new name keeps
// the file, the staged name goes; and a record whose staged file was swapped for another after
// its commit moves nothing in.
TEST(FileSwap, ACommittedRecordFinishesOnlyTheFilesItWasWrittenFor) {
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "both names of one file" : "staged file replaced");
        const std::string dir = MakeTempFolder(linked ? "swap-linked" : "swap-replaced");
        const std::string target = dir + "/c.dbf";
        std::string staged;
        {
            XbFileSwap swap(target);
            staged = swap.Stage(target, ".dbf");
            swap.Begin();
            WriteBytes(staged, "copied");
            swap.Commit();
            if (linked) {
                ASSERT_EQ(::link(staged.c_str(), target.c_str()), 0);
            } else {
                WriteBytes(dir + "/planted", "planted");  // made while the staged one is there
                fs::rename(dir + "/planted", staged);
            }
        }  // killed: the record stays
        xbSettleSwap(target);
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        if (linked) {
            EXPECT_EQ(names, std::set<std::string>{"c.dbf"});
            EXPECT_EQ(ReadBytes(target), "copied");
        } else {
            EXPECT_FALSE(fs::exists(target));
            EXPECT_EQ(ReadBytes(staged), "planted");
            EXPECT_TRUE(fs::exists(dir + "/c.jnl.bad"));
        }
        EXPECT_FALSE(fs::exists(dir + "/c.jnl"));
    }
}

}  // namespace

}  // namespace file_swap_test
