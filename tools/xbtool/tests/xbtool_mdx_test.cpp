#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "support/cdx_walk.h"
#include "support/random_writes.h"
#include "support/run_tool.h"
#include "xb_date.h"
#include "xb_mdx.h"
#include "xb_table_indexes.h"

namespace xbtool_mdx_test {

namespace {

const std::string kFixtures = CLAIMDESK_XBASE_FIXTURES;

// The orders of the reference dump, made again as tags of one multiple-index file.
struct Def {
    const char* tag;
    const char* key;
    const char* forExpr;
    bool ascending, unique;
};
const Def kDefs[] = {{"CNAME", "UPPER(NAME)", "", true, false},
                     {"CID", "ID", "", true, false},
                     {"CAMT", "AMOUNT", "", true, false},
                     {"CDSTR", "DTOS(DT)", "", true, false},
                     {"CDATE", "DT", "", true, false},
                     {"CCOMP", "STR(QTY,6)+NAME", "", true, false},
                     {"CFORQ", "UPPER(NAME)", "QTY>50", true, false},
                     {"CIDDESC", "ID", "", false, false},
                     {"CNAMDESC", "UPPER(NAME)", "", false, false},
                     {"CQTYU", "QTY", "", true, true}};

// The clip1000 table with its production index CLIP1000.MDX holding every order.
std::string makeTable(const std::string& dir) {
    const std::string dbf = CopySharedFixture("clip1000.dbf", dir);
    CopySharedFixture("clip1000.dbt", dir);
    TableWithIndexes table(dbf, false, true);
    GSobjMDXFile file(table.IndexLink(), dir + "/CLIP1000.MDX", true, true, false, true);
    for (const Def& d : kDefs) {
        if (!file.AddTag(d.tag, d.key, d.forExpr, d.ascending, d.unique))
            throw std::runtime_error(std::string("tag not made: ") + d.tag);
    }
    return dbf;
}

// Empty dates sort after every other date here; the reference lists them first.
std::string emptyDatesLast(const std::string& lines) {
    std::istringstream in(lines);
    std::string line, dated, empty;
    while (std::getline(in, line))
        (line.find("<empty-date>") != std::string::npos ? empty : dated) += line + "\n";
    std::istringstream all(dated + empty);
    std::string out;
    for (int n = 1; std::getline(all, line); ++n) {
        const size_t a = line.find(' ', 2);
        out += "K " + std::to_string(n) + line.substr(a) + "\n";
    }
    return out;
}

}  // namespace

// The tags walk as the reference dump lists them, both ways, with --index and as the table's
// production index (the file sets the table's flag for it); their keys seek, check finds them
// sound and a reindex gives the same orders again.
TEST(XbtoolMdx, WalkSeekCheckAndReindex) {
    const std::string dir = ToolTempFolder("mdx");
    const std::string dbf = makeTable(dir);
    const std::string index = dir + "/CLIP1000.MDX";
    const auto lines = dumpKeyLines(kFixtures + "/clip1000.dump.txt");
    auto walkAll = [&](bool production) {
        for (const Def& d : kDefs) {
            std::string want = lines.at(d.tag);
            if (std::string(d.tag) == "CDATE") want = emptyDatesLast(want);
            std::vector<std::string> args = {"walk", dbf, d.tag};
            if (!production) args.insert(args.end(), {"--index", index});
            ToolRun run = RunXbtool(args);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, want) << d.tag;
            args.push_back("--backward");
            EXPECT_EQ(RunXbtool(args).out, reversedKeyLines(want)) << d.tag;
        }
    };
    walkAll(false);
    walkAll(true);
    struct Seek {
        const char* tag;
        const char* key;
        const char* found;
    } seeks[] = {{"CNAME", "DELTA 11", "13\n"}, {"CAMT", "-998.24", "985\n"},
                 {"CID", "500", "500\n"},       {"CIDDESC", "7", "7\n"},
                 {"CDATE", "", "100\n"},        {"CNAME", "NOBODY", "not found\n"}};
    for (const Seek& s : seeks)
        EXPECT_EQ(RunXbtool({"seek", dbf, s.tag, s.key, "--index", index}).out, s.found)
            << s.tag << " " << s.key;
    ToolRun run = RunXbtool({"check", dbf, "--index", index});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_EQ(RunXbtool({"reindex", dbf, "--index", index}).status, 0);
    walkAll(false);
    // A new tag goes into the production index the table has, not into a new compound one.
    ASSERT_EQ(RunXbtool({"index", dbf, "CQTY", "QTY"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/clip1000.cdx"));
    run = RunXbtool({"walk", dbf, "CQTY"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1000);
}

// Appends, key-changing rewrites and deletions through the table handler keep the file sound
// for check, and the independent reader reads every tag without a FOR condition as we walk it.
TEST(XbtoolMdx, RandomWritesThroughTheHandlerStaySound) {
    const std::string dir = ToolTempFolder("mdxwrite");
    const std::string dbf = makeTable(dir);
    const std::string index = dir + "/CLIP1000.MDX";
    {
        TableWithIndexes table(dbf, false, true);
        table.OpenIndex(index);
        RandomClipWrites(table, 11, 1000);
        table.CloseIndexes();
    }
    const ToolRun run = RunXbtool({"check", dbf, "--index", index});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    for (const Def& d : kDefs) {
        SCOPED_TRACE(d.tag);
        const ToolRun walk = RunXbtool({"walk", dbf, d.tag, "--index", index});
        ASSERT_EQ(walk.status, 0) << walk.err;
        const auto ours = WalkOutputLines(walk.out);
        TableWithIndexes table(dbf, true, false);
        GSobjIndexTag& tag = *table.OpenIndex(index)->TagByName(d.tag);
        const auto theirs = IndependentReaderRawWalk(index, d.tag, tag.KeyLength());
        ASSERT_EQ(theirs.size(), ours.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(theirs[i].first, ours[i].first) << "position " << i + 1;
            const auto* stored = reinterpret_cast<const uint8_t*>(theirs[i].second.data());
            if (tag.KeyType() == 'N') {
                ASSERT_DOUBLE_EQ(mdx::DecodeBcdNumber(stored), std::stod(ours[i].second));
            } else if (tag.KeyType() == 'D') {
                double day;
                std::memcpy(&day, stored, sizeof day);
                const std::string text = ours[i].second;
                ASSERT_EQ(day >= GSobjIndexTag::kEmptyDayKey
                              ? "<empty-date>"
                              : std::to_string(static_cast<int>(day)),
                          text == "<empty-date>" ? text : std::to_string(xbDate().TextToDay(text)));
            } else {
                std::string key = ours[i].second, text = theirs[i].second;
                key.erase(key.find_last_not_of(' ') + 1);
                text.erase(text.find_last_not_of(' ') + 1);
                ASSERT_EQ(text, key) << "position " << i + 1;
            }
        }
    }
}

// A new compound index renamed in is marked in the table's header within the same swap: a build
// killed after its rename and before the mark leaves its record, and the next open marks the
// file, so that an append reaches every tag.
TEST(XbtoolMdx, ANewProductionIndexIsMarkedWithItsRename) {
    const std::string built = ToolTempFolder("mdx-built"), dir = ToolTempFolder("mdx-killed");
    for (const std::string& d : {built, dir}) {
        CopySharedFixture("clip1000.dbf", d);
        CopySharedFixture("clip1000.dbt", d);
    }
    ToolRun run = RunXbtool(
        {"index", built + "/clip1000.dbf", "CID", "ID", "--index", built + "/clip1000.mdx"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(static_cast<uint8_t>(ReadFileBytes(built + "/clip1000.dbf")[28]) & 1, 1);
    // What a kill between the rename and the mark leaves: the file in place, the table's header
    // as it was, the committed record.
    WriteFileBytes(dir + "/clip1000.mdx", ReadFileBytes(built + "/clip1000.mdx"));
    WriteFileBytes(dir + "/clip1000.jnl", "XBSWAP 1\nC\nqzkfmwtb.mdx\tclip1000.mdx\nEND\n");
    const std::string dbf = dir + "/clip1000.dbf";
    run = RunXbtool({"append", dbf, "ID=5001", "NAME=appended"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(RunXbtool({"seek", dbf, "CID", "5001", "--index", dir + "/clip1000.mdx"}).out,
              "1001\n");
    run = RunXbtool({"check", dbf, "--index", dir + "/clip1000.mdx"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/clip1000.jnl"));
}

}  // namespace xbtool_mdx_test
