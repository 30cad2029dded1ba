#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_fault.h"

namespace write_fault_test {

// A write that fails part-way (a full disk, an I/O error) at any of its writes leaves table,
// memo and index files as they were; the same write tried again then succeeds once.

namespace {

namespace fs = std::filesystem;

struct Files {
    std::string dbf, fpt, cdx;
};

struct Bytes {
    std::string dbf, fpt, cdx;
};

Bytes Read(const Files& f) { return {ReadBytes(f.dbf), ReadBytes(f.fpt), ReadBytes(f.cdx)}; }

// Records with NAME and memo, and every tag's walk: a record missing from a tag or shown twice
// shows here.
std::string Dump(GSO_dBHandler& t) {
    std::string out;
    for (int32_t n = 1; n <= t.RecordCount(); ++n) {
        t.GotoRecord(n);
        out += t.GetText("NAME") + "|" + t.MemoTextAt(t.FieldNumberOf("NOTES")) +
               (t.RecordMarkedDeleted() ? "*\n" : "\n");
    }
    for (const char* tag : {"ID", "NAME"}) {
        t.SelectTag(tag, false);
        out += std::string(tag) + ":";
        for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext))
            out += " " + std::to_string(t.RecordNumber());
        out += "\n";
    }
    t.SelectTag("", false);
    return out;
}

// Runs `work` with the n-th operation of `kinds` failing; true when the failure came, which the
// work must then have raised.
bool FailsAt(int64_t n, unsigned kinds, const std::function<void()>& work) {
    xbfault::SetPlan({kinds, n, xbfault::Action::Fail});
    bool failed = false;
    try {
        work();
    } catch (const EXbError&) {
        failed = true;
    }
    const bool fired = xbfault::Fired();
    xbfault::ClearPlan();
    EXPECT_EQ(failed, fired);
    return fired;
}

// Ways a table's file may end, made from one that ends as it should.
struct End {
    const char* name;
    void (*shape)(std::string&);  // the table's bytes
};
const End kEnds[] = {
    {"end mark", [](std::string&) {}},
    {"no end mark", [](std::string& b) { b.pop_back(); }},
    {"bytes after the end mark", [](std::string& b) { b += "ZZ"; }},
    {"last record past the header's count",
     [](std::string& b) { b[4] = static_cast<char>(b[4] - 1); }},
    {"part of a record past the end mark", [](std::string& b) { b += "1234567"; }},
};

void AppendNamed(GSO_dBHandler& t, const char* name) {
    t.BlankRecord();
    t.PutNumber("ID", 77);
    t.PutText("NAME", name);
    t.AppendRecord();
}

struct Change {
    const char* name;
    // Fills the values (memo text waits for the record's write) and writes the record.
    std::function<void(GSO_dBHandler&)> fill, write;
};

TEST(WriteFault, AFailureAtAnyWriteChangesNothingAndARetrySucceedsOnce) {
    const Change changes[] = {
        {"append",
         [](GSO_dBHandler& t) {
             t.BlankRecord();
             t.PutNumber("ID", 77);
             t.PutText("NAME", "Appended");
             t.PutText("NOTES", "a new memo");
         },
         [](GSO_dBHandler& t) { t.AppendRecord(); }},
        {"rewrite",
         [](GSO_dBHandler& t) {
             t.GotoRecord(3);
             t.PutNumber("ID", 78);
             t.PutText("NAME", "Aaa first");
         },
         [](GSO_dBHandler& t) { t.UpdateRecord(3); }},
        // Record 1's memo fills one block: this one needs new blocks at the end.
        {"rewrite with a grown memo",
         [](GSO_dBHandler& t) {
             t.GotoRecord(1);
             t.PutText("NAME", "Grown");
             t.PutText("NOTES", std::string(150, 'g'));
         },
         [](GSO_dBHandler& t) { t.UpdateRecord(1); }},
        // Record 4's memo has four blocks: this one is rewritten in them.
        {"rewrite with a memo in place",
         [](GSO_dBHandler& t) {
             t.GotoRecord(4);
             t.PutText("NOTES", "shorter, in the same blocks");
         },
         [](GSO_dBHandler& t) { t.UpdateRecord(4); }},
        // A memo given twice before the write: only the last text takes blocks.
        {"append with a memo given twice",
         [](GSO_dBHandler& t) {
             t.BlankRecord();
             t.PutNumber("ID", 79);
             t.PutText("NOTES", std::string(300, 'x'));
             t.PutText("NOTES", "the second text");
         },
         [](GSO_dBHandler& t) { t.AppendRecord(); }},
        {"delete", [](GSO_dBHandler& t) { t.GotoRecord(2); },
         [](GSO_dBHandler& t) { t.MarkDeleted(); }},
    };
    for (bool shared : {true, false}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (shared ? " shared" : " exclusive"));
            const std::string base = MakeTempFolder("write-fault");
            CopyFoxFixture("fox5", base);
            std::string expected, expectedMemo;
            {
                const std::string dir = MakeTempFolder("write-fault-ok");
                fs::copy(base, dir,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
                GSO_dBHandler t(dir + "/fox5.dbf", shared, true);
                t.OpenIndexFile(dir + "/fox5.cdx");
                change.fill(t);
                change.write(t);
                expected = Dump(t);
                expectedMemo = ReadBytes(dir + "/fox5.fpt");
            }
            int64_t n = 1;
            for (;; ++n) {
                SCOPED_TRACE(n);
                const std::string dir = MakeTempFolder("write-fault-run");
                fs::copy(base, dir,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
                const Files files{dir + "/fox5.dbf", dir + "/fox5.fpt", dir + "/fox5.cdx"};
                const Bytes before = Read(files);
                GSO_dBHandler t(files.dbf, shared, true);
                t.OpenIndexFile(files.cdx);
                bool filled = false;
                const bool fired =
                    FailsAt(n, xbfault::kWrite | xbfault::kSync | xbfault::kTruncate, [&] {
                        change.fill(t);
                        filled = true;
                        change.write(t);
                    });
                if (!fired) {
                    EXPECT_EQ(Dump(t), expected);
                    break;
                }
                const Bytes after = Read(files);
                EXPECT_TRUE(after.dbf == before.dbf) << "table changed";
                EXPECT_TRUE(after.cdx == before.cdx) << "index changed";
                EXPECT_TRUE(after.fpt == before.fpt) << "memo changed";
                // The same object goes on: the write again, whole.
                if (!filled) change.fill(t);
                change.write(t);
                EXPECT_EQ(Dump(t), expected);
                EXPECT_TRUE(ReadBytes(files.fpt) == expectedMemo) << "memo differs after retry";
                fs::remove_all(dir);
            }
            EXPECT_GT(n, 2);
        }
    }
}

// A shared append finds the table's size from the byte after the records the header counts;
// tables that end otherwise take the longer way. Either way a failure at any write leaves the
// files as they were, and the record lands where an exclusive append puts it.
TEST(WriteFault, SharedAppendsOnTablesThatEndInAnyWayMatchExclusiveOnes) {
    const auto append = [](GSO_dBHandler& t) { AppendNamed(t, "Appended"); };
    for (const End& end : kEnds) {
        SCOPED_TRACE(end.name);
        const std::string base = MakeTempFolder("shared-append-end");
        const std::string dbf = CopyFoxFixture("fox5", base);
        std::string shaped = ReadBytes(dbf);
        end.shape(shaped);
        WriteBytes(dbf, shaped);
        const auto copy = [&base] {
            const std::string dir = MakeTempFolder("shared-append-run");
            fs::copy(base, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            return Files{dir + "/fox5.dbf", dir + "/fox5.fpt", dir + "/fox5.cdx"};
        };
        std::string expected, expectedTable;
        {
            const Files files = copy();
            {
                GSO_dBHandler t(files.dbf, false, true);
                t.OpenIndexFile(files.cdx);
                append(t);
                expected = Dump(t);
            }
            expectedTable = ReadBytes(files.dbf);
        }
        int64_t n = 1;
        for (;; ++n) {
            SCOPED_TRACE(n);
            const Files files = copy();
            const Bytes before = Read(files);
            GSO_dBHandler t(files.dbf, true, true);
            t.OpenIndexFile(files.cdx);
            if (!FailsAt(n, xbfault::kWrite | xbfault::kTruncate, [&] { append(t); })) {
                EXPECT_EQ(Dump(t), expected);
                t.CloseAllIndexFiles();
                const std::string table = ReadBytes(files.dbf);
                // The same bytes but for the header's date and time of the write.
                ASSERT_EQ(table.size(), expectedTable.size());
                EXPECT_EQ(table.substr(4, 4), expectedTable.substr(4, 4));
                EXPECT_EQ(table.substr(32), expectedTable.substr(32));
                break;
            }
            const Bytes after = Read(files);
            EXPECT_TRUE(after.dbf == before.dbf) << "table changed";
            EXPECT_TRUE(after.cdx == before.cdx) << "index changed";
        }
        EXPECT_GT(n, 3);
    }
}

// An exclusive append with no index file open writes its row alone. A failure there leaves the
// table's bytes as they were, however the file ends and whether or not the same object appended
// just before, and the append tried again lands once.
TEST(WriteFault, AnExclusiveAppendWithoutIndexTakesAFailedRowBack) {
    const auto append = AppendNamed;
    for (bool appendedBefore : {false, true}) {
        for (const End& end : kEnds) {
            SCOPED_TRACE(std::string(end.name) + (appendedBefore ? ", appended before" : ""));
            const std::string base = MakeTempFolder("alone-append-end");
            const std::string dbf = CopyFoxFixture("fox5", base);
            std::string shaped = ReadBytes(dbf);
            end.shape(shaped);
            WriteBytes(dbf, shaped);
            const auto run = [&](int64_t failAt) {
                const std::string dir = MakeTempFolder("alone-append-run");
                fs::copy(base, dir,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
                const std::string table = dir + "/fox5.dbf";
                bool fired = false;
                {
                    GSO_dBHandler t(table, false, true);
                    if (appendedBefore) append(t, "First");
                    const std::string before = ReadBytes(table);
                    fired = failAt > 0 && FailsAt(failAt, xbfault::kWrite | xbfault::kTruncate,
                                                  [&] { append(t, "Appended"); });
                    if (fired) {
                        EXPECT_TRUE(ReadBytes(table) == before) << "table changed";
                    }
                    // Again after a failure (or once without a planned one).
                    if (fired || failAt == 0) append(t, "Appended");
                }
                std::string bytes = ReadBytes(table);
                fs::remove_all(dir);
                // The header's date and time of the write aside.
                return std::pair{fired, bytes.substr(4, 4) + bytes.substr(32)};
            };
            const std::string expected = run(0).second;
            int64_t n = 1;
            for (;; ++n) {
                SCOPED_TRACE(n);
                const auto [fired, found] = run(n);
                EXPECT_TRUE(found == expected) << "not appended once";
                if (!fired) break;
            }
            EXPECT_EQ(n, 2);
        }
    }
}

TEST(WriteFault, AMissingProductionIndexRefusesWritesAndLetsReadsBe) {
    const std::string dir = MakeTempFolder("write-no-cdx");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    fs::remove(dir + "/fox5.cdx");
    const std::string tableBefore = ReadBytes(dbf), memoBefore = ReadBytes(dir + "/fox5.fpt");
    GSO_dBHandler t(dbf, true, true);
    t.GotoRecord(2);
    EXPECT_EQ(t.RecordCount(), 5);
    const std::string message = "File " + dir + "/fox5.cdx could not be found";
    const std::function<void()> writes[] = {
        [&] { t.AppendRecord(); },
        [&] { t.UpdateRecord(2); },
        [&] { t.MarkDeleted(); },
        [&] { t.PutText("NOTES", "no place for it"); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "a write went past the missing index";
        } catch (const EXbError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    EXPECT_EQ(ReadBytes(dbf), tableBefore);
    EXPECT_EQ(ReadBytes(dir + "/fox5.fpt"), memoBefore);
}

// The production index that a write found open is looked for again once it is closed.
TEST(WriteFault, AProductionIndexClosedAfterAWriteIsMissedAtTheNext) {
    const std::string dir = MakeTempFolder("write-closed-cdx");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    GSO_dBHandler t(dbf, true, true);
    t.OpenIndexFile(dir + "/fox5.cdx");
    t.GotoRecord(2);
    t.UpdateRecord(2);
    t.CloseIndexFile(dir + "/fox5.cdx");
    fs::remove(dir + "/fox5.cdx");
    const std::string before = ReadBytes(dbf);
    try {
        t.UpdateRecord(2);
        ADD_FAILURE() << "a write went past the missing index";
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), "File " + dir + "/fox5.cdx could not be found");
    }
    EXPECT_EQ(ReadBytes(dbf), before);
}

}  // namespace

}  // namespace write_fault_test
