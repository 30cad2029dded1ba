#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/killed_child.h"
#include "support/run_tool.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"
#include "xb_memo.h"
#include "xb_swap.h"

namespace xbtool_maintain_test {

// xbtool dump in tag order and past a filter, and pack, zap and copy, as real processes.

namespace {

// A small file system of its own (tmpfs mounted with `options`) holding a table with its memo,
// unmounted when it goes; `mounted` false where none can be mounted here.
struct SmallDisk {
    SmallDisk(const char* name, const char* options) : dir(ToolTempFolder(name)) {
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) {
            error = errno;
            return;
        }
        mounted = true;
        CopySharedFixture("clip1000.dbf", dir);
        CopySharedFixture("clip1000.dbt", dir);
    }
    ~SmallDisk() {
        if (mounted) ::umount2(dir.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    std::string dir;
    bool mounted = false;
    int error = 0;
};

std::string copyFox(const std::string& set, const std::string& dir) {
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) CopySharedFixture(set + ext, dir);
    return dir + "/" + set + ".dbf";
}

// The record numbers of a dump, in its order.
std::vector<int> dumpedRecords(const std::string& out) {
    std::vector<int> recnos;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("R ", 0) == 0) recnos.push_back(std::stoi(line.substr(2)));
    return recnos;
}

TEST(XbtoolMaintain, DumpFollowsATagAndAFilter) {
    const std::string dir = ToolTempFolder("dump-tag");
    const std::string dbf = copyFox("fox5", dir);
    struct Case {
        std::vector<std::string> options;
        std::vector<int> recnos;
    };
    const Case cases[] = {
        {{"--tag", "name"}, {2, 4, 1, 5, 3}},
        {{"--tag", "IDDESC"}, {5, 4, 3, 2, 1}},
        {{"--filter", "QTY > 50"}, {4, 5}},
        {{"--tag", "NAME", "--filter", "QTY >= 10 .AND. .NOT. DELETED()"}, {4, 1, 5}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"dump"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(dbf);
        const ToolRun run = RunXbtool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(dumpedRecords(run.out), c.recnos) << args[1];
    }
    // Bad options end with the engine's message and a failure status.
    const ToolRun noTag = RunXbtool({"dump", "--tag", "NOSUCH", dbf});
    EXPECT_EQ(noTag.status, 1);
    EXPECT_NE(noTag.err.find("Cannot find index tag NOSUCH"), std::string::npos);
    const ToolRun badFilter = RunXbtool({"dump", "--filter", "QTY + 1", dbf});
    EXPECT_EQ(badFilter.status, 1);
    EXPECT_NE(badFilter.err.find("Filter expression must return boolean result"),
              std::string::npos);
}

TEST(XbtoolMaintain, PackAndZapKeepTheProductionIndexSound) {
    const std::string dir = ToolTempFolder("pack");
    const std::string dbf = copyFox("fox1000", dir);
    const ToolRun pack = RunXbtool({"pack", dbf});
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.out, "858\n");
    const ToolRun dump = RunXbtool({"dump", dbf});
    EXPECT_EQ(dumpedRecords(dump.out).size(), 858u);
    EXPECT_EQ(dump.out.find(" * "), std::string::npos);
    const ToolRun check = RunXbtool({"check", dbf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    ASSERT_EQ(RunXbtool({"zap", dbf}).status, 0);
    EXPECT_TRUE(dumpedRecords(RunXbtool({"dump", dbf}).out).empty());
    EXPECT_EQ(RunXbtool({"check", dbf}).status, 0);
    EXPECT_EQ(std::filesystem::file_size(dir + "/fox1000.fpt"), 512u);
}

// A table of `rows` records of one 10-letter column, every third one deleted, written whole:
// large enough that a pack takes a while.
void writeLongTable(const std::string& dbf, int rows) {
    GSO_DBFoxBuild build(dbf);
    build.AddFieldDesc("NAME", 'C', 10, 0);
    build.WriteNewTable();
    std::fstream file(dbf, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[32];
    file.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned length = header[8] | header[9] << 8;
    std::string records;
    for (int i = 0; i < rows; ++i) {
        char row[12];
        std::snprintf(row, sizeof row, "%c%010d", i % 3 == 0 ? '*' : ' ', i);
        records.append(row, 11);
    }
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<unsigned char>(rows >> (8 * i));
    file.seekp(0);
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    file.seekp(length);
    file.write(records.data(), static_cast<std::streamsize>(records.size()));
    file.put('\x1a');
}

// The table's folder moved away and another put under its name while `xbtool pack` works:
// the pack ends in the folder it opened, the new folder gets nothing, and the tool says so and
// fails.
TEST(XbtoolMaintain, APackWhoseFolderIsMovedAndReplacedLeavesTheNewFolderAlone) {
    const std::string dir = ToolTempFolder("pack-moved") + "/data";
    std::filesystem::create_directory(dir);
    writeLongTable(dir + "/long.dbf", 600000);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::execl(XbtoolPath().c_str(), "xbtool", "pack", (dir + "/long.dbf").c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    // The first file the pack makes (its journal, record or staged table) moves the folder.
    alignas(inotify_event) char events[4096];
    ASSERT_GT(::read(watch, events, sizeof events), 0);
    ASSERT_EQ(std::rename(dir.c_str(), (dir + ".moved").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
    ::close(watch);
    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) err.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(err.find(dir + " was moved or replaced while " + dir + "/long.dbf was packed"),
              std::string::npos)
        << err;
    EXPECT_EQ(FolderNames(dir), std::set<std::string>{});
    EXPECT_EQ(FolderNames(dir + ".moved"), std::set<std::string>{"long.dbf"});
    EXPECT_EQ(RunXbtool({"check", dir + ".moved/long.dbf"}).status, 0);
    const ToolRun packed = RunXbtool({"header", dir + ".moved/long.dbf"});
    EXPECT_NE(packed.out.find("400000"), std::string::npos) << packed.out;
}

TEST(XbtoolMaintain, PackZapAndReindexAreRefusedWhileTheTableIsOpenElsewhere) {
    const std::string dir = ToolTempFolder("pack-open");
    const std::string dbf = copyFox("fox5", dir);
    const std::string before = ReadFileBytes(dbf);
    GSO_dBHandler open(dbf, true, false);
    for (const char* op : {"pack", "zap", "reindex"}) {
        const ToolRun run = RunXbtool({op, dbf});
        EXPECT_EQ(run.status, 1) << op;
        EXPECT_NE(run.err.find(dbf + " is in use by another program"), std::string::npos)
            << run.err;
    }
    EXPECT_EQ(ReadFileBytes(dbf), before);
}

TEST(XbtoolMaintain, CopyWritesANewTableAndNeverReplacesOne) {
    const std::string dir = ToolTempFolder("copy");
    const std::string dbf = copyFox("fox5", dir);
    ASSERT_EQ(RunXbtool({"copy", dbf, dir + "/copy"}).status, 0);
    const std::string original = RunXbtool({"dump", dbf}).out;
    EXPECT_EQ(RunXbtool({"dump", dir + "/copy.dbf"}).out, original);
    const std::string copied = ReadFileBytes(dir + "/copy.dbf");
    const ToolRun again = RunXbtool({"copy", dbf, dir + "/copy.dbf"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find(dir + "/copy.dbf exists already"), std::string::npos) << again.err;
    EXPECT_EQ(ReadFileBytes(dir + "/copy.dbf"), copied);
    // A memo file of the new name is never replaced either.
    WriteFileBytes(dir + "/memo.fpt", "kept");
    const ToolRun memo = RunXbtool({"copy", dbf, dir + "/memo"});
    EXPECT_EQ(memo.status, 1);
    EXPECT_NE(memo.err.find(dir + "/memo.fpt exists already"), std::string::npos) << memo.err;
    EXPECT_EQ(ReadFileBytes(dir + "/memo.fpt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir + "/memo.dbf"));
}

// Two copies to one new name at once: the second, started while the first holds its record,
// finds the first one's table when that one ends and says so; it replaces nothing.
TEST(XbtoolMaintain, TwoCopiesToOneNameMakeOneTable) {
    const std::string dir = ToolTempFolder("copy-race");
    const std::string dbf = copyFox("fox1000", dir);
    const std::string small = copyFox("fox5", dir);
    const std::string target = dir + "/c.dbf";
    // The first copy, in this process, up to the moment its files are written.
    XbFileSwap first(target);
    const std::string staged = first.Stage(target, ".dbf");
    first.StageAs(xbMemoFileName(staged, ".fpt"), dir + "/c.fpt");
    first.Begin();
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (dir + "/c.jnl").c_str(), IN_OPEN), 0);
    ToolRun second;
    std::thread other([&] { second = RunXbtool({"copy", dbf, target}); });
    // The second copy is at the record: it has looked at the new name, or will once it has it.
    pollfd wait{watch, POLLIN, 0};
    const bool reached = ::poll(&wait, 1, 60 * 1000) == 1;
    ::close(watch);
    {
        GSO_dBHandler t(small, true, false);
        t.CopyTable(staged, "");
    }
    first.Commit();
    first.Apply(false);
    first.Finish();
    other.join();
    ASSERT_TRUE(reached);
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find(target + " exists already"), std::string::npos) << second.err;
    EXPECT_EQ(RunXbtool({"dump", target}).out, RunXbtool({"dump", small}).out);
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"c.dbf", "c.fpt", "fox1000.cdx", "fox1000.dbf",
                                            "fox1000.fpt", "fox5.cdx", "fox5.dbf", "fox5.fpt"}));
}

// A copy killed half-way leaves no table under the new name, and the next open of that name
// removes what it had written; the next copy finds nothing in its way and leaves nothing else
// behind.
TEST(XbtoolMaintain, ACopyKilledHalfWayLeavesNoTableAndCanBeTriedAgain) {
    const std::string dir = ToolTempFolder("copy-kill");
    const std::string dbf = copyFox("fox1000", dir);
    const ToolRun killed = RunXbtoolKilledPast(100 * 1024, {"copy", dbf, dir + "/c"});
    EXPECT_NE(killed.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/c.dbf"));
    // Its staged files go at the next open of the new table.
    EXPECT_EQ(RunXbtool({"dump", dir + "/c.dbf"}).status, 1);
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"fox1000.cdx", "fox1000.dbf", "fox1000.fpt"}));
    const ToolRun again = RunXbtool({"copy", dbf, dir + "/c"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(RunXbtool({"dump", dir + "/c.dbf"}).out, RunXbtool({"dump", dbf}).out);
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"c.dbf", "c.fpt", "fox1000.cdx", "fox1000.dbf",
                                            "fox1000.fpt"}));
}

// On a full disk pack and copy say so in plain words and name the table the user named, never
// a staged file; they leave the table as it was and nothing beside it.
TEST(XbtoolMaintain, AFullDiskIsNamedAsSuchWithTheUsersFile) {
    const SmallDisk disk("full-disk", "size=1m");
    if (!disk.mounted)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(disk.error);
    const std::string& dir = disk.dir;
    const std::string dbf = dir + "/clip1000.dbf";
    ASSERT_EQ(RunXbtool({"delete", dbf, "1"}).status, 0);
    const std::string before = ReadFileBytes(dbf);
    const std::set<std::string> names = {"clip1000.dbf", "clip1000.dbt"};
    const struct Case {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"pack", dbf}, "clip1000."},
        {{"copy", dbf, dir + "/new.dbf"}, "new."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ToolRun run = RunXbtool(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("The disk is full: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(dir + "/" + c.named), std::string::npos) << run.err;
        std::set<std::string> now;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            now.insert(e.path().filename().string());
        EXPECT_EQ(now, names);
        EXPECT_EQ(ReadFileBytes(dbf), before);
    }
}

// A create that finds no room for its table, or for its memo file once the table is written,
// says so naming that file and leaves nothing of its own: once there is room it makes the table.
TEST(XbtoolMaintain, ACreateOnAFullDiskLeavesNoFileOfItsOwn) {
    const SmallDisk disk("create-full", "size=1m");
    if (!disk.mounted)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(disk.error);
    const std::string& dir = disk.dir;
    const std::string fill = dir + "/fill";
    const std::vector<std::string> create = {"create", dir + "/n.dbf", "--type",
                                             "foxpro", "ID;C;5",       "NOTE;M;10"};
    const struct Case {
        off_t pagesLeft;  // what the disk still holds
        const char* named;
    } cases[] = {{0, "n.dbf"}, {2, "n.fpt"}};  // a page each: the record, the table
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        {
            std::ofstream out(fill, std::ios::binary);
            const std::string page(4096, 'f');
            while (out.write(page.data(), page.size()) && out.flush()) {
            }
        }
        std::filesystem::resize_file(
            fill, (std::filesystem::file_size(fill) / 4096 - c.pagesLeft) * 4096);
        const ToolRun run = RunXbtool(create);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("The disk is full"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(dir + "/" + c.named), std::string::npos) << run.err;
        EXPECT_EQ(FolderNames(dir),
                  (std::set<std::string>{"clip1000.dbf", "clip1000.dbt", "fill"}));
    }
    std::filesystem::remove(fill);
    const ToolRun again = RunXbtool(create);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(RunXbtool({"check", dir + "/n.dbf"}).status, 0);
}

// A disk with no file left to make: the journal a write needs cannot be made, and the reason says
// so.
TEST(XbtoolMaintain, ADiskWithoutRoomForAnotherFileIsNamedAsFull) {
    // The folder itself and the two files: no fourth.
    const SmallDisk disk("no-inodes", "size=1m,nr_inodes=3");
    if (!disk.mounted)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(disk.error);
    const std::string& dir = disk.dir;
    const std::string dbf = dir + "/clip1000.dbf";
    const std::string before = ReadFileBytes(dbf);
    const ToolRun run = RunXbtool({"delete", dbf, "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("The disk is full: "), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(dbf), before);
}

}  // namespace

}  // namespace xbtool_maintain_test
