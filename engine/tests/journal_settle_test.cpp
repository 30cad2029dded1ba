#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/killed_child.h"
#include "support/xbase_dump.h"
#include "xb_data_folder.h"
#include "xb_dbsy.h"
#include "xb_fault.h"
#include "xb_journal.h"
#include "xb_swap.h"

namespace journal_settle_test {

// A journal found beside a table is put back only onto the files it was written for: one that
// names any other file, a file that is not there, or files of another generation (a copy
// from another table, a journal left beside files restored from an archive) changes no file,
// is reported once naming the table, and the table opens as it lies.

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of the folder but the journal and what a settle set aside, with its bytes.
std::map<std::string, std::string> tableFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(".jnl") == std::string::npos) files[name] = readFile(e.path().string());
    }
    return files;
}

// Opens the table as the program does and reads every row; the notices it gave.
std::vector<std::string> openAndRead(const std::string& dbf) {
    std::vector<std::string> notices;
    xbSetJournalNotice([&](const std::string& text) { notices.push_back(text); });
    {
        GSO_dBHandler t(dbf, true, true);
        t.OpenIndexFile(fs::path(dbf).replace_extension(".cdx").string());
        for (int32_t n = 1; n <= t.RecordCount(); ++n) t.GotoRecord(n);
    }
    xbSetJournalNotice(nullptr);
    return notices;
}

// A record that would write "XXXX" over the first bytes of each named file; the first file is
// the table, whose piece matches it as the change would have left it.
std::string craftedRecord(const std::string& dir, const std::vector<std::string>& names) {
    std::string record;
    XbJournalWriter writer(record, dir);
    for (const std::string& name : names) {
        const std::string path = name[0] == '/' ? name : dir + "/" + name;
        writer.File(path, FileNumber(path));
        const std::string now = readFile(path) + "?????";
        std::memcpy(writer.Piece(1, 4, now.data() + 1), "XXXX", 4);
        writer.EndFile(-1, 5);
    }
    writer.Finish();
    return record;
}

TEST(JournalSettle, ARecordNamingFilesNotTheTablesOwnChangesNoFile) {
    const std::string outside = MakeTempFolder("journal-outside");
    const std::string victim = outside + "/notes.txt";
    const struct Case {
        const char* label;
        std::vector<std::string> names;
        bool reported;
        std::string shown;  // how the refused name is shown
    } cases[] = {
        {"an absolute path", {"fox5.dbf", victim}, true, victim},
        {"another table of the folder", {"fox5.dbf", "other.dbf"}, true, "other.dbf"},
        {"a file that is not there", {"fox5.dbf", "fox5.ndx"}, true, "fox5.ndx"},
        {"a name holding a NUL",
         {"fox5.dbf", std::string("fox5.cdx\0.x", 11)},
         true,
         "fox5.cdx\\x00.x"},
        {"a torn record", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(victim, "precious text");
        const std::string dir = MakeTempFolder("journal-foreign");
        const std::string dbf = CopyFoxFixture("fox5", dir);
        fs::copy_file(dbf, dir + "/other.dbf");
        std::string record =
            craftedRecord(dir, c.names.empty() ? std::vector<std::string>{"fox5.dbf"} : c.names);
        if (c.names.empty()) record.resize(record.size() - 3);
        writeFile(dir + "/fox5.jnl", record);
        const auto before = tableFiles(dir);

        const std::vector<std::string> notices = openAndRead(dbf);
        EXPECT_EQ(tableFiles(dir), before);
        EXPECT_EQ(readFile(victim), "precious text");
        ASSERT_EQ(notices.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NE(notices[0].find("fox5.dbf"), std::string::npos) << notices[0];
            EXPECT_NE(notices[0].find(c.shown), std::string::npos) << notices[0];
        }
        EXPECT_FALSE(fs::exists(dir + "/fox5.jnl"));
        EXPECT_TRUE(openAndRead(dbf).empty());  // reported once
    }
}

TEST(JournalSettle, ARecordLeftBesideOtherFilesOfTheTableChangesNoFile) {
    // A writer rewriting record 1 with a longer memo, killed half-way: its journal holds the
    // change's old bytes.
    const auto rewrite = [](GSO_dBHandler& t) {
        t.GotoRecord(1);
        t.PutText("NAME", "Grown");
        t.PutText("NOTES", std::string(150, 'g'));
        t.UpdateRecord(1);
    };
    const auto append = [](const std::string& dbf) {
        GSO_dBHandler t(dbf, true, true);
        t.OpenIndexFile(fs::path(dbf).replace_extension(".cdx").string());
        t.BlankRecord();
        t.PutText("NAME", "Later");
        t.PutText("NOTES", "appended after");
        t.AppendRecord();
    };
    const auto killedWriter = [&](const std::string& dir) {
        const std::string dbf = dir + "/fox5.dbf";
        ASSERT_EQ(RunKilledAt(dbf, dir + "/fox5.cdx", true, xbfault::kWrite,
                              xbfault::Action::KillAfter, 3, rewrite),
                  -SIGKILL);
        ASSERT_TRUE(xbJournalLeftBehind(dbf));
    };
    for (const bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "files restored from an older archive"
                              : "a journal copied from the same table elsewhere");
        const std::string dir = MakeTempFolder("journal-generation");
        const std::string dbf = CopyFoxFixture("fox5", dir);
        const std::string older = MakeTempFolder("journal-generation-older");
        if (restored) {
            // The archive is taken, the table grows, a writer dies; the archive's files then
            // replace the table's while the journal stays.
            fs::copy(dir, older, fs::copy_options::recursive);
            append(dbf);
            killedWriter(dir);
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                fs::rename(older + "/fox5" + ext, dir + "/fox5" + ext);
        } else {
            // The same table in another folder, killed half-way; its journal is copied beside
            // this one, which has had a change of its own.
            fs::copy(dir, older, fs::copy_options::recursive);
            killedWriter(older);
            append(dbf);
            fs::copy_file(older + "/fox5.jnl", dir + "/fox5.jnl");
        }
        const auto before = tableFiles(dir);
        const std::vector<std::string> notices = openAndRead(dbf);
        EXPECT_EQ(tableFiles(dir), before);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("fox5.dbf"), std::string::npos) << notices[0];
        EXPECT_TRUE(fs::exists(dir + "/fox5.jnl.bad"));
    }
}

// A journal whose record claims more than the table's own files could need is set aside by its
// head, unread: an index file of another name planted beside the table, however large it says it
// is, does not let it be read further, nor does the table made large with nothing written.
TEST(JournalSettle, APlantedLargeIndexDoesNotRaiseTheReadLimit) {
    // An index of another name, one named after the table that the table does not use, and the
    // table itself.
    for (const char* planted : {"big.cdx", "fox5.ntx", "fox5.dbf"}) {
        SCOPED_TRACE(planted);
        const std::string dir = MakeTempFolder("journal-limit");
        const std::string dbf = CopyFoxFixture("fox5", dir);
        const bool table = dir + "/" + planted == dbf;
        constexpr uint64_t kClaimed = 48u << 20;
        if (!table) writeFile(dir + "/" + planted, "");
        // Sparse: costs the planter nothing.
        fs::resize_file(dir + "/" + planted, 2 * kClaimed);
        // A whole-looking head claiming that length, in a journal as long.
        std::string head = craftedRecord(dir, {"fox5.dbf"}).substr(0, 24);
        for (int i = 0; i < 4; ++i) head[8 + i] = static_cast<char>((kClaimed >> (8 * i)) & 0xFF);
        writeFile(dir + "/fox5.jnl", head);
        fs::resize_file(dir + "/fox5.jnl", kClaimed);
        // The large table's rows are not read: its journal is settled as a writer settles it.
        std::vector<std::string> notices;
        if (table) {
            xbSetJournalNotice([&](const std::string& text) { notices.push_back(text); });
            XbJournal(dbf, true).Settle();
            xbSetJournalNotice(nullptr);
        } else {
            notices = openAndRead(dbf);
        }
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("larger than the table's files could need"), std::string::npos)
            << notices[0];
    }
}

// The settler's open of the journal, held between the system's open and its lock until the
// test lets it go.
struct HeldOpen {
    std::mutex lock;
    std::condition_variable changed;
    std::thread::id thread;
    bool held = false, go = false;
};
HeldOpen gHeld;

void holdFirstOpenOfSettler(const std::string& path) {
    std::unique_lock<std::mutex> hold(gHeld.lock);
    if (std::this_thread::get_id() != gHeld.thread || gHeld.held ||
        path.find(".jnl") == std::string::npos)
        return;
    gHeld.held = true;
    gHeld.changed.notify_all();
    gHeld.changed.wait(hold, [] { return gHeld.go; });
}

ino_t numberOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// An open that settles the journal opens it; its last writer lets it go and removes it; a new
// writer makes a new one; only then does the settler lock what it opened. The new writer's
// journal stays, and the settler leaves it alone.
TEST(JournalSettle, ASettlerHeldBetweenItsOpenAndItsLockLeavesANewWritersJournal) {
    const std::string dir = MakeTempFolder("settle-held");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    const std::string journal = dir + "/fox5.jnl";
    auto last = std::make_unique<XbJournal>(dbf, true);
    ASSERT_NE(numberOf(journal), 0u);
    gHeld.held = gHeld.go = false;
    xbfault::gBetweenOpenAndLock = holdFirstOpenOfSettler;
    std::string failure;
    std::thread settler([&] {
        {
            const std::lock_guard<std::mutex> hold(gHeld.lock);
            gHeld.thread = std::this_thread::get_id();
        }
        try {
            xbSettleSwap(dbf);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    {
        std::unique_lock<std::mutex> hold(gHeld.lock);
        gHeld.changed.wait(hold, [] { return gHeld.held; });
    }
    last.reset();  // the last writer lets the journal go: it is removed
    EXPECT_EQ(numberOf(journal), 0u);
    XbJournal next(dbf, true);
    const ino_t made = numberOf(journal);
    ASSERT_NE(made, 0u);
    {
        const std::lock_guard<std::mutex> hold(gHeld.lock);
        gHeld.go = true;
        gHeld.changed.notify_all();
    }
    settler.join();
    xbfault::gBetweenOpenAndLock = nullptr;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(numberOf(journal), made);
}

// The test's closer, and the writer it lets run while it is held before its lock.
struct HeldClose {
    std::string dbf, cdx;
    int64_t killAt = 0;
    int status = 0;
};
HeldClose gClose;

void writeAndDieBeforeTheCloseLock(const std::string& path) {
    if (path.find(".jnl") == std::string::npos || gClose.killAt == 0) return;
    const int64_t at = std::exchange(gClose.killAt, 0);
    gClose.status = RunKilledAt(gClose.dbf, gClose.cdx, true, xbfault::kWrite,
                                xbfault::Action::KillAfter, at, [](GSO_dBHandler& t) {
                                    t.BlankRecord();
                                    t.PutText("NAME", "Halfway");
                                    t.AppendRecord();
                                });
}

// The last writer closes the journal; between its decision and its lock another writer writes
// its record, part of its change, and dies. The record stays, and the next open takes the
// change back: the table and its index agree as before.
TEST(JournalSettle, AClosingWriterLeavesTheRecordOfAWriterThatDiedBeforeItsLock) {
    for (const int64_t killAt : {2, 3}) {
        SCOPED_TRACE(killAt);
        const std::string dir = MakeTempFolder("close-held");
        const std::string dbf = CopyFoxFixture("fox5", dir);
        const std::string cdx = dir + "/fox5.cdx";
        const std::string before = DumpTableState(dbf, cdx);
        auto last = std::make_unique<XbJournal>(dbf, true);
        gClose = {dbf, cdx, killAt, 0};
        xbfault::gBeforeJournalCloseLock = writeAndDieBeforeTheCloseLock;
        last.reset();
        xbfault::gBeforeJournalCloseLock = nullptr;
        ASSERT_EQ(gClose.status, -SIGKILL);
        EXPECT_EQ(xbJournalLeftBehind(dbf), kChangeLeft);
        EXPECT_TRUE(openAndRead(dbf).empty());
        EXPECT_EQ(DumpTableState(dbf, cdx), before);
        EXPECT_FALSE(fs::exists(dir + "/fox5.jnl"));
    }
}

// A record that a dead writer left and that no longer fits the files is set aside while two
// live writers hold the journal: the first renames it aside and goes on in a new journal, and
// the second, which had the old one open, writes its record there too, never into what was set
// aside.
TEST(JournalSettle, AJournalSetAsideWhileOthersHoldItTakesNoneOfTheirRecords) {
    const std::string dir = MakeTempFolder("aside-held");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    const std::string cdx = dir + "/fox5.cdx";
    const auto append = [](GSO_dBHandler& t, const char* name) {
        t.BlankRecord();
        t.PutText("NAME", name);
        t.AppendRecord();
    };
    std::string record;
    int32_t rows = 0;
    {
        GSO_dBHandler a(dbf, true, true), b(dbf, true, true);
        a.OpenIndexFile(cdx);
        b.OpenIndexFile(cdx);
        append(a, "Early");  // both have the journal open
        append(b, "Early");
        ASSERT_EQ(RunKilledAt(dbf, cdx, true, xbfault::kWrite, xbfault::Action::KillAfter, 2,
                              [&](GSO_dBHandler& t) { append(t, "Dying"); }),
                  -SIGKILL);
        record = readFile(dir + "/fox5.jnl");
        ASSERT_TRUE(xbWholeRollbackRecord(record));
        {
            // The header the record covers holds neither its old bytes nor its new ones: the
            // files are not the ones it was written for.
            std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(1);
            f.put('\x7F');
        }
        xbSetJournalNotice([](const std::string&) {});
        append(a, "Later A");
        append(b, "Later B");
        xbSetJournalNotice(nullptr);
        rows = a.RecordCount();
    }
    EXPECT_EQ(readFile(dir + "/fox5.jnl.bad"), record);
    EXPECT_FALSE(fs::exists(dir + "/fox5.jnl"));
    const std::string state = DumpTableState(dbf, cdx);
    EXPECT_NE(state.find("Later A"), std::string::npos) << state;
    EXPECT_NE(state.find("Later B"), std::string::npos) << state;
    const size_t tag = state.find("\nNAME:");
    const std::string walk = state.substr(tag, state.find('\n', tag + 1) - tag) + " ";
    for (const int32_t row : {rows - 1, rows})
        EXPECT_NE(walk.find(" " + std::to_string(row) + " "), std::string::npos) << walk;
}

// A disk that can only be read, holding a table whose writer died in the middle of an append:
// the table opens at once, reads as it was before the append, and the notice says why.
TEST(JournalSettle, AChangeLeftOnADiskThatCanOnlyBeReadIsReadAround) {
    const std::string point = MakeTempFolder("read-only-disk");
    if (::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    const std::string dbf = CopyFoxFixture("fox5", point);
    const std::string cdx = point + "/fox5.cdx";
    const std::string before = DumpTableState(dbf, cdx);
    for (const int64_t killAt : {2, 3, 4}) {
        SCOPED_TRACE(killAt);
        ASSERT_EQ(RunKilledAt(dbf, cdx, true, xbfault::kWrite, xbfault::Action::KillAfter, killAt,
                              [](GSO_dBHandler& t) {
                                  t.BlankRecord();
                                  t.PutText("NAME", "Halfway");
                                  t.AppendRecord();
                              }),
                  -SIGKILL);
        ASSERT_EQ(::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        std::vector<std::string> notices;
        xbSetJournalNotice([&](const std::string& text) { notices.push_back(text); });
        const auto start = std::chrono::steady_clock::now();
        std::string seen;
        try {
            seen = DumpTableState(dbf, cdx);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        const auto took = std::chrono::steady_clock::now() - start;
        xbSetJournalNotice(nullptr);
        EXPECT_EQ(seen, before);
        EXPECT_LT(took, std::chrono::seconds(2));
        ASSERT_FALSE(notices.empty());
        EXPECT_NE(notices[0].find("can only be read"), std::string::npos) << notices[0];
        // Back on a writable disk the change is taken back.
        ASSERT_EQ(::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
        EXPECT_TRUE(openAndRead(dbf).empty());
        EXPECT_EQ(DumpTableState(dbf, cdx), before);
    }
    // The bytes read around on the disk that could only be read are not laid over what is
    // written now: a row appended reads back, and the next row goes after it.
    for (const char* name : {"After one", "After two"}) {
        GSO_dBHandler t(dbf, true, true);
        t.OpenIndexFile(cdx);
        t.BlankRecord();
        t.PutText("NAME", name);
        t.AppendRecord();
    }
    const std::string after = DumpTableState(dbf, cdx);
    EXPECT_NE(after.find("After one"), std::string::npos) << after;
    EXPECT_NE(after.find("After two"), std::string::npos) << after;
    ::umount2(point.c_str(), MNT_DETACH);
}

}  // namespace

}  // namespace journal_settle_test
