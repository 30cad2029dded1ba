#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "support/killed_child.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_fault.h"
#include "xb_table_check.h"
#include "xb_table_indexes.h"

namespace write_kill_test {

// Ordinary writes (append, rewrite, delete, a memo rewritten) killed before and after every
// write, sync and truncate they make, on a shared and on an exclusive table: whoever opens the
// table next finds the records, their memos and every tag as they were before the write or as
// the write leaves them, and no journal left beside the table. On a shared table a second
// writer that had the table open before the kill rewrites a row the write touched under its
// lock, and keeps none of the half change.

namespace {

namespace fs = std::filesystem;

constexpr unsigned kEveryStep = xbfault::kWrite | xbfault::kSync | xbfault::kTruncate;

struct Operation {
    const char* name;
    std::function<void(GSO_dBHandler&)> work;
    int32_t row;  // a row the work writes (or any, for an append)
};

// Every problem xbtool check would name in the table's tags.
std::string tagProblems(const std::string& dbf, const std::string& cdx) {
    TableWithIndexes t(dbf, true, false);
    t.OpenIndex(cdx);
    std::string out;
    for (GSobjIndexFile* file : t.Indexes())
        for (int i = 0; i < file->TagCount(); ++i) {
            size_t missing = 0;
            for (const std::string& p : xbCheckTag(t, *file->TagByIndex(i), missing))
                out += file->TagByIndex(i)->Name() + ": " + p + "\n";
        }
    return out;
}

// The second writer: locks the row, reads it under the lock and changes QTY only.
void rewriteQuantity(GSO_dBHandler& t, int32_t row) {
    t.GotoRecord(row);
    ASSERT_TRUE(t.LockRecord());
    t.GotoRecordFromFile(row);
    t.PutNumber("QTY", 999);
    t.UpdateRecord(row);
    t.ReleaseLock();
}

// The state of a copy of `from` after `work` and the second writer's rewrite of `row`.
std::string stateAfter(const std::string& from, const std::function<void(GSO_dBHandler&)>& work,
                       int32_t row) {
    const std::string dir = MakeTempFolder("write-kill-expect");
    fs::copy(from, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    {
        GSO_dBHandler t(dir + "/fox5.dbf", true, true);
        t.OpenIndexFile(dir + "/fox5.cdx");
        if (work) work(t);
        if (row > 0) rewriteQuantity(t, row);
    }
    const std::string state = DumpTableState(dir + "/fox5.dbf", dir + "/fox5.cdx");
    fs::remove_all(dir);
    return state;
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
         },
         1},
        {"rewrite",
         [](GSO_dBHandler& t) {
             t.GotoRecord(3);
             t.PutNumber("ID", 78);
             t.PutText("NAME", "Aaa first");
             t.UpdateRecord(3);
         },
         3},
        {"delete",
         [](GSO_dBHandler& t) {
             t.GotoRecord(2);
             t.MarkDeleted();
         },
         2},
        // Record 1's memo fills one block: the new text takes blocks at the end.
        {"memo rewrite",
         [](GSO_dBHandler& t) {
             t.GotoRecord(1);
             t.PutText("NAME", "Grown");
             t.PutText("NOTES", std::string(150, 'g'));
             t.UpdateRecord(1);
         },
         1},
    };
    const std::string base = MakeTempFolder("write-kill");
    const std::string dbf = CopyFoxFixture("fox5", base);
    const std::set<std::string> names = FolderNames(base);
    const std::string oldState = DumpTableState(dbf, base + "/fox5.cdx");
    for (const Operation& op : operations) {
        const std::string newState = stateAfter(base, op.work, 0);
        const std::string oldRewritten = stateAfter(base, nullptr, op.row);
        const std::string newRewritten = stateAfter(base, op.work, op.row);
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
                    std::optional<GSO_dBHandler> other;  // open before the kill
                    if (shared) {
                        other.emplace(runDbf, true, true);
                        other->OpenIndexFile(runCdx);
                    }
                    const int status =
                        RunKilledAt(runDbf, runCdx, shared, kEveryStep, action, n, op.work);
                    ASSERT_TRUE(status == -SIGKILL || status == kChildFinished) << status;
                    if (other) {
                        rewriteQuantity(*other, op.row);
                        other.reset();
                    }
                    const std::string found = DumpTableState(runDbf, runCdx);
                    const std::string& wasOld = shared ? oldRewritten : oldState;
                    const std::string& wasNew = shared ? newRewritten : newState;
                    ASSERT_TRUE(found == wasOld || found == wasNew) << found;
                    if (shared) {
                        EXPECT_EQ(tagProblems(runDbf, runCdx), "");
                    }
                    sawOld = sawOld || found == wasOld;
                    sawNew = sawNew || found == wasNew;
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

// The header's record count as the table file holds it, and the whole rows after its header.
std::pair<uint32_t, uint64_t> countAndRows(const std::string& dbf) {
    const std::string bytes = ReadBytes(dbf);
    const auto at = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint32_t count = at(4) | at(5) << 8 | at(6) << 16 | uint32_t{at(7)} << 24;
    const uint32_t header = at(8) | at(9) << 8, length = at(10) | at(11) << 8;
    return {count, (bytes.size() - header) / length};
}

// An append of a row without memo text to a table without index files writes no journal
// record: the row goes first, the header that counts it last. Killed before or after any write, the
// table opens with the old rows or with the new row whole, and the next append leaves a header that
// counts every row of the file.
TEST(WriteKill, AnAppendWithoutIndexIsWholeAfterAKillAndTheNextAppendCountsIt) {
    const std::string base = MakeTempFolder("append-kill");
    const std::string table = base + "/plain.dbf";
    {
        GSO_DBFoxBuild build(table);
        build.AddFieldDesc("ID", 'N', 8, 0);
        build.AddFieldDesc("NAME", 'C', 20, 0);
        build.AddFieldDesc("NOTES", 'M', 10, 0);
        build.WriteNewTable();
        GSO_dBHandler t(table, false, true);
        for (int i = 1; i <= 3; ++i) {
            t.BlankRecord();
            t.PutNumber("ID", i);
            t.PutText("NAME", "Row " + std::to_string(i));
            t.PutText("NOTES", std::string(100 * i, 'm'));
            t.AppendRecord();
        }
    }
    const std::set<std::string> names = FolderNames(base);
    const auto append = [](const char* name) {
        return [name](GSO_dBHandler& t) {
            t.BlankRecord();
            t.PutNumber("ID", 9);
            t.PutText("NAME", name);
            t.AppendRecord();
        };
    };
    const std::string oldState = DumpTableState(table, "");
    std::string newState;
    {
        const std::string dir = MakeTempFolder("append-kill-new");
        fs::copy(base, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        {
            GSO_dBHandler t(dir + "/plain.dbf", true, true);
            append("Appended")(t);
        }
        newState = DumpTableState(dir + "/plain.dbf", "");
        fs::remove_all(dir);
    }
    ASSERT_NE(newState, oldState);
    for (bool shared : {true, false}) {
        for (xbfault::Action action : {xbfault::Action::KillBefore, xbfault::Action::KillAfter}) {
            bool sawOld = false, sawNew = false;
            for (int64_t n = 1;; ++n) {
                SCOPED_TRACE(testing::Message()
                             << (shared ? "shared" : "exclusive") << " step " << n
                             << (action == xbfault::Action::KillBefore ? " before" : " after"));
                const std::string dir = MakeTempFolder("append-kill-run");
                fs::copy(base, dir,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
                const std::string dbf = dir + "/plain.dbf";
                const int status =
                    RunKilledAt(dbf, "", shared, kEveryStep, action, n, append("Appended"));
                ASSERT_TRUE(status == -SIGKILL || status == kChildFinished) << status;
                const std::string found = DumpTableState(dbf, "");
                ASSERT_TRUE(found == oldState || found == newState) << found;
                sawOld = sawOld || found == oldState;
                sawNew = sawNew || found == newState;
                EXPECT_EQ(FolderNames(dir), names);
                {
                    GSO_dBHandler t(dbf, true, true);
                    append("Next")(t);
                }
                const auto [count, rows] = countAndRows(dbf);
                EXPECT_EQ(count, rows);
                EXPECT_EQ(rows, found == newState ? 5u : 4u);
                GSO_dBHandler t(dbf, true, false);
                t.GotoRecord(static_cast<int32_t>(rows));
                EXPECT_EQ(t.GetText("NAME"), "Next");
                EXPECT_EQ(t.MemoTextAt(t.FieldNumberOf("NOTES")), "");
                t.CloseFile();
                fs::remove_all(dir);
                if (status == kChildFinished) break;
                ASSERT_LT(n, 50);
            }
            // The row is the first write: killed after it, the append is there.
            EXPECT_TRUE(sawNew);
            EXPECT_EQ(sawOld, action == xbfault::Action::KillBefore);
        }
    }
}

}  // namespace

}  // namespace write_kill_test
