#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

#include "support/child_process.h"
#include "support/handler_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_table_indexes.h"

namespace table_sharing_test {

// The handler between real processes: appends of another workstation, index locks held
// elsewhere, and a pack killed halfway.

namespace {

using Records = std::vector<int>;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs `work` in a child process that opens its own files; the child's exit status, or the
// signal that ended it (negated).
int runChild(const std::function<void()>& work, int readyPipe = -1) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 0;
        try {
            work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            status = 1;
        }
        if (readyPipe >= 0) ::close(readyPipe);
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void appendInChild(const std::string& dbf, int id, int qty) {
    ASSERT_EQ(runChild([&] {
                  auto t = OpenHandler(dbf);
                  std::filesystem::path cdx(dbf);
                  cdx.replace_extension(".cdx");
                  if (fs::exists(cdx)) t->OpenIndexFile(cdx.string());
                  t->BlankRecord();
                  t->PutNumber("ID", id);
                  t->PutText("NAME", "OTHER" + std::to_string(id));
                  t->PutNumber("QTY", qty);
                  t->AppendRecord();
              }),
              0);
}

TEST(TableSharing, AnotherProcesssAppendsShowPastTheKnownEndAndInTheFilterAfterARefresh) {
    const std::string dir = MakeTempFolder("share-append");
    const std::string dbf = MakeHandlerTable(dir, "t.dbf", NumberedRows(5), {});
    auto plain = OpenHandler(dbf);
    plain->SelectTag("", false);  // natural order, read-ahead on
    EXPECT_EQ(WalkRecords(*plain).size(), 5u);
    auto filtered = OpenHandler(dbf);
    filtered->EnableFilter(true);
    filtered->SetFilter("QTY > 20", false, true);
    EXPECT_EQ(WalkRecords(*filtered), (Records{3, 4, 5}));

    appendInChild(dbf, 6, 99);
    // Natural order: the record past the known end is found by the next move.
    plain->GotoRecord(5);
    plain->GotoRecord(xbgo::kNext);
    EXPECT_FALSE(plain->IsEOF());
    EXPECT_EQ(plain->RecordNumber(), 6);
    EXPECT_EQ(plain->GetText("NAME"), "OTHER6");
    // The filtered view shows it only after its record set is rebuilt.
    EXPECT_EQ(WalkRecords(*filtered), (Records{3, 4, 5}));
    filtered->RebuildFilter();
    EXPECT_EQ(WalkRecords(*filtered), (Records{3, 4, 5, 6}));
}

TEST(TableSharing, AnotherProcesssAppendsShowInTagOrder) {
    const std::string dir = MakeTempFolder("share-tag");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    auto t = OpenHandler(dbf);
    t->OpenIndexFile(dir + "/fox5.cdx");
    t->SelectTag("ID", false);
    EXPECT_EQ(WalkRecords(*t), (Records{1, 2, 3, 4, 5}));
    appendInChild(dbf, 0, 1);  // ID 0 sorts first
    EXPECT_EQ(WalkRecords(*t), (Records{6, 1, 2, 3, 4, 5}));
}

// A reader keeps the index pages it read while the file's change counter stands; every key
// another process moved, renamed or added must still be found where it now is.
TEST(TableSharing, CachedIndexPagesGiveWayToAnotherProcesssChanges) {
    const std::string dir = MakeTempFolder("share-cache");
    const std::string dbf = MakeHandlerTable(dir, "cache.dbf", NumberedRows(400), {});
    {
        TableWithIndexes t(dbf, false, true);
        ASSERT_TRUE(t.ProductionIndex()->AddTag("NAME", "NAME", "", true, false));
        t.CloseIndexes();
    }
    auto t = OpenHandler(dbf);
    t->OpenIndexFile(dir + "/cache.cdx");
    t->SelectTag("NAME", false);
    t->SetExact(true);
    auto foundAt = [&](const std::string& key) { return t->Seek(key) ? t->RecordNumber() : 0; };
    for (int i = 1; i <= 400; ++i) ASSERT_EQ(foundAt("N" + std::to_string(i)), i);

    ASSERT_EQ(runChild([&] {
                  auto other = OpenHandler(dbf);
                  other->OpenIndexFile(dir + "/cache.cdx");
                  for (const auto& [record, name] :
                       std::vector<std::pair<int, std::string>>{{7, "N7A"}, {200, "N0200"}}) {
                      other->GotoRecord(record);
                      if (!other->LockRecord()) throw std::runtime_error("record lock");
                      other->PutText("NAME", name);
                      other->UpdateRecord(record);
                      other->ReleaseTableLock();
                  }
                  other->BlankRecord();
                  other->PutNumber("ID", 401);
                  other->PutText("NAME", "N401");
                  other->AppendRecord();
              }),
              0);

    EXPECT_EQ(foundAt("N7A"), 7);
    EXPECT_EQ(foundAt("N7"), 0);
    EXPECT_EQ(foundAt("N0200"), 200);
    EXPECT_EQ(foundAt("N200"), 0);
    EXPECT_EQ(foundAt("N401"), 401);
    EXPECT_EQ(foundAt("N8"), 8);
    EXPECT_EQ(WalkRecords(*t).size(), 401u);
}

// Holds the index lock of the table's production index in a child for `holdMs`; returns once
// the lock is held. `released` receives the moment just before the child lets go. The child is
// reaped by `wait`.
struct LockHolder {
    pid_t pid = -1;
    ClockSignal released;
    LockHolder(const std::string& dbf, const std::string& cdx, int holdMs) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            int status = 0;
            try {
                auto t = OpenHandler(dbf);
                t->OpenIndexFile(cdx);
                t->LockIndexes();
                (void)!::write(fds[1], "L", 1);
                ::usleep(static_cast<useconds_t>(holdMs) * 1000);
                released.send();
                t->UnlockIndexes();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "holder: %s\n", e.what());
                status = 1;
            }
            ::_exit(status);
        }
        ::close(fds[1]);
        char c = 0;
        EXPECT_EQ(::read(fds[0], &c, 1), 1);
        ::close(fds[0]);
    }
    void kill() { ::kill(pid, SIGKILL); }
    int wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

void appendOne(GSO_dBHandler& t) {
    t.BlankRecord();
    t.PutNumber("ID", 7);
    t.PutText("NAME", "Waited");
    t.AppendRecord();
}

TEST(TableSharing, AWriteWaitsForAnIndexLockHeldElsewhere) {
    const std::string dir = MakeTempFolder("share-lock-wait");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    const std::string cdx = dir + "/fox5.cdx";
    auto t = OpenHandler(dbf);
    t->OpenIndexFile(cdx);
    LockHolder holder(dbf, cdx, 800);
    appendOne(*t);
    const auto appended = Clock::now();
    // Done only once the holder let go, however long either process stalled meanwhile.
    const auto letGo = holder.released.receive();
    EXPECT_GE(appended, letGo) << "done " << (letGo - appended) / std::chrono::milliseconds(1)
                               << " ms before the holder let go";
    EXPECT_EQ(holder.wait(), 0);
    t->SelectTag("NAME", false);
    EXPECT_EQ(WalkRecords(*t), (Records{2, 4, 1, 5, 6, 3}));
}

TEST(TableSharing, AWriteFailsAfterTheRetryTimeAndChangesNothing) {
    const std::string dir = MakeTempFolder("share-lock-fail");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    const std::string cdx = dir + "/fox5.cdx";
    auto t = OpenHandler(dbf);
    t->OpenIndexFile(cdx);
    LockHolder holder(dbf, cdx, 20000);
    const std::string tableBefore = ReadBytes(dbf), indexBefore = ReadBytes(cdx);
    const auto start = Clock::now();
    try {
        appendOne(*t);
        FAIL() << "the append did not wait for the lock";
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), "Could not lock indexes for Table " + dbf);
    }
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(4500));
    EXPECT_EQ(ReadBytes(dbf), tableBefore);
    EXPECT_EQ(ReadBytes(cdx), indexBefore);
    // A rewrite fails the same way.
    t->GotoRecord(2);
    t->PutText("NAME", "Changed");
    EXPECT_THROW(t->UpdateRecord(2), EXbError);
    EXPECT_EQ(ReadBytes(dbf), tableBefore);
    EXPECT_EQ(ReadBytes(cdx), indexBefore);
    holder.kill();
    holder.wait();
}

// A handler that is killed when the copy of a pack reaches a chosen point: a record number, or
// 0 for the end of the copy (before anything is renamed).
class KilledPack : public GSO_dBHandler {
  public:
    KilledPack(const std::string& name, int32_t at) : GSO_dBHandler(name, false, true) {
        SetProgressHook([at](int kind, int position, int total) {
            if ((at > 0 && kind == 6 && position == at) || (at == 0 && kind == 0 && total == 0))
                ::raise(SIGKILL);
        });
    }
};

TEST(TableSharing, APackKilledHalfwayLeavesTheOriginalsWhole) {
    for (int32_t at : {500, 0}) {
        SCOPED_TRACE(at);
        const std::string dir = MakeTempFolder("share-pack-kill");
        const std::string dbf = CopyFoxFixture("fox1000", dir);
        const std::string fpt = dir + "/fox1000.fpt", cdx = dir + "/fox1000.cdx";
        const std::string dbfBefore = ReadBytes(dbf), fptBefore = ReadBytes(fpt),
                          cdxBefore = ReadBytes(cdx);
        const int result = runChild([&] {
            KilledPack t(dbf, at);
            t.OpenIndexFile(cdx);
            t.Pack();
        });
        EXPECT_EQ(result, -SIGKILL);
        EXPECT_EQ(ReadBytes(dbf), dbfBefore);
        EXPECT_EQ(ReadBytes(fpt), fptBefore);
        EXPECT_EQ(ReadBytes(cdx), cdxBefore);
        auto t = OpenHandler(dbf);
        t->OpenIndexFile(cdx);
        t->SelectTag("ID", false);
        EXPECT_EQ(WalkRecords(*t).size(), 1000u);
    }
}

TEST(TableSharing, PackAndReindexAreRefusedWhileAnotherProcessHasTheTableOpen) {
    const std::string dir = MakeTempFolder("share-pack-open");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    const std::string cdx = dir + "/fox5.cdx";
    auto reader = OpenHandler(dbf);
    reader->OpenIndexFile(cdx);
    const std::string indexBefore = ReadBytes(cdx);
    for (bool pack : {true, false}) {
        const int result = runChild([&] {
            try {
                GSO_dBHandler t(dbf, false, true);
                t.OpenIndexFile(cdx);
                if (pack)
                    t.Pack();
                else
                    t.Reindex();
            } catch (const EXbError& e) {
                if (std::string(e.what()) == "Access denied to file " + dbf) ::_exit(3);
                throw;
            }
        });
        EXPECT_EQ(result, 3);
    }
    EXPECT_EQ(reader->RecordCount(), 5);
    EXPECT_EQ(ReadBytes(cdx), indexBefore);
}

// Appends of two processes, one through another name of the table (a hard link) and without the
// index file the other has open: the header lock keeps them apart, so no record is lost.
TEST(TableSharing, TwoProcessesAppendingThroughTwoNamesOfOneTableKeepEveryRecord) {
    const std::string dir = MakeTempFolder("share-two-names");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    // No production index: the index file open through the first name is another one.
    PatchBytes(dbf, 28, std::string(1, '\0'));
    fs::rename(dir + "/fox5.cdx", dir + "/extra.cdx");
    fs::create_hard_link(dir + "/fox5.dbf", dir + "/other.dbf");
    fs::create_hard_link(dir + "/fox5.fpt", dir + "/other.fpt");
    constexpr int kEach = 150;
    auto appender = [&](const std::string& name, bool withIndex, int first) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        int status = 0;
        try {
            auto t = OpenHandler(name);
            if (withIndex) t->OpenIndexFile(dir + "/extra.cdx");
            for (int id = first; id < first + kEach; ++id) {
                t->BlankRecord();
                t->PutNumber("ID", id);
                t->PutText("NAME", "P" + std::to_string(id));
                t->AppendRecord();
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            status = 1;
        }
        ::_exit(status);
    };
    const pid_t a = appender(dbf, true, 1000), b = appender(dir + "/other.dbf", false, 2000);
    for (pid_t pid : {a, b}) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto t = OpenHandler(dbf);
    ASSERT_EQ(t->RecordCount(), 5 + 2 * kEach);
    std::set<int> ids;
    for (int32_t n = 6; n <= t->RecordCount(); ++n) {
        t->GotoRecord(n);
        const int id = static_cast<int>(t->GetNumber("ID"));
        EXPECT_EQ(t->GetText("NAME"), "P" + std::to_string(id));
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2u * kEach);
}

}  // namespace

}  // namespace table_sharing_test
