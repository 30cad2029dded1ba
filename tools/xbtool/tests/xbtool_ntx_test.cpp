/*
 * Tests xbtool on single-order index files: ten reference .ntx files copied beside the clip1000
 * table and its memo, and a dBase III .ndx built in the test. Each test copies its fixtures into
 * its own temporary folder with copyClip and runs xbtool as a separate process through RunXbtool.
 * It then compares walk output with the reference dump's key lines, forward and reversed. One test
 * first writes through the in-process table handler with every index open, then checks the files
 * with the tool and matches each walk against an independent reader.
 */
#include <gtest/gtest.h>

#include "support/cdx_walk.h"
#include "support/random_writes.h"
#include "support/run_tool.h"
#include "xb_ndx.h"
#include "xb_table_indexes.h"

namespace xbtool_ntx_test {

namespace {

const std::string kFixtures = CLAIMDESK_XBASE_FIXTURES;
// These file names also serve as tag names: walk and seek pass the upper-cased name, so "cname"
// becomes CNAME, which is also the key into the dump's lines.
const char* const kBags[] = {"cname", "cid",   "camt",    "cdstr",    "cdate",
                             "ccomp", "cforq", "ciddesc", "cnamdesc", "cqtyu"};

// The clip1000 table with its single-order index files, writable.
std::string copyClip(const std::string& dir) {
    const std::string dbf = CopySharedFixture("clip1000.dbf", dir);
    CopySharedFixture("clip1000.dbt", dir);
    for (const char* bag : kBags) CopySharedFixture(std::string(bag) + ".ntx", dir);
    return dbf;
}

// Makes one --index pair per file, twenty arguments for the ten names, so check and reindex get
// every file in one run.
std::vector<std::string> indexArgs(const std::string& dir) {
    std::vector<std::string> args;
    for (const char* bag : kBags) {
        args.push_back("--index");
        args.push_back(dir + "/" + bag + ".ntx");
    }
    return args;
}

std::string upper(std::string s) {
    // The cast to unsigned char keeps the argument to toupper in its defined range for bytes above
    // 127.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The reference files walk in their dumps' order both ways, their keys seek, check finds them
// sound, and a reindex gives the same orders again.
TEST(XbtoolNtx, ReferenceFilesWalkSeekCheckAndReindex) {
    const std::string dir = ToolTempFolder("ntxref");
    const std::string dbf = copyClip(dir);
    const auto lines = dumpKeyLines(kFixtures + "/clip1000.dump.txt");
    // Walks every file in both directions; it runs before and after the reindex, so the rebuilt
    // files must give exactly the reference orders again.
    auto walkAll = [&] {
        for (const char* bag : kBags) {
            const std::string tag = upper(bag);
            const std::string index = dir + "/" + bag + ".ntx";
            ToolRun run = RunXbtool({"walk", dbf, tag, "--index", index});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, lines.at(tag)) << tag;
            run = RunXbtool({"walk", dbf, tag, "--index", index, "--backward"});
            EXPECT_EQ(run.out, reversedKeyLines(lines.at(tag))) << tag;
        }
    };
    walkAll();
    std::vector<std::string> check = {"check", dbf};
    for (const std::string& a : indexArgs(dir)) check.push_back(a);
    ToolRun run = RunXbtool(check);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    struct Seek {
        const char* bag;
        const char* key;
        const char* found;
    } seeks[] = {{"cname", "DELTA 11", "13\n"}, {"camt", "-998.24", "985\n"},
                 {"cid", "500", "500\n"},       {"cdate", "", "100\n"},
                 {"ciddesc", "7", "7\n"},       {"cname", "NOBODY", "not found\n"}};
    // On cdate an empty key finds record 100, and a name that no key holds prints "not found" with
    // the output checked, not the status.
    for (const Seek& s : seeks)
        EXPECT_EQ(
            RunXbtool({"seek", dbf, upper(s.bag), s.key, "--index", dir + "/" + s.bag + ".ntx"})
                .out,
            s.found)
            << s.bag << " " << s.key;
    std::vector<std::string> reindex = {"reindex", dbf};
    for (const std::string& a : indexArgs(dir)) reindex.push_back(a);
    ASSERT_EQ(RunXbtool(reindex).status, 0);
    walkAll();
}

// Appends, key-changing rewrites and deletions through the table handler keep every file
// sound for check, and the independent reader reads each as we walk it.
TEST(XbtoolNtx, RandomWritesThroughTheHandlerStaySound) {
    const std::string dir = ToolTempFolder("ntxwrite");
    const std::string dbf = copyClip(dir);
    {
        TableWithIndexes table(dbf, false, true);
        // All ten files are open together so that each write in RandomClipWrites updates every one
        // of them; they are closed before the tool reads them.
        for (const char* bag : kBags) table.OpenIndex(dir + "/" + bag + ".ntx");
        RandomClipWrites(table, 9, 1000);
        table.CloseIndexes();
    }
    std::vector<std::string> check = {"check", dbf};
    for (const std::string& a : indexArgs(dir)) check.push_back(a);
    const ToolRun run = RunXbtool(check);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    for (const char* bag : kBags) {
        if (std::string(bag) == "cforq") continue;  // the reader takes no FOR files
        SCOPED_TRACE(bag);
        const std::string index = dir + "/" + bag + ".ntx";
        const ToolRun walk = RunXbtool({"walk", dbf, upper(bag), "--index", index});
        ASSERT_EQ(walk.status, 0) << walk.err;
        const auto ours = WalkOutputLines(walk.out);
        // The walk prints these four files' keys as numbers, so they are compared with
        // ASSERT_DOUBLE_EQ; the rest are compared as text with trailing blanks trimmed.
        const bool numeric = std::string(bag) == "cid" || std::string(bag) == "camt" ||
                             std::string(bag) == "ciddesc" || std::string(bag) == "cqtyu";
        const auto theirs = IndependentReaderWalk(index, upper(bag), numeric ? 'N' : 'C');
        ASSERT_EQ(theirs.size(), ours.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(theirs[i].first, ours[i].first) << "position " << i + 1;
            if (numeric) {
                ASSERT_DOUBLE_EQ(std::stod(theirs[i].second), std::stod(ours[i].second));
            } else {
                // The walk shows an empty date as <empty-date> while the file stores blanks, so
                // that marker becomes the empty string, and cdate's stored text is put into the
                // tool's date form before comparing.
                std::string key = ours[i].second == "<empty-date>" ? "" : ours[i].second;
                std::string stored = theirs[i].second;
                stored.erase(stored.find_last_not_of(' ') + 1);
                if (std::string(bag) == "cdate") stored = InToolDateForm(stored);
                key.erase(key.find_last_not_of(' ') + 1);
                ASSERT_EQ(stored, key) << "position " << i + 1;
            }
        }
    }
}

// A dBase III index file made on the table is walked, sought, checked and rebuilt by the tool
// like any other index file.
TEST(XbtoolNdx, WalkSeekCheckAndReindex) {
    const std::string dir = ToolTempFolder("ndx");
    const std::string dbf = copyClip(dir);
    const std::string index = dir + "/ids.ndx";
    {
        TableWithIndexes table(dbf, false, true);
        // Made inside the block so the file and the handler are closed before the tool opens the
        // table; the tag has an empty name and is walked below as IDS.
        GSobjNDXFile file(table.IndexLink(), index, true, true, false, true);
        ASSERT_TRUE(file.AddTag("", "ID", "", true, false));
    }
    // The file's one order is ID ascending, so its walk must match the reference CID lines.
    const std::string expected = dumpKeyLines(kFixtures + "/clip1000.dump.txt").at("CID");
    EXPECT_EQ(RunXbtool({"walk", dbf, "IDS", "--index", index}).out, expected);
    EXPECT_EQ(RunXbtool({"seek", dbf, "IDS", "500", "--index", index}).out, "500\n");
    ToolRun run = RunXbtool({"check", dbf, "--index", index});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Setting record 7's ID to -7 makes its key the smallest, so after the reindex the first walk
    // line must be record 7 with key -7.
    ASSERT_EQ(RunXbtool({"set", dbf, "7", "ID=-7"}).status, 0);
    ASSERT_EQ(RunXbtool({"reindex", dbf, "--index", index}).status, 0);
    run = RunXbtool({"walk", dbf, "IDS", "--index", index});
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "K 1 7 -7");
}

}  // namespace xbtool_ntx_test
