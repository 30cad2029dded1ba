#include <gtest/gtest.h>

#include "support/run_tool.h"

namespace xbtool_dump_test {

namespace {

struct FixtureCase {
    const char* table;
    const char* memoFile;
    bool memoMd5;
};

// Every reference table: FoxPro with both memo layouts, dBase III, and the 1000-row sets.
const FixtureCase kFixtures[] = {
    {"fox5", "fox5.fpt", false},        {"fox5s", "fox5s.fpt", false},
    {"db3memo", "db3memo.dbt", false},  {"fox1000", "fox1000.fpt", true},
    {"fox1000b", "fox1000b.fpt", true}, {"clip1000", "clip1000.dbt", true},
};

TEST(XbtoolDump, EveryFixtureDumpsExactlyAsItsReferenceRecords) {
    const std::string dir = ToolTempFolder("dump");
    for (const FixtureCase& f : kFixtures) {
        SCOPED_TRACE(f.table);
        const std::string table = CopySharedFixture(std::string(f.table) + ".dbf", dir);
        CopySharedFixture(f.memoFile, dir);
        std::vector<std::string> args{"dump"};
        if (f.memoMd5) args.push_back("--memomd5");
        args.push_back(table);
        const ToolRun run = RunXbtool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, DumpRecordLines(std::string(CLAIMDESK_XBASE_FIXTURES) + "/" + f.table +
                                           ".dump.txt"));
    }
}

// A value the engine cannot read is shown as its stored bytes and the dump goes on; the exit
// status and the message name the records.
TEST(XbtoolDump, UnreadableValuesAreShownRawAndNamed) {
    const std::string dir = ToolTempFolder("dump-raw");
    const std::string table = dir + "/T.DBF";
    ASSERT_EQ(
        RunXbtool({"create", table, "--type", "foxpro", "NAME;C;8;0", "QTY;N;5;1", "DT;D;8;0"})
            .status,
        0);
    for (const char* name : {"NAME=one", "NAME=two", "NAME=three"})
        ASSERT_EQ(RunXbtool({"append", table, name, "QTY=2", "DT=20240115"}).status, 0);
    // Header 129 bytes, records of 22: QTY at 9, DT at 14 of each record.
    std::string bytes = ReadFileBytes(table);
    bytes.replace(129 + 22 + 9, 5, "  12a");
    bytes.replace(129 + 2 * 22 + 14, 8, "2024XX15");
    WriteFileBytes(table, bytes);
    const ToolRun run = RunXbtool({"dump", table});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "R 1 - NAME=\"one     \" QTY=2.0 DT=01/15/2024\n"
              "R 2 - NAME=\"two     \" QTY=raw:\"  12a\" DT=01/15/2024\n"
              "R 3 - NAME=\"three   \" QTY=2.0 DT=raw:\"2024XX15\"\n");
    EXPECT_NE(run.err.find("records 2, 3"), std::string::npos) << run.err;
}

}  // namespace

}  // namespace xbtool_dump_test
