#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "support/cdx_walk.h"
#include "support/killed_child.h"
#include "support/run_tool.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"
#include "xb_constants.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool_index_test {

namespace {

const std::string kFixtures = CLAIMDESK_XBASE_FIXTURES;

// The K lines of every order of a reference dump, by tag name.
std::string copyTable(const std::string& base, const std::string& dir, bool withIndex) {
    const std::string dbf = CopySharedFixture(base + ".dbf", dir);
    CopySharedFixture(base + ".fpt", dir);
    if (withIndex) CopySharedFixture(base + ".cdx", dir);
    return dbf;
}

// Every tag of the table's production index is walked alike by us and the independent reader.
void expectReaderAgrees(const std::string& dbf) {
    TableWithIndexes table(dbf, true, false);
    ASSERT_TRUE(table.OpenProductionIndex());
    GSobjIndexFile& file = *table.Indexes().front();
    for (int i = 0; i < file.TagCount(); ++i) {
        GSobjIndexTag& tag = *file.TagByIndex(i);
        SCOPED_TRACE(tag.Name());
        auto ours = WalkTag(tag);
        if (tag.DescendingView()) std::reverse(ours.begin(), ours.end());
        const auto theirs =
            IndependentReaderWalk(table.ProductionIndexName(), tag.Name(), tag.KeyType());
        ASSERT_EQ(theirs.size(), ours.size());
        for (size_t k = 0; k < ours.size(); ++k) {
            ASSERT_EQ(theirs[k].first, ours[k].first) << "position " << k + 1;
            if (tag.KeyType() == 'C') {
                std::string key = ours[k].second;
                key.erase(key.find_last_not_of(' ') + 1);
                ASSERT_EQ(theirs[k].second, key) << "position " << k + 1;
            }
        }
    }
}

// An index entry naming a record the table does not hold (the table was cut short) is damage
// that every reader reports.
TEST(XbtoolIndex, KeysOfRecordsTheTableLacksAreReported) {
    const std::string dir = ToolTempFolder("past-end");
    const std::string dbf = copyTable("fox5", dir, true);
    std::filesystem::resize_file(dbf, 258 + 3 * 61);  // records 4 and 5 gone
    const ToolRun check = RunXbtool({"check", dbf});
    EXPECT_EQ(check.status, 2);
    EXPECT_NE(check.out.find("ID FAIL 1: Index file "), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("fox5.cdx is corrupted"), std::string::npos) << check.out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"walk", dbf, "ID"}, {"seek", dbf, "ID", "5"}}) {
        const ToolRun run = RunXbtool(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("is corrupted"), std::string::npos) << run.err;
    }
}

// set and append keep an index file named with --index, found from the current folder as the
// shell finds it, and the production index as well.
TEST(XbtoolIndex, WritesKeepNamedIndexFilesFoundFromTheCurrentFolder) {
    const std::string dir = ToolTempFolder("named");
    const std::string dbf = copyTable("fox5", dir, true);
    const std::string cwd = dir + "/elsewhere";
    std::filesystem::create_directory(cwd);
    {
        TableWithIndexes table(dbf, true, true);
        GSobjCDXFile alt(table.IndexLink(), dir + "/ALT.CDX", true, true, true, true);
        ASSERT_TRUE(alt.AddTag("ALTNAME", "UPPER(NAME)", "", true, false));
        alt.Close();
    }
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(cwd);
    // From the table's folder the name would lead out of it.
    ToolRun run = RunXbtool({"append", dbf, "--index", "../ALT.CDX", "ID=9", "NAME=Zulu"});
    const ToolRun set = RunXbtool({"set", dbf, "6", "NAME=Yankee", "--index", "../ALT.CDX"});
    const ToolRun seek = RunXbtool({"seek", dbf, "ALTNAME", "YANKEE", "--index", "../ALT.CDX"});
    const ToolRun checkAlt = RunXbtool({"check", dbf, "--index", "../ALT.CDX"});
    std::filesystem::current_path(home);
    EXPECT_EQ(run.out, "6\n") << run.err;
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(seek.out, "6\n") << seek.err;
    EXPECT_EQ(checkAlt.status, 0) << checkAlt.out << checkAlt.err;
    EXPECT_EQ(RunXbtool({"check", dbf}).status, 0);
    EXPECT_EQ(RunXbtool({"seek", dbf, "NAME", "YANKEE"}).out, "6\n");
}

// A write that names an index file in another folder is refused before any byte changes (the
// journal that takes a killed write back keeps only the table's folder): a kill at any write of
// it finds none, and the table, its own index and the other file stay as they were. Reads and
// walks with that file go on.
TEST(XbtoolIndex, AWriteNamingAnIndexInAnotherFolderIsRefusedBeforeItWrites) {
    const std::string dir = ToolTempFolder("outside-index");
    const std::string dbf = copyTable("fox5", dir, true);
    const std::string other = dir + "/other";
    std::filesystem::create_directory(other);
    const std::string alt = other + "/ALT.CDX";
    {
        TableWithIndexes table(dbf, true, true);
        GSobjCDXFile file(table.IndexLink(), alt, true, true, true, true);
        ASSERT_TRUE(file.AddTag("ALTNAME", "UPPER(NAME)", "", true, false));
        file.Close();
    }
    const auto files = [&] {
        return ReadFileBytes(dbf) + ReadFileBytes(dir + "/fox5.cdx") +
               ReadFileBytes(dir + "/fox5.fpt") + ReadFileBytes(alt);
    };
    const std::string before = files();
    const std::vector<std::vector<std::string>> writes = {
        {dbf, "--index", alt, "ID=9", "NAME=Zulu"},
        {dbf, "5", "NAME=Yankee", "--index", alt},
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(i);
        std::string told;
        const int status = RunKilledAt(
            xbfault::kWrite | xbfault::kTruncate | xbfault::kRename, xbfault::Action::KillAfter, 1,
            [&] {
                try {
                    i == 0 ? xbtool::cmdAppend(writes[i]) : xbtool::cmdSet(writes[i]);
                } catch (const EXbError& e) {
                    if (std::string(e.what()).find(alt + " is not in the folder of table " + dbf) ==
                        std::string::npos)
                        throw;
                }
            });
        EXPECT_EQ(status, kChildFinished);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(FolderNames(dir),
                  (std::set<std::string>{"fox5.dbf", "fox5.fpt", "fox5.cdx", "other"}));
    }
    EXPECT_EQ(RunXbtool({"seek", dbf, "ALTNAME", "SMITH", "--index", alt}).out, "1\n");
    EXPECT_EQ(RunXbtool({"check", dbf, "--index", alt}).status, 0);
    // A tag is added to such a file only where it lies: refused in the same words.
    const ToolRun tag = RunXbtool({"index", dbf, "NEWTAG", "ID", "--index", alt});
    EXPECT_EQ(tag.status, 1);
    EXPECT_NE(tag.err.find(alt + " is not in the folder of table " + dbf), std::string::npos)
        << tag.err;
    EXPECT_EQ(files(), before);
}

}  // namespace

// The reference files, incremental and bulk-built, walk in their dumps' order forwards and
// backwards, every key seeks, and check finds them sound.
TEST(XbtoolIndex, ReferenceFilesWalkSeekAndCheck) {
    const std::string dir = ToolTempFolder("ref");
    for (const char* base : {"fox5", "fox1000", "fox1000b"}) {
        SCOPED_TRACE(base);
        const std::string dbf = copyTable(base, dir, true);
        const auto lines = dumpKeyLines(kFixtures + "/" + base + ".dump.txt");
        for (const auto& [tag, expected] : lines) {
            ToolRun run = RunXbtool({"walk", dbf, tag});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, expected) << tag;
            run = RunXbtool({"walk", dbf, tag, "--backward"});
            EXPECT_EQ(run.out, reversedKeyLines(expected)) << tag;
        }
        const ToolRun check = RunXbtool({"check", dbf});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
    const std::string dbf = dir + "/fox5.dbf";
    EXPECT_EQ(RunXbtool({"seek", dbf, "NAME", "SMITH"}).out, "1\n");
    EXPECT_EQ(RunXbtool({"seek", dbf, "name", "BR"}).out, "4\n");
    EXPECT_EQ(RunXbtool({"seek", dbf, "ID", "4"}).out, "4\n");
    EXPECT_EQ(RunXbtool({"seek", dbf, "DATE", "19991231"}).out, "2\n");
    const ToolRun missing = RunXbtool({"seek", dbf, "NAME", "JONES"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "not found\n");
    EXPECT_NE(RunXbtool({"walk", dbf, "NOSUCH"}).err.find("Cannot find index tag NOSUCH"),
              std::string::npos);
}

// Tags that xbtool builds on a table without index give the bulk reference orders, also for
// the independent reader; long keys and reindexing included.
TEST(XbtoolIndex, IndexBuildsTheBulkReferenceOrders) {
    const std::string dir = ToolTempFolder("build");
    const std::string dbf = copyTable("fox1000b", dir, false);
    const auto orders = ReadDumpOrders(kFixtures + "/fox1000b.dump.txt");
    for (const DumpOrder& o : orders) {
        std::vector<std::string> args{"index", dbf, o.tag, o.key};
        if (!o.forExpr.empty()) args.insert(args.end(), {"--for", o.forExpr});
        if (o.descending) args.push_back("--descending");
        if (o.unique) args.push_back("--unique");
        const ToolRun run = RunXbtool(args);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    ASSERT_EQ(RunXbtool({"index", dbf, "LONG", "NAME+NAME+NAME+NAME+NAME+NAME"}).status, 0);
    const auto lines = dumpKeyLines(kFixtures + "/fox1000b.dump.txt");
    auto compareAll = [&] {
        for (const auto& [tag, expected] : lines)
            EXPECT_EQ(RunXbtool({"walk", dbf, tag}).out, expected) << tag;
        const ToolRun check = RunXbtool({"check", dbf});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        expectReaderAgrees(dbf);
    };
    compareAll();
    ASSERT_EQ(RunXbtool({"reindex", dbf}).status, 0);
    compareAll();
    // The table header now names its production index.
    EXPECT_EQ(static_cast<uint8_t>(ReadFileBytes(dbf)[28]) & 1, 1);
}

// Random appends, key-changing rewrites, deletions and recalls on the incrementally built
// reference file, through the engine with the file opened shared; then check and the
// independent reader agree.
TEST(XbtoolIndex, RandomWritesKeepEveryTagSound) {
    const std::string dir = ToolTempFolder("random");
    const std::string dbf = copyTable("fox1000", dir, true);
    std::mt19937 rng(11);
    {
        TableWithIndexes table(dbf, true, true);
        ASSERT_TRUE(table.OpenProductionIndex());
        auto fill = [&] {
            const char* words[] = {"alpha", "Bravo", "CHARLIE", " delta", "", "echo echo echo"};
            table.PutText("NAME", std::string(words[rng() % 6]) + std::to_string(rng() % 40));
            table.PutNumber("QTY", static_cast<double>(rng() % 101));
            table.PutNumber("AMOUNT", (static_cast<int>(rng() % 200001) - 100000) / 100.0);
            table.PutDate("DT", rng() % 5 == 0 ? 0 : 2447893 + static_cast<int32_t>(rng() % 20000));
        };
        for (int step = 0; step < 2000; ++step) {
            const int what = static_cast<int>(rng() % 4);
            if (what == 0) {
                table.BlankRecord();
                table.PutNumber("ID", table.RecordCount() + 1);
                fill();
                table.AppendRecord();
                continue;
            }
            const int32_t n = 1 + static_cast<int32_t>(rng() % table.RecordCount());
            table.GotoRecord(n);
            if (what == 1) {
                fill();
                table.UpdateRecord(n);
            } else if (what == 2) {
                table.MarkDeleted();
            } else {
                table.UnmarkDeleted();
            }
        }
        table.CloseIndexes();
    }
    const ToolRun check = RunXbtool({"check", dbf});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    expectReaderAgrees(dbf);
    // xbtool's own writes keep the index too.
    ToolRun run = RunXbtool({"append", dbf, "ID=5000", "NAME=Zulu", "QTY=77", "AMOUNT=1.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string recno = run.out.substr(0, run.out.size() - 1);
    EXPECT_EQ(RunXbtool({"seek", dbf, "NAME", "ZULU"}).out, recno + "\n");
    ASSERT_EQ(RunXbtool({"set", dbf, recno, "NAME=Yankee"}).status, 0);
    EXPECT_EQ(RunXbtool({"seek", dbf, "NAME", "ZULU"}).status, 1);
    EXPECT_EQ(RunXbtool({"seek", dbf, "NAME", "YANKEE"}).out, recno + "\n");
    ASSERT_EQ(RunXbtool({"delete", dbf, recno}).status, 0);
    ASSERT_EQ(RunXbtool({"recall", dbf, recno}).status, 0);
    EXPECT_EQ(RunXbtool({"check", dbf}).status, 0);
}

TEST(XbtoolIndex, BadIndexFilesAndExpressions) {
    const std::string dir = ToolTempFolder("bad");
    const std::string dbf = copyTable("fox5", dir, true);
    const std::string cdx = dir + "/fox5.cdx";
    const std::string before = ReadFileBytes(cdx);
    // An expression that does not compile, a FOR that is not logical: the file stays as it was.
    EXPECT_NE(RunXbtool({"index", dbf, "BAD", "NOSUCHFIELD"}).status, 0);
    EXPECT_NE(RunXbtool({"index", dbf, "BAD", "ID", "--for", "NAME"}).status, 0);
    EXPECT_NE(RunXbtool({"index", dbf, "NAME", "UPPER(NAME", "--replace"}).status, 0);
    const ToolRun alias = RunXbtool({"index", dbf, "BAD", "OTHER->NAME"});
    EXPECT_NE(alias.err.find("Alias OTHER is unknown"), std::string::npos) << alias.err;
    // A tag of that name exists: replaced only when asked.
    const ToolRun twice = RunXbtool({"index", dbf, "NAME", "ID"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find("tag NAME already exists"), std::string::npos) << twice.err;
    EXPECT_EQ(ReadFileBytes(cdx), before);
    ASSERT_EQ(RunXbtool({"index", dbf, "NAME", "ID", "--descending", "--replace"}).status, 0);
    EXPECT_EQ(RunXbtool({"walk", dbf, "NAME"}).out.substr(0, 6), "K 1 5 ");
    WriteFileBytes(cdx, before);
    // A damaged file is reported, never walked or emptied.
    std::string damaged = before;
    damaged.resize(4000);
    WriteFileBytes(cdx, damaged);
    const ToolRun walk = RunXbtool({"walk", dbf, "NAME"});
    EXPECT_EQ(walk.status, 1);
    EXPECT_NE(walk.err.find("is corrupted"), std::string::npos) << walk.err;
    EXPECT_NE(RunXbtool({"append", dbf, "ID=9"}).status, 0);
    EXPECT_EQ(ReadFileBytes(cdx), damaged);
}

// A tag added to or replaced in an index file is refused while another program has the table
// open (its open handles keep their list of tags); a replace killed half-way keeps the old tag.
TEST(XbtoolIndex, ATagChangeIsRefusedWhileTheTableIsOpenAndAKillKeepsTheOldTag) {
    const std::string dir = ToolTempFolder("replace-kill");
    const std::string dbf = copyTable("fox1000", dir, true);
    const std::string cdx = dir + "/fox1000.cdx";
    const std::string before = ReadFileBytes(cdx);
    {
        TableWithIndexes open(dbf, true, false);
        open.OpenProductionIndex();
        const std::vector<std::vector<std::string>> changes = {
            {"index", dbf, "NEWTAG", "ID"}, {"index", dbf, "NAME", "ID", "--replace"}};
        for (const std::vector<std::string>& args : changes) {
            const ToolRun refused = RunXbtool(args);
            EXPECT_EQ(refused.status, 1);
            EXPECT_NE(refused.err.find(" is in use by another program"), std::string::npos)
                << refused.err;
        }
    }
    EXPECT_EQ(ReadFileBytes(cdx), before);

    const std::string oldWalk = RunXbtool({"walk", dbf, "NAME"}).out;
    // Killed while the new tag grows the file.
    const ToolRun killed =
        RunXbtoolKilledPast(before.size() + 2048, {"index", dbf, "NAME", "ID", "--replace"});
    EXPECT_NE(killed.status, 0);
    EXPECT_EQ(RunXbtool({"walk", dbf, "NAME"}).out, oldWalk);
    const ToolRun check = RunXbtool({"check", dbf});
    EXPECT_EQ(check.status, 0) << check.out;
    ASSERT_EQ(RunXbtool({"index", dbf, "NAME", "ID", "--replace"}).status, 0);
    EXPECT_NE(RunXbtool({"walk", dbf, "NAME"}).out, oldWalk);
    EXPECT_EQ(RunXbtool({"check", dbf}).status, 0);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(e.path().stem() == "fox1000") << e.path();
}

// A new compound file killed while it is built is never seen half-made: the table has no index
// file after the kill, takes appends as before, and the next open clears what the build left.
TEST(XbtoolIndex, ANewCompoundFileKilledWhileBuiltLeavesTheTableAsItWas) {
    for (const char* ext : {".cdx", ".mdx"}) {
        SCOPED_TRACE(ext);
        const std::string dir = ToolTempFolder(std::string("new-compound-kill") + ext);
        const std::string dbf = copyTable("fox1000", dir, false);
        {
            std::fstream f(dbf, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(28);
            f.put('\0');  // no production index
        }
        const std::string index = dir + "/fox1000" + ext;
        const ToolRun killed =
            RunXbtoolKilledPast(4096, {"index", dbf, "NEWTAG", "ID", "--index", index});
        EXPECT_NE(killed.status, 0);
        EXPECT_FALSE(std::filesystem::exists(index));
        const ToolRun append = RunXbtool({"append", dbf, "ID=5000"});
        EXPECT_EQ(append.status, 0) << append.err;
        EXPECT_EQ(RunXbtool({"check", dbf}).status, 0);
        for (const auto& e : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(e.path().stem(), "fox1000") << e.path();
        ASSERT_EQ(RunXbtool({"index", dbf, "NEWTAG", "ID", "--index", index}).status, 0);
        EXPECT_EQ(RunXbtool({"check", dbf, "--index", index}).status, 0);
    }
}

// A build killed half-way leaves its staged file beside the target, also in a folder other than
// the table's; the next run naming that file removes it, and only what a dead build left: one a
// live build holds, a user's file of a like name and a link stay.
TEST(XbtoolIndex, WhatAKilledBuildLeftIsRemovedByTheNextRun) {
    for (const char* name : {"code.ndx", "other.cdx"}) {
        SCOPED_TRACE(name);
        const std::string dir = ToolTempFolder(std::string("killed-build-") + name);
        const std::string elsewhere = dir + "/indexes";
        std::filesystem::create_directories(elsewhere);
        const std::string dbf = copyTable("fox1000", dir, false);
        const std::string target = elsewhere + "/" + name;
        EXPECT_NE(RunXbtoolKilledPast(4096, {"index", dbf, "CODE", "ID", "--index", target}).status,
                  0);
        size_t left = 0;
        for (const auto& e : std::filesystem::directory_iterator(elsewhere))
            left += e.path().extension() == ".tmp";
        EXPECT_EQ(left, 1u);

        WriteFileBytes(target + ".notes.tmp", "a user's file");
        WriteFileBytes(dir + "/victim", "precious");
        std::filesystem::create_symlink(dir + "/victim", target + ".7.tmp");
        const std::string held = target + ".1.tmp";
        WriteFileBytes(held, "");
        const int fd = ::open(held.c_str(), O_RDWR);
        ASSERT_TRUE(xbLockHandle(fd, xb::kOpenSentinelOffset + 1, 1, true));

        const ToolRun run = RunXbtool({"index", dbf, "CODE", "ID", "--index", target});
        EXPECT_EQ(run.status, 0) << run.err;
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(elsewhere))
            names.insert(e.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{name, std::string(name) + ".notes.tmp",
                                                std::string(name) + ".7.tmp",
                                                std::string(name) + ".1.tmp"}));
        EXPECT_EQ(ReadFileBytes(dir + "/victim"), "precious");
        ::close(fd);
        EXPECT_EQ(RunXbtool({"check", dbf, "--index", target}).status, 0);
    }
}

}  // namespace xbtool_index_test
