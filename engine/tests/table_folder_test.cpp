#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "support/killed_child.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"

namespace table_folder_test {

// A table keeps the folder it was opened in for its whole life: when the folder is renamed and
// a copy takes its path while the table is open, the table's journal, swaps and renames stay in
// the folder it has open and leave the copy's files alone.

namespace {

namespace fs = std::filesystem;

void rewriteName(GSO_dBHandler& t, int32_t row, const char* name) {
    t.GotoRecord(row);
    ASSERT_TRUE(t.LockRecord());
    t.GotoRecordFromFile(row);
    t.PutText("NAME", name);
    t.UpdateRecord(row);
    t.ReleaseLock();
}

TEST(TableFolder, AClosedTableLeavesTheJournalOfACopyAtItsFormerPath) {
    const std::string base = MakeTempFolder("table-folder");
    const std::string data = base + "/data", moved = base + "/data.old";
    fs::create_directory(data);
    CopyFoxFixture("fox5", data);
    const std::string dbf = data + "/fox5.dbf", cdx = data + "/fox5.cdx";
    {
        GSO_dBHandler first(dbf, true, true);
        first.OpenIndexFile(cdx);
        rewriteName(first, 1, "FIRST");  // its journal is open now
        fs::rename(data, moved);
        fs::copy(moved, data, fs::copy_options::recursive);
        const std::string before = DumpTableState(dbf, cdx);
        // A writer of the copy dies with its change half written: its record stays behind.
        const int killed = RunKilledAt(dbf, cdx, true, xbfault::kWrite, xbfault::Action::KillAfter,
                                       2, [](GSO_dBHandler& t) { rewriteName(t, 2, "HALF"); });
        ASSERT_EQ(killed, -SIGKILL);
        ASSERT_TRUE(fs::exists(data + "/fox5.jnl"));
        first.CloseFile();
        // The next open of the copy takes the dead writer's change back.
        EXPECT_EQ(DumpTableState(dbf, cdx), before);
    }
    EXPECT_FALSE(fs::exists(moved + "/fox5.jnl"));
    fs::remove_all(base);
}

TEST(TableFolder, ARenameStaysInTheFolderTheTableIsOpenIn) {
    const std::string base = MakeTempFolder("table-folder");
    const std::string data = base + "/data", moved = base + "/data.old";
    fs::create_directory(data);
    CopyFoxFixture("fox5", data);
    {
        GSO_dBHandler t(data + "/fox5.dbf", false, true);
        fs::rename(data, moved);
        fs::create_directory(data);
        t.RenameTo(data + "/renamed.dbf");
        t.GotoRecord(1);
        EXPECT_FALSE(t.GetText("NAME").empty());
    }
    EXPECT_TRUE(fs::exists(moved + "/renamed.dbf"));
    EXPECT_FALSE(fs::exists(moved + "/fox5.dbf"));
    EXPECT_FALSE(fs::exists(data + "/renamed.dbf"));
    fs::remove_all(base);
}

}  // namespace

}  // namespace table_folder_test
