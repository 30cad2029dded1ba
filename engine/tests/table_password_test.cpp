/*
 * Tests that changing a table's key re-enciphers its files while every read stays the same. Each
 * test works in its own temporary folder, captures rows, tag order or raw bytes with the helpers
 * below, runs ChangePassword or CopyTable, then reopens the files to compare. Changes go through
 * handlers opened as (false, true), and a scope closes each handler before its files are read
 * back. StoppedKeyChange interrupts a change by overriding GotoRecord, either killing the process
 * or throwing.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>

#include "support/child_process.h"
#include "support/handler_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"

namespace table_password_test {

// A new key for a table: records, memos, field list and index files re-enciphered, and the
// files left whole when the change fails or the process dies midway.

namespace {

namespace fs = std::filesystem;

// Every record in file order: deletion mark, raw field texts and memo texts.
std::vector<std::string> contents(GSO_dBHandler& t) {
    // Walks record numbers 1 to RecordCount with GotoRecord, so it leaves the last record current;
    // an empty table gives an empty list. A row starts with "*" for a deleted record or a space,
    // then adds "|" before each field, e.g. " |A|m" for a live record with text "A" and memo "m".
    std::vector<std::string> rows;
    for (int32_t n = 1; n <= t.RecordCount(); ++n) {
        t.GotoRecord(n);
        std::string row = t.RecordMarkedDeleted() ? "*" : " ";
        for (int f = 1; f <= t.FieldCount(); ++f)
            row += "|" + (t.IsMemoField(f) ? t.MemoTextAt(f) : t.GetRawAt(f));
        rows.push_back(row);
    }
    return rows;
}

// The bytes of every file in `dir`, by name.
std::map<std::string, std::string> folderBytes(const std::string& dir) {
    // A std::map keyed by file name, so two results are equal only when the folder holds the same
    // names with the same bytes; a leftover scratch file shows up as an extra entry.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = ReadBytes(e.path().string());
    return files;
}

struct KeyCase {
    const char* set;
    std::vector<const char*> files;    // copied fixtures; the first is the table
    std::vector<const char*> indexes;  // opened with the table
    const char* tag;
    const char* seek;
    // A text that each of these files holds where it is plain.
    std::vector<std::pair<const char*, const char*>> plainTexts;
};

// Each case reads a baseline with no key, then runs three changes in turn: none to "first key", on
// to "a second key", and back to none.
TEST(TablePassword, ATableKeyedRekeyedAndMadePlainReadsTheSameThroughout) {
    const KeyCase cases[] = {
        {"fox",
         {"fox1000.dbf", "fox1000.fpt", "fox1000.cdx"},
         {"fox1000.cdx"},
         "NAME",
         "DELTA 11",
         {{"fox1000.dbf", "alpha"},
          {"fox1000.fpt", "Note for record"},
          {"fox1000.cdx", "UPPER(NAME)"}}},
        {"db3",
         {"db3memo.dbf", "db3memo.dbt", "db3name.ntx", "db3id.ntx"},
         {"db3name.ntx", "db3id.ntx"},
         "DB3NAME",
         "GEAR",
         {{"db3memo.dbf", "Sprocket"}, {"db3memo.dbt", "R7:0123"}, {"db3name.ntx", "UPPER(NAME)"}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.set);
        const std::string dir = MakeTempFolder(std::string("password-") + c.set);
        for (const char* f : c.files) CopyFixture(f, dir);
        const std::string dbf = dir + "/" + c.files[0];
        std::vector<std::string> rows;
        std::vector<int> order;
        int32_t seekRecord = 0;
        {
            GSO_dBHandler t(dbf, true, false);
            for (const char* i : c.indexes) ASSERT_EQ(t.OpenIndexFile(dir + "/" + i), 0);
            rows = contents(t);
            t.SelectTag(c.tag, false);
            order = WalkRecords(t);
            // The record the seek lands on is kept, so the reopened table can be checked to find
            // the same one.
            ASSERT_TRUE(t.Seek(c.seek));
            seekRecord = t.RecordNumber();
        }
        const std::vector<std::pair<std::string, std::string>> changes = {
            {"", "first key"}, {"first key", "a second key"}, {"a second key", ""}};
        for (const auto& [from, to] : changes) {
            SCOPED_TRACE(to);
            {
                // Opened with `from`, the key the previous step left; the first step opens the
                // plain table with an empty key.
                GSO_dBHandler t(dbf, false, true, from);
                for (const char* i : c.indexes) t.OpenIndexFile(dir + "/" + i);
                t.SelectTag(c.tag, false);
                t.GotoRecord(5);
                t.ChangePassword(to);
                // The same table object goes on, on the record it stood on.
                EXPECT_EQ(t.RecordNumber(), 5);
                EXPECT_EQ(t.ActiveTagName(), c.tag);
                EXPECT_EQ(WalkRecords(t), order);
                EXPECT_EQ(contents(t), rows);
            }
            // No scratch file is left, and no file holds the plain text under a key.
            const auto files = folderBytes(dir);
            // The count must match the copied fixtures: no extra file stays behind.
            EXPECT_EQ(files.size(), c.files.size());
            for (const auto& [name, text] : c.plainTexts)
                EXPECT_EQ(files.at(name).find(text) == std::string::npos, !to.empty()) << name;
            // Byte 15 of the table file must read 1 under a key and 0 once plain.
            EXPECT_EQ(files.at(c.files[0])[15], to.empty() ? 0 : 1);

            // A fresh handler reads from disk, so nothing the old handler kept in memory can hide
            // a bad rewrite.
            GSO_dBHandler r(dbf, true, false, to);
            for (const char* i : c.indexes) r.OpenIndexFile(dir + "/" + i);
            EXPECT_EQ(contents(r), rows);
            r.SelectTag(c.tag, false);
            EXPECT_EQ(WalkRecords(r), order);
            EXPECT_TRUE(r.Seek(c.seek));
            EXPECT_EQ(r.RecordNumber(), seekRecord);
            if (!from.empty()) {
                EXPECT_THROW(GSO_dBHandler(dbf, true, false, from), EXbEncryption);
            }
        }
    }
}

// A 40-row table with a memo file is given a key and then made plain again; its bytes must return
// to what they were.
TEST(TablePassword, BackToPlainGivesTheOriginalRecordBytes) {
    const std::string dir = MakeTempFolder("password-bytes");
    const std::string dbf = MakeHandlerTable(dir, "T.DBF", NumberedRows(40), {3, 17});
    const std::string fpt = dir + "/T.FPT";
    const std::string before = ReadBytes(dbf), memoBefore = ReadBytes(fpt);
    {
        GSO_dBHandler t(dbf, false, true);
        t.ChangePassword("key");
    }
    // Once keyed, the table from byte 32 on and the memo file must both differ.
    EXPECT_NE(ReadBytes(dbf).substr(32), before.substr(32));
    EXPECT_NE(ReadBytes(fpt), memoBefore);
    {
        GSO_dBHandler t(dbf, false, true, "key");
        t.ChangePassword("");
    }
    const std::string after = ReadBytes(dbf);
    // 32 * 5 + 1 = 161: the checks cover bytes 32 to 160 and 161 to the end, leaving the first 32
    // bytes out.
    const size_t headerLength = 32 * 5 + 1;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(32, headerLength - 32), before.substr(32, headerLength - 32));
    EXPECT_EQ(after.substr(headerLength), before.substr(headerLength));
    EXPECT_EQ(ReadBytes(fpt), memoBefore);
}

// A change through a handler opened as (true, true) must throw with this message and leave every
// file as it was.
TEST(TablePassword, ASharedTableIsRefusedAndTheSameKeyChangesNoByte) {
    const std::string dir = MakeTempFolder("password-refused");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    const auto original = folderBytes(dir);
    {
        GSO_dBHandler t(dbf, true, true);
        try {
            t.ChangePassword("key");
            FAIL() << "a shared table took a new key";
        } catch (const EXbError& e) {
            EXPECT_STREQ(e.what(), ("SetPassword requires full access to file " + dbf).c_str());
        }
    }
    EXPECT_EQ(folderBytes(dir), original);
    // The key the table was opened with, the empty one on a plain table included.
    for (const char* key : {"", "key"}) {
        SCOPED_TRACE(key);
        if (*key) {
            GSO_dBHandler t(dbf, false, true);
            t.OpenIndexFile(dir + "/fox5.cdx");
            t.ChangePassword(key);
        }
        const auto before = folderBytes(dir);
        {
            GSO_dBHandler t(dbf, false, true, key);
            t.OpenIndexFile(dir + "/fox5.cdx");
            t.ChangePassword(key);
        }
        EXPECT_EQ(folderBytes(dir), before);
    }
}

// The copied memo file must not hold the source's "Hello memo" text in plain.
TEST(TablePassword, ACopyUnderAKeyOpensOnlyWithThatKey) {
    const std::string dir = MakeTempFolder("password-copy");
    const std::string copy = dir + "/copy.dbf";
    GSO_dBHandler t(CopyFoxFixture("fox5", dir), true, true);
    t.CopyTable(copy, "copy key");
    EXPECT_EQ(ReadBytes(dir + "/copy.fpt").find("Hello memo"), std::string::npos);
    // An empty key must give the "No Password" message, and any other wrong key the "Invalid
    // Password" one.
    for (const char* wrong : {"", "other key"}) {
        try {
            GSO_dBHandler c(copy, true, false, wrong);
            FAIL() << "opened with \"" << wrong << "\"";
        } catch (const EXbEncryption& e) {
            EXPECT_STREQ(e.what(), ((*wrong ? "Invalid Password for encrypted file "
                                            : "No Password for encrypted file ") +
                                    copy)
                                       .c_str());
        }
    }
    GSO_dBHandler c(copy, true, false, "copy key");
    EXPECT_EQ(contents(c), contents(t));
}

// Stops a key change at a chosen record of its copy: killed, or with an error.
class StoppedKeyChange : public GSO_dBHandler {
  public:
    // `at` is the record number to stop at, and `kill` chooses SIGKILL over a thrown write error.
    StoppedKeyChange(const std::string& name, int32_t at, bool kill)
        : GSO_dBHandler(name, false, true), at_(at), kill_(kill) {}
    // Only moves made while TableState reports kKeyChange and aimed at record `at_` are stopped,
    // so the moves contents() makes pass through. SIGKILL ends the process with no unwinding.
    void GotoRecord(int32_t number) override {
        if (TableState() == xbstate::kKeyChange && number == at_) {
            if (kill_) ::raise(SIGKILL);
            throw EXbError(XbMsg::WriteError, {FileName()});
        }
        GSO_dBHandler::GotoRecord(number);
    }

  private:
    int32_t at_;
    bool kill_;
};

// Each run stops at record 500 of a 1000-record table with its index open; the killed run happens
// in a child so the test process lives on.
TEST(TablePassword, AKeyChangeStoppedMidwayLeavesTheFilesAsTheyWere) {
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "failed");
        const std::string dir = MakeTempFolder("password-stopped");
        const std::string dbf = CopyFoxFixture("fox1000", dir), cdx = dir + "/fox1000.cdx";
        const auto before = folderBytes(dir);
        std::vector<std::string> rows;
        if (kill) {
            EXPECT_EQ(RunInChild([&] {
                          StoppedKeyChange t(dbf, 500, true);
                          t.OpenIndexFile(cdx);
                          t.ChangePassword("key");
                          return 0;
                      }),
                      -1);
        } else {
            StoppedKeyChange t(dbf, 500, false);
            t.OpenIndexFile(cdx);
            rows = contents(t);
            EXPECT_THROW(t.ChangePassword("key"), EXbError);
            // The table goes on under its old key.
            EXPECT_EQ(t.ReadPassword(), t.WritePassword());
            EXPECT_EQ(contents(t), rows);
        }
        auto after = folderBytes(dir);
        // A killed process leaves its scratch files; the originals are untouched.
        for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
        if (!kill) {
            EXPECT_EQ(after.size(), before.size());
        }
        // The files still open with no key, and tag ID still walks all 1000 records.
        GSO_dBHandler t(dbf, true, false);
        t.OpenIndexFile(cdx);
        t.SelectTag("ID", false);
        EXPECT_EQ(WalkRecords(t).size(), 1000u);
    }
}

}  // namespace

}  // namespace table_password_test
