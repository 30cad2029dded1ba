#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/test_temp_folder.h"
#include "support/child_process.h"
#include "support/file_locks.h"
#include "xb_constants.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_program_lock.h"

namespace disk_file_lock_test {

namespace fs = std::filesystem;

namespace {

class DiskFileLockTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = TestTempFolder("xblock"); }
    void TearDown() override {
        CloseAllFiles();
        fs::remove_all(dir_);
    }

    // A file of `size` bytes in the test folder.
    std::string makeFile(const std::string& name, size_t size = 100) {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }

    std::string dir_;
};

// 1 when another process can lock the range of the file, 0 when it is refused.
int childCanLock(const std::string& path, uint64_t offset, uint64_t length) {
    return RunInChild([&] {
        GSO_DiskFile f(path, true, true);
        f.OpenExisting();
        return f.LockRange(offset, length) ? 1 : 0;
    });
}

bool hasLock(const std::vector<ListedLock>& locks, const char* mode, uint64_t start, uint64_t end) {
    for (const auto& l : locks)
        if (l.kind == "OFDLCK" && l.mode == mode && l.start == start && l.end == end) return true;
    return false;
}

std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EXbError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(DiskFileLockTest, AnotherProcessIsRefusedTheHeldRangeEvenFarBeyondTheEnd) {
    const std::string path = makeFile("JOB.DBF", 64);
    GSO_DiskFile f(path, true, true);
    f.OpenExisting();
    struct Case {
        uint64_t offset, length;
    };
    // Table header, record, memo and index lock positions; all far beyond the 64-byte file.
    for (const Case c : {Case{0, xb::kWholeFileLength}, Case{0x40000000, 1}, Case{0x7FFFFFFE, 1},
                         Case{0xEFFFFFFF, 1}, Case{0xEFFFFF00, 0x100}}) {
        SCOPED_TRACE(c.offset);
        ASSERT_TRUE(f.LockRange(c.offset, c.length));
        EXPECT_EQ(childCanLock(path, c.offset, c.length), 0);
        EXPECT_EQ(childCanLock(path, c.offset + c.length - 1, 1), 0);  // any overlap
        EXPECT_EQ(childCanLock(path, c.offset + c.length, 1), 1);      // the byte behind
        ASSERT_TRUE(f.ReleaseLock());
        EXPECT_EQ(f.LockCount(), 0);
        EXPECT_EQ(childCanLock(path, c.offset, c.length), 1);
    }
}

TEST_F(DiskFileLockTest, NestedLockIsReleasedOnlyAtTheLastLevel) {
    const std::string path = makeFile("a.dbf");
    GSO_DiskFile f(path, true, true);
    f.OpenExisting();
    ASSERT_TRUE(f.LockRange(0x7FFFFFFE, 1));
    ASSERT_TRUE(f.LockRange(0x7FFFFFFE, 1));
    EXPECT_EQ(f.LockCount(), 2);

    // Another range while one is held fails at once and changes nothing.
    EXPECT_FALSE(f.LockRange(0x40000001, 1));
    EXPECT_EQ(f.LockCount(), 2);
    EXPECT_EQ(f.LockedOffset(), 0x7FFFFFFEu);
    EXPECT_EQ(childCanLock(path, 0x40000001, 1), 1);

    f.ReleaseLock();
    EXPECT_EQ(childCanLock(path, 0x7FFFFFFE, 1), 0);
    f.NestLock();  // the table layer's nesting without a system call
    EXPECT_EQ(f.LockCount(), 2);
    f.ReleaseLock();
    EXPECT_EQ(childCanLock(path, 0x7FFFFFFE, 1), 0);
    f.ReleaseLock();
    EXPECT_EQ(childCanLock(path, 0x7FFFFFFE, 1), 1);
    EXPECT_TRUE(f.ReleaseLock());  // nothing held: does nothing
    EXPECT_EQ(f.LockCount(), 0);
    EXPECT_TRUE(f.LockRange(0x40000001, 1));
}

TEST_F(DiskFileLockTest, TwoFileObjectsOfOneProcessLockLikeTwoWorkstations) {
    const std::string path = makeFile("a.dbf");
    GSO_DiskFile a(path, true, true), b(path, true, true);
    a.OpenExisting();
    b.OpenExisting();
    ASSERT_TRUE(a.LockRange(0x40000010, 1));
    EXPECT_FALSE(b.LockRange(0x40000010, 1));
    EXPECT_EQ(b.LockCount(), 0);
    ASSERT_TRUE(b.LockRange(0x40000020, 1));

    // Closing one object drops only its own lock (process-wide locks would drop both).
    b.CloseFile();
    EXPECT_EQ(b.LockCount(), 0);
    EXPECT_EQ(childCanLock(path, 0x40000020, 1), 1);
    EXPECT_EQ(childCanLock(path, 0x40000010, 1), 0);
    EXPECT_EQ(a.LockCount(), 1);
}

TEST_F(DiskFileLockTest, ClosingReleasesANestedLockInOneStep) {
    const std::string path = makeFile("a.dbf");
    GSO_DiskFile f(path, true, true);
    f.OpenExisting();
    ASSERT_TRUE(f.LockWholeFile());
    ASSERT_TRUE(f.LockWholeFile());
    EXPECT_TRUE(f.CloseFile());
    EXPECT_EQ(f.LockCount(), 0);
    EXPECT_TRUE(f.IsClosed());
    EXPECT_EQ(GSobjFileColl::Instance().IndexOf(&f), -1);
    EXPECT_EQ(childCanLock(path, 0, xb::kWholeFileLength), 1);
    // Opened again, the object starts without a lock.
    f.OpenExisting();
    EXPECT_EQ(f.LockCount(), 0);
    EXPECT_TRUE(f.LockRange(5, 1));
}

TEST_F(DiskFileLockTest, ExclusiveAndSharedOpensExcludeEachOtherBothWays) {
    const std::string path = makeFile("CUSTOMER.DBF");
    const std::string denied = "Access denied to file " + path;
    {
        GSO_DiskFile shared(path, true, true);
        shared.OpenExisting();
        GSO_DiskFile exclusive(path, false, true);
        EXPECT_EQ(messageOf([&] { exclusive.OpenExisting(); }), denied);
        EXPECT_TRUE(exclusive.IsClosed());
        // Another workstation is refused an exclusive open too, but may share.
        EXPECT_EQ(RunInChild([&] {
                      GSO_DiskFile other(path, false, true);
                      return messageOf([&] { other.OpenExisting(); }) == denied ? 1 : 0;
                  }),
                  1);
        EXPECT_EQ(childCanLock(path, 1, 1), 1);
    }
    GSO_DiskFile exclusive(path, false, false);  // read-only, still exclusive
    exclusive.OpenExisting();
    for (bool shared : {true, false}) {
        GSO_DiskFile other(path, shared, true);
        EXPECT_EQ(messageOf([&] { other.OpenExisting(); }), denied);
    }
    EXPECT_EQ(RunInChild([&] {
                  GSO_DiskFile other(path, true, false);
                  return messageOf([&] { other.OpenExisting(); }) == denied ? 1 : 0;
              }),
              1);
    exclusive.CloseFile();
    GSO_DiskFile later(path, true, true);
    EXPECT_NO_THROW(later.OpenExisting());
}

TEST_F(DiskFileLockTest, ExclusiveFileLocksWithoutTheSystem) {
    const std::string path = makeFile("a.dbf");
    GSO_DiskFile f(path, false, true);
    f.OpenExisting();
    EXPECT_TRUE(f.LockWholeFile());
    EXPECT_EQ(f.LockCount(), 0);  // success at once, no count
    EXPECT_TRUE(f.LockRange(0x7FFFFFFE, 1));
    EXPECT_TRUE(f.LockRange(0x40000000, 1));  // any range, nested
    EXPECT_EQ(f.LockCount(), 2);
    EXPECT_TRUE(f.HasFullAccess());
    const auto locks = ListedLocksOn(path);
    ASSERT_EQ(locks.size(), 1u);  // only the open's own sentinel byte
    EXPECT_TRUE(hasLock(locks, "WRITE", xb::kOpenSentinelOffset, xb::kOpenSentinelOffset));
    f.ReleaseLock();
    f.ReleaseLock();
    f.ReleaseLock();
    EXPECT_EQ(f.LockCount(), 0);
}

TEST_F(DiskFileLockTest, TheSystemListsTheOffsetsTaken) {
    const std::string path = makeFile("a.cdx");
    GSO_DiskFile a(path, true, true), b(path, true, false);
    a.OpenExisting();
    b.OpenExisting();
    ASSERT_TRUE(a.LockRange(0xEFFFFFFF, 1));
    ASSERT_TRUE(b.LockRange(0x7FFFFFFE, 2));
    auto locks = ListedLocksOn(path);
    EXPECT_TRUE(hasLock(locks, "WRITE", 0xEFFFFFFF, 0xEFFFFFFF));
    EXPECT_TRUE(hasLock(locks, "WRITE", 0x7FFFFFFE, 0x7FFFFFFF));
    EXPECT_TRUE(hasLock(locks, "READ", xb::kOpenSentinelOffset, xb::kOpenSentinelOffset));
    for (const auto& l : locks) EXPECT_EQ(l.kind, "OFDLCK");  // never process-wide locks
    EXPECT_EQ(locks.size(), 4u);                              // two sentinels, two ranges

    a.ReleaseLock();
    b.CloseFile();
    locks = ListedLocksOn(path);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].start, xb::kOpenSentinelOffset);
    EXPECT_TRUE(AnyLockOn(path));  // the sentinel of the open that is left
    a.CloseFile();
    EXPECT_TRUE(ListedLocksOn(path).empty());
    EXPECT_FALSE(AnyLockOn(path));
}

TEST_F(DiskFileLockTest, CloseAllFilesLeavesNoLockBehind) {
    const std::string path = makeFile("a.fpt");
    GSO_DiskFile a(path, true, true), b(path, true, true);
    a.OpenExisting();
    b.OpenExisting();
    ASSERT_TRUE(a.LockRange(0xEFFFFFFF, 1));
    ASSERT_TRUE(a.LockRange(0xEFFFFFFF, 1));
    ASSERT_TRUE(b.LockWholeFile());
    EXPECT_EQ(GSobjFileColl::Instance().Count(), 2);
    CloseAllFiles();
    EXPECT_TRUE(a.IsClosed());
    EXPECT_TRUE(b.IsClosed());
    EXPECT_EQ(a.LockCount(), 0);
    EXPECT_TRUE(ListedLocksOn(path).empty());
    EXPECT_FALSE(AnyLockOn(path));
    EXPECT_EQ(GSobjFileColl::Instance().Count(), 0);  // a new registry on demand
    a.OpenExisting();
    EXPECT_EQ(GSobjFileColl::Instance().IndexOf(&a), 0);
}

TEST_F(DiskFileLockTest, ProcessEndClosesEveryFileCleanly) {
    const std::string path = makeFile("a.dbf");
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A file object that outlives main, one that is never freed, and one freed at exit.
        static GSO_DiskFile early(path, true, true);
        early.OpenExisting();
        auto* leaked = new GSO_DiskFile(path, true, true);
        leaked->OpenExisting();
        leaked->LockRange(0x7FFFFFFE, 1);
        leaked->LockRange(0x7FFFFFFE, 1);
        static GSO_DiskFile late(path, true, true);
        late.OpenExisting();
        late.LockWholeFile();
        std::exit(0);  // normal process end: exit handlers and static destructors run
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(ListedLocksOn(path).empty());
    EXPECT_FALSE(AnyLockOn(path));
    EXPECT_EQ(childCanLock(path, 0, xb::kWholeFileLength), 1);
}

TEST_F(DiskFileLockTest, TruncateNeedsFullAccess) {
    const std::string path = makeFile("JOB.DBF", 100);
    GSO_DiskFile f(path, true, true);
    f.OpenExisting();
    const std::string refused = "Truncate requires full access to file " + path;
    EXPECT_EQ(messageOf([&] { f.TruncateAt(10); }), refused);
    ASSERT_TRUE(f.LockRange(0, 10));  // a lock, but not the whole-file range
    EXPECT_EQ(messageOf([&] { f.TruncateAt(10); }), refused);
    f.ReleaseLock();
    ASSERT_TRUE(f.LockWholeFile());
    EXPECT_TRUE(f.HasFullAccess());
    f.TruncateAt(10);
    EXPECT_EQ(f.SizeOfFile(), 10u);
    f.ReleaseLock();

    GSO_DiskFile readOnly(path, false, false);
    f.CloseFile();
    readOnly.OpenExisting();
    EXPECT_EQ(messageOf([&] { readOnly.TruncateAt(0); }), refused);
    EXPECT_EQ(fs::file_size(path), 10u);
}

TEST_F(DiskFileLockTest, FailuresNameTheFullFileName) {
    const std::string missing = dir_ + "/NOSUCH.DBF";
    GSO_DiskFile f(missing, true, true);
    EXPECT_FALSE(f.Exists());
    EXPECT_EQ(messageOf([&] { f.OpenExisting(); }), "File " + missing + " could not be found");
    EXPECT_TRUE(f.IsClosed());
    EXPECT_EQ(GSobjFileColl::Instance().IndexOf(&f), -1);

    const std::string gone = makeFile("gone.dbf");
    GSO_DiskFile h(gone, true, true);
    fs::remove(gone);
    EXPECT_EQ(messageOf([&] { h.OpenExisting(); }), "File " + gone + " could not be found");

    const std::string noFolder = dir_ + "/nofolder/NEW.DBF";
    GSO_DiskFile g(noFolder, true, true);
    EXPECT_EQ(messageOf([&] { g.CreateNew(); }), "Could not create file " + noFolder);

    GSO_DiskFile closed(makeFile("c.dbf"), true, true);
    EXPECT_EQ(messageOf([&] {
                  char buf[4];
                  closed.ReadAt(0, buf, 4);
              }),
              "Error on Read of file " + closed.FileName());
    EXPECT_EQ(messageOf([&] { closed.SizeOfFile(); }),
              "Error getting FileSize for file " + closed.FileName());

    GSO_DiskFile readOnly(closed.FileName(), true, false);
    readOnly.OpenExisting();
    EXPECT_EQ(messageOf([&] { readOnly.WriteAt(0, "a", 1); }),
              "Error writing to " + closed.FileName());
    EXPECT_FALSE(readOnly.Written());
}

// An open's locks last as long as the object that took them. Another process may hold its open
// file description a moment past close() (one reading /proc/<pid>/fd does; a second descriptor
// stands for that here), and a forked child that closes the copies it inherited, as a child
// ending its work does, must not end the parent's open.
TEST_F(DiskFileLockTest, AnOpensLocksLastAsLongAsTheObjectThatTookThem) {
    const std::string path = makeFile("COMPANY.DBF");
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        GSO_DiskFile mine(path, shared, true);
        mine.OpenExisting();
        ASSERT_EQ(RunInChild([] {
                      CloseAllFiles();
                      return 0;
                  }),
                  0);
        GSO_DiskFile other(path, false, true);
        EXPECT_EQ(messageOf([&] { other.OpenExisting(); }), "Access denied to file " + path);

        ASSERT_TRUE(mine.LockRange(5, 1));
        const int reference = ::dup(mine.Handle());
        ASSERT_NE(reference, -1);
        mine.CloseFile();
        EXPECT_NO_THROW(other.OpenExisting());
        EXPECT_TRUE(other.LockRange(5, 1));
        other.CloseFile();
        ::close(reference);
    }
}

// A file is made new, never opened over one that is there: open elsewhere or not, an existing
// file keeps its bytes and the make fails with the system's reason.
TEST_F(DiskFileLockTest, CreateNewNeverEmptiesAFileThatIsThere) {
    const std::string path = makeFile("a.dbf", 50);
    GSO_DiskFile open(path, true, true);
    open.OpenExisting();
    for (int closed = 0; closed < 2; ++closed) {
        GSO_DiskFile creator(path, false, true);
        try {
            creator.CreateNew();
            ADD_FAILURE() << "made over the file";
        } catch (const EXbError& e) {
            EXPECT_EQ(std::string(e.what()), "Could not create file " + path);
            EXPECT_EQ(e.SystemError(), EEXIST);
        }
        EXPECT_EQ(fs::file_size(path), 50u);
        open.CloseFile();
    }
    GSO_DiskFile creator(dir_ + "/b.dbf", false, true);
    creator.CreateNew();
    EXPECT_EQ(creator.SizeOfFile(), 0u);
    EXPECT_FALSE(creator.IsShared());  // opened with the object's own sharing
    GSO_DiskFile other(dir_ + "/b.dbf", true, true);
    EXPECT_THROW(other.OpenExisting(), EXbError);
}

TEST_F(DiskFileLockTest, ReadsAndWritesKeepPositionAndCounts) {
    GSO_DiskFile f(dir_ + "/w.dbf", true, true);
    EXPECT_FALSE(f.Exists());
    f.CreateNew();
    EXPECT_TRUE(f.Exists());
    f.WriteAt(0x10000, "abc", 3);  // beyond the end: the gap reads as zeros
    EXPECT_TRUE(f.Written());
    EXPECT_EQ(f.Position(), 0x10003u);
    char buf[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(f.ReadAt(0x10001, buf, 8), 2u);  // short read: not an error here
    EXPECT_EQ(f.LastCount(), 2);
    EXPECT_EQ(f.Position(), 0x10009u);  // offset plus the count asked
    EXPECT_EQ(std::string(buf, 2), "bc");
    EXPECT_EQ(f.ReadAt(0x8000, buf, 1), 1u);
    EXPECT_EQ(buf[0], 0);
    f.FlushFile();
    EXPECT_FALSE(f.Written());
}

TEST_F(DiskFileLockTest, AWriteThatCannotCompleteIsAnError) {
    // A file-size limit makes the system write fewer bytes than asked.
    const std::string path = makeFile("big.dbf", 0);
    EXPECT_EQ(RunInChild([&] {
                  ::signal(SIGXFSZ, SIG_IGN);
                  struct rlimit lim {
                      100, 100
                  };
                  ::setrlimit(RLIMIT_FSIZE, &lim);
                  GSO_DiskFile f(path, true, true);
                  f.OpenExisting();
                  const std::string data(300, 'z');
                  const std::string msg = messageOf([&] { f.WriteAt(0, data.data(), 300); });
                  if (msg != "Error writing to " + path) return 2;
                  return f.LastCount() == 100 ? 1 : 3;
              }),
              1);
}

TEST_F(DiskFileLockTest, RenameNeverReplacesAnExistingFile) {
    const std::string from = makeFile("a.dbf", 10);
    const std::string taken = makeFile("b.dbf", 20);
    GSO_DiskFile f(from, true, true);
    f.OpenExisting();
    EXPECT_EQ(messageOf([&] { f.RenameTo(taken); }), "Error on Rename of file " + from);
    EXPECT_TRUE(f.IsClosed());
    EXPECT_EQ(fs::file_size(taken), 20u);
    EXPECT_EQ(fs::file_size(from), 10u);

    f.RenameTo(dir_ + "/c.dbf");
    EXPECT_EQ(f.FileName(), dir_ + "/c.dbf");
    EXPECT_FALSE(f.IsClosed());
    EXPECT_EQ(f.SizeOfFile(), 10u);
    EXPECT_FALSE(fs::exists(from));
}

TEST_F(DiskFileLockTest, NamesAreExpandedOnceAndResolvedWithoutRegardToCase) {
    makeFile("job.dbf");
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    const std::string bare = xbExpandFileName("JOB.DBF");
    const std::string dotted = xbExpandFileName("sub\\..\\Job.Dbf");
    const std::string fresh = xbExpandFileName("NewFile.DBF");
    GSO_DiskFile f("JOB.DBF", true, true);
    fs::current_path(before);

    EXPECT_EQ(bare, dir_ + "/job.dbf");
    EXPECT_EQ(dotted, dir_ + "/job.dbf");
    EXPECT_EQ(fresh, dir_ + "/NewFile.DBF");  // a new file keeps the spelling it is given
    EXPECT_EQ(f.FileName(), dir_ + "/job.dbf");
    EXPECT_TRUE(f.Exists());
    f.OpenExisting();  // the folder changed since: the name was expanded once

    // A network name is not expanded against the current folder.
    const std::string network = xbExpandFileName("\\\\server\\share\\JOB.DBF");
    EXPECT_EQ(network.substr(network.find("server")), "server/share/JOB.DBF");
    EXPECT_EQ(network.find(dir_), std::string::npos);
    EXPECT_EQ(xbExpandFileName("ab:c.dbf"), "ab:c.dbf");
}

// A byte above the sentinel locks between opens as any range does, leaves the opens' sentinel
// read locks alone and goes with the close; the sentinel itself and the ranges below it are
// refused.
TEST_F(DiskFileLockTest, AProgramByteAboveTheSentinelLocksBetweenOpens) {
    const std::string path = makeFile("detail.dbf");
    const uint64_t byte = xb::kOpenSentinelOffset + 1;
    GSO_DiskFile a(path, true, true), b(path, true, true);
    a.OpenExisting();
    b.OpenExisting();
    EXPECT_FALSE(xbLockProgramByte(a, xb::kOpenSentinelOffset));
    EXPECT_FALSE(xbLockProgramByte(a, 0x7FFFFFFE));
    ASSERT_TRUE(xbLockProgramByte(a, byte));
    EXPECT_FALSE(xbLockProgramByte(b, byte));
    EXPECT_TRUE(hasLock(ListedLocksOn(path), "WRITE", byte, byte));
    EXPECT_TRUE(
        hasLock(ListedLocksOn(path), "READ", xb::kOpenSentinelOffset, xb::kOpenSentinelOffset));
    xbUnlockProgramByte(a, byte);
    ASSERT_TRUE(xbLockProgramByte(b, byte));
    EXPECT_FALSE(xbLockProgramByte(a, byte));
    b.CloseFile();
    EXPECT_TRUE(xbLockProgramByte(a, byte));
}

}  // namespace

}  // namespace disk_file_lock_test
