#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_journal.h"
#include "xb_restore_record.h"
#include "xb_swap.h"

namespace restore_record_test {

// A restore of a whole folder replaces many tables under one record: every open of a table of
// that folder settles what a dead restore left, refuses while a live one works (other than its
// own checks of what it staged), and so never reads a mix of old and new files.

namespace {

namespace fs = std::filesystem;

constexpr const char* kExtensions[] = {".dbf", ".fpt", ".cdx"};

// A restore that replaces the files of fox5 in `folder` by those in `from`, staged.
std::unique_ptr<XbFileSwap> stagedRestore(const std::string& folder, const std::string& from) {
    auto swap = std::make_unique<XbFileSwap>(xbRestoreRecordTable(folder));
    for (const char* ext : kExtensions)
        swap->StageAs(folder + "/stagedf5" + ext, folder + "/fox5" + ext);
    swap->Begin();
    for (const char* ext : kExtensions)
        fs::copy_file(from + "/fox5" + ext, folder + "/stagedf5" + ext);
    return swap;
}

int32_t recordsOf(const std::string& table) {
    GSO_dBHandler t(table, true, false);
    return t.RecordCount();
}

TEST(RestoreRecord, ATableOpenSettlesARestoreOrRefusesWhileOneWorks) {
    const std::string folder = MakeTempFolder("restore-record");
    const std::string dbf = CopyFoxFixture("fox5", folder);
    const std::string other = MakeTempFolder("restore-record-new");
    const std::string replacement = CopyFoxFixture("fox5", other);
    {
        GSO_dBHandler t(replacement, false, true);
        t.Zap();
    }
    const int32_t before = recordsOf(dbf);
    ASSERT_GT(before, 0);

    // At work in another process (here another open of the record): the open refuses, naming
    // the table; the restoring process itself opens what it staged.
    {
        auto swap = stagedRestore(folder, other);
        try {
            GSO_dBHandler t(dbf, true, false);
            ADD_FAILURE() << "opened during a restore";
        } catch (const EXbError& e) {
            EXPECT_EQ(e.Code(), XbMsg::InUseByOther);
            EXPECT_NE(std::string(e.what()).find("fox5.dbf"), std::string::npos) << e.what();
        }
        const XbOwnRestore own(folder);
        EXPECT_EQ(recordsOf(folder + "/stagedf5.dbf"), 0);
    }
    // Rolled back by its owner: the old table.
    EXPECT_EQ(recordsOf(dbf), before);

    // Committed, then dead before its renames: the next open finishes it.
    {
        auto swap = stagedRestore(folder, other);
        swap->Commit();
    }
    ASSERT_TRUE(xbRestorePending(dbf));
    EXPECT_EQ(recordsOf(dbf), 0);
    EXPECT_FALSE(xbRestorePending(dbf));
    for (const char* ext : kExtensions) EXPECT_FALSE(fs::exists(folder + "/stagedf5" + ext));
}

// A record planted in the folder may name only files a restore stages: one naming the tables
// themselves is set aside, and no open removes or moves a table by it.
TEST(RestoreRecord, APlantedRecordNamingTheTablesChangesNoTable) {
    const std::string folder = MakeTempFolder("restore-record-planted");
    const std::string dbf = CopyFoxFixture("fox5", folder);
    const int32_t before = recordsOf(dbf);
    const char* const records[] = {
        "XBSWAP 1\nP\nfox5.dbf\tstagedf5.dbf\nEND\n",  // "staged": removed on rollback
        "XBSWAP 1\nP\nfox5.fpt\tx.fpt\nfox5.cdx\tx.cdx\nEND\n",
        "XBSWAP 1\nC\nfox5.fpt\tfox5.dbf\nEND\n",  // moved over the table
        "XBSWAP 1\nC\n../restore-record-planted/fox5.cdx\tfox5.dbf\nEND\n",
    };
    for (const char* text : records) {
        SCOPED_TRACE(text);
        {
            std::FILE* f = std::fopen((folder + "/.restore.jnl").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs(text, f);
            std::fclose(f);
        }
        try {
            EXPECT_EQ(recordsOf(dbf), before);
        } catch (const EXbError& e) {
            EXPECT_EQ(e.Code(), XbMsg::JournalRefused) << e.what();
        }
        EXPECT_EQ(recordsOf(dbf), before);
        for (const char* ext : kExtensions) EXPECT_TRUE(fs::exists(folder + "/fox5" + ext)) << ext;
        EXPECT_FALSE(xbRestorePending(dbf));
    }

    // A committed record whose original is a folder of the data folder, both files known by
    // their numbers as a real record knows them: set aside with a word, never renamed over,
    // and the tables open.
    fs::create_directory(folder + "/Merged");
    WriteBytes(folder + "/abcdefgh.dbf", "planted");
    struct stat merged, staged;
    ASSERT_EQ(::stat((folder + "/Merged").c_str(), &merged), 0);
    ASSERT_EQ(::stat((folder + "/abcdefgh.dbf").c_str(), &staged), 0);
    char ids[40];
    std::snprintf(ids, sizeof ids, "\t%016llx\t%016llx",
                  static_cast<unsigned long long>(merged.st_ino),
                  static_cast<unsigned long long>(staged.st_ino));
    WriteBytes(folder + "/.restore.jnl",
               std::string("XBSWAP 2\nC\nabcdefgh.dbf\tMerged") + ids + "\nEND\n");
    std::vector<std::string> notices;
    xbSetJournalNotice([&](const std::string& text) { notices.push_back(text); });
    for (int open = 0; open < 2; ++open) EXPECT_EQ(recordsOf(dbf), before);
    xbSetJournalNotice(nullptr);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("names Merged"), std::string::npos) << notices[0];
    EXPECT_TRUE(fs::is_directory(folder + "/Merged"));
    EXPECT_FALSE(xbRestorePending(dbf));
}

}  // namespace

}  // namespace restore_record_test
