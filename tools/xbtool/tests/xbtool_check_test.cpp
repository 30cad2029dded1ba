#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/xbase_dump.h"
#include "xb_journal.h"

namespace xbtool_check_test {

// xbtool check against what a killed writer leaves: a header count that the file's length
// disagrees with, and a journal that nobody holds.

namespace {

constexpr uint32_t kHeaderLength = 258, kRecordLength = 61;  // of the fox5 fixture (5 records)

std::string copyTable(const std::string& dir) {
    const std::string dbf = CopySharedFixture("fox5.dbf", dir);
    CopySharedFixture("fox5.fpt", dir);
    CopySharedFixture("fox5.cdx", dir);
    return dbf;
}

void putCount(const std::string& dbf, uint32_t count) {
    std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    const char bytes[4] = {static_cast<char>(count), static_cast<char>(count >> 8),
                           static_cast<char>(count >> 16), static_cast<char>(count >> 24)};
    f.write(bytes, 4);
}

std::string readAt(const std::string& path, uint32_t offset, uint32_t count) {
    std::ifstream f(path, std::ios::binary);
    f.seekg(offset);
    std::string s(count, '\0');
    f.read(s.data(), count);
    return s;
}

TEST(XbtoolCheck, AHeaderCountThatDisagreesWithTheFileFails) {
    struct Case {
        const char* name;
        uint32_t count;     // put in the header; 0 leaves it
        uint32_t keepRows;  // the file cut after this many rows; 0 leaves it
        const char* said;
    };
    const Case cases[] = {
        {"rows past the count", 3, 0, "it counts 3 records; the file holds 5 rows, 2 past"},
        {"count past the rows", 0, 3, "it counts 5 records; the file's length holds 3"},
        {"sound", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dbf = copyTable(ToolTempFolder("check-count"));
        if (c.count) putCount(dbf, c.count);
        if (c.keepRows)
            std::filesystem::resize_file(dbf, kHeaderLength + c.keepRows * kRecordLength);
        const ToolRun check = RunXbtool({"check", dbf});
        if (c.said == nullptr) {
            EXPECT_EQ(check.status, 0) << check.out << check.err;
            continue;
        }
        EXPECT_EQ(check.status, 2) << check.out;
        EXPECT_NE(check.out.find(std::string("header FAIL: ") + c.said), std::string::npos)
            << check.out;
    }
}

// A journal held by a live writer is work under way; once its writer is gone it is reported,
// and the open takes the write back.
TEST(XbtoolCheck, AJournalNobodyHoldsIsReportedAndTakenBack) {
    const std::string dir = ToolTempFolder("check-journal");
    const std::string dbf = copyTable(dir);
    const uint32_t at = kHeaderLength + 1;  // record 1's first field
    const std::string before = readAt(dbf, at, 8);
    const std::string second = readAt(dbf, at + kRecordLength, 8);
    // The dead writer had put record 2's first bytes over record 1's; the record keeps the old.
    std::string record;
    XbJournalWriter writer(record, dir);
    writer.File(dbf, FileNumber(dbf));
    std::memcpy(writer.Piece(at, 8, second.data()), before.data(), 8);
    writer.EndFile(-1, at + 8);
    ASSERT_TRUE(writer.Finish());
    {
        XbJournal journal(dbf, true);
        journal.Begin(record);
        EXPECT_FALSE(xbJournalLeftBehind(dbf));  // its writer is at work
        std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f.write(second.data(), 8);
    }  // the writer dies with its record in place
    const ToolRun check = RunXbtool({"check", dbf});
    EXPECT_EQ(check.status, 2) << check.out;
    EXPECT_NE(check.out.find("journal FAIL"), std::string::npos) << check.out;
    EXPECT_EQ(readAt(dbf, at, 8), before);
    EXPECT_FALSE(std::filesystem::exists(dir + "/fox5.jnl"));
    EXPECT_EQ(RunXbtool({"check", dbf}).out.find("journal FAIL"), std::string::npos);

    // A journal its writer died writing changed nothing: it is ignored, not taken back.
    std::ofstream(dir + "/fox5.jnl", std::ios::binary) << record.substr(0, record.size() - 2);
    const ToolRun torn = RunXbtool({"check", dbf});
    EXPECT_EQ(torn.status, 0) << torn.out;
    EXPECT_NE(torn.out.find("the journal was ignored"), std::string::npos) << torn.out;
    EXPECT_EQ(torn.out.find("taken back"), std::string::npos) << torn.out;
    EXPECT_EQ(readAt(dbf, at, 8), before);
    // Random bytes are no journal: said so, and nothing is taken back.
    std::ofstream(dir + "/fox5.jnl", std::ios::binary) << "garbage, not a journal";
    const ToolRun garbage = RunXbtool({"check", dbf});
    EXPECT_EQ(garbage.status, 2) << garbage.out;
    EXPECT_NE(garbage.out.find("is not a journal at all"), std::string::npos) << garbage.out;
    EXPECT_EQ(garbage.out.find("died while it wrote"), std::string::npos) << garbage.out;
    EXPECT_EQ(readAt(dbf, at, 8), before);
}

// check names each index file it checked, says so when it checked none, and reads every memo
// pointer: one past the memo file's end fails.
TEST(XbtoolCheck, CheckNamesItsIndexFilesAndReadsEveryMemoPointer) {
    const std::string dir = ToolTempFolder("check-memo");
    const std::string dbf = copyTable(dir);
    ToolRun check = RunXbtool({"check", dbf});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("index " + dir + "/fox5.cdx\n"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("memo ok"), std::string::npos) << check.out;

    // Record 2's NOTES pointer (the last field, 10 wide) names a block far past the file's end.
    {
        std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(kHeaderLength + 2 * kRecordLength - 10);
        f.write("     99999", 10);
    }
    check = RunXbtool({"check", dbf});
    EXPECT_EQ(check.status, 2) << check.out;
    EXPECT_NE(check.out.find("memo FAIL 1: record 2 NOTES"), std::string::npos) << check.out;

    std::filesystem::remove(dir + "/fox5.cdx");
    check = RunXbtool({"check", dbf});
    EXPECT_NE(check.out.find("no index file checked"), std::string::npos) << check.out;
}

}  // namespace

namespace {

// A restore record left in a folder this user may not write can never be settled here: the
// tool says that at once, rather than that a restore is at work. The superuser writes every
// folder, so it asks as an ordinary user.
TEST(XbtoolCheck, ARestoreRecordInAFolderThatCannotBeWrittenIsSaidSo) {
    const char* tmp = std::getenv("TMPDIR");
    std::string made = std::string(tmp && *tmp ? tmp : "/tmp") + "/xbtool-readonly-XXXXXX";
    char* base = made.data();
    ASSERT_NE(::mkdtemp(base), nullptr);
    // The other user must reach the folder through every folder above it.
    if (::geteuid() == 0)
        for (std::filesystem::path up = std::filesystem::path(base).parent_path();
             up != up.root_path(); up = up.parent_path()) {
            struct stat st;
            if (::stat(up.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0) {
                std::filesystem::remove_all(base);
                GTEST_SKIP() << up << " cannot be entered by another user";
            }
        }
    const std::string folder = std::string(base) + "/data";
    std::filesystem::create_directory(folder);
    const std::string dbf = copyTable(folder);
    WriteFileBytes(folder + "/.restore.jnl", "XBSWAP 1\nP\nabcdefgh.dbf\tfox5.dbf\nEND\n");
    namespace fs = std::filesystem;
    fs::permissions(base, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    for (const char* name : {"fox5.dbf", "fox5.fpt", "fox5.cdx", ".restore.jnl"})
        fs::permissions(folder + "/" + std::string(name), fs::perms::others_read,
                        fs::perm_options::add);
    std::vector<std::string> command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                        "--clear-groups", XbtoolPath()};
    if (::geteuid() != 0) command.erase(command.begin(), command.end() - 1);
    command.insert(command.end(), {"header", dbf});
    const ToolRun run = RunProgram(command[0], {command.begin() + 1, command.end()});
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Access denied to file " + folder), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(folder + "/.restore.jnl"));
    fs::remove_all(base);
}

}  // namespace

}  // namespace xbtool_check_test
