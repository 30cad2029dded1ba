#include <gtest/gtest.h>

#include "support/run_tool.h"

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
        EXPECT_EQ(run.out, DumpRecordLines(std::string(CLAIMDESK_XBASE_FIXTURES) + "/" +
                                           f.table + ".dump.txt"));
    }
}

}  // namespace
