#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "support/cdx_walk.h"
#include "support/child_process.h"
#include "support/run_tool.h"
#include "xb_fault.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool_index_formats_test {

// xbtool index in every index format, chosen by --index FILE or by the table's type; what it
// builds walks in order, passes check, is listed by header and reads alike in the independent
// reader.

namespace {

namespace fs = std::filesystem;

// Six records: 1 pear 5, 2 apple 1, 3 fig 9, 4 kiwi 3, 5 date 7, 6 lime 2.
std::string makeTable(const std::string& dir, const std::string& type) {
    const std::string dbf = dir + "/fruit.dbf";
    const ToolRun made =
        RunXbtool({"create", dbf, "--type", type, "NAME;C;10;0", "QTY;N;5;0", "NOTES;M;10;0"});
    if (made.status != 0) throw std::runtime_error(made.err);
    const char* rows[][2] = {{"pear", "5"}, {"apple", "1"}, {"fig", "9"},
                             {"kiwi", "3"}, {"date", "7"},  {"lime", "2"}};
    for (const auto& row : rows)
        if (RunXbtool({"append", dbf, std::string("NAME=") + row[0], std::string("QTY=") + row[1]})
                .status != 0)
            throw std::runtime_error("append failed");
    return dbf;
}

std::vector<int> walkedRecords(const std::string& out) {
    std::vector<int> recnos;
    std::istringstream in(out);
    std::string k;
    int n, recno;
    std::string rest;
    while (in >> k >> n >> recno && std::getline(in, rest)) recnos.push_back(recno);
    return recnos;
}

std::vector<std::string> withIndex(std::vector<std::string> args, const std::string& file) {
    if (!file.empty()) args.insert(args.end(), {"--index", file});
    return args;
}

// No file of a build is left under its own name beside the index files.
bool leftoverFiles(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".tmp") return true;
    return false;
}

const std::vector<int> kByName = {2, 5, 3, 4, 6, 1};
const std::vector<int> kByQty = {2, 6, 4, 1, 5, 3};
const std::vector<int> kQtyDown = {3, 5, 1, 4, 6, 2};
const std::vector<int> kQtyAboveTwoDown = {3, 5, 1, 4};

// Another workstation's append through the file `path` names, run at every open the builder
// makes of that file or of its staged files; what each append ended with.
struct Appender {
    std::string dbf, path;
    std::vector<int> ends;
};
Appender gAppender;

void appendAtEachOpen(const std::string& path) {
    if (path.compare(0, gAppender.path.size(), gAppender.path) != 0) return;
    const std::string qty = std::to_string(10 + gAppender.ends.size());
    gAppender.ends.push_back(RunInChild([&] {
        xbfault::gBetweenOpenAndLock = nullptr;  // the other workstation's opens are its own
        return xbtool::cmdAppend(
            {gAppender.dbf, "--index", gAppender.path, "NAME=plum", "QTY=" + qty});
    }));
}

// --replace of a single-order file while another workstation appends through the old file: an
// append lands before the table is read, and is in the new file, or it is refused until the
// new file is in place; never a row that the new file lacks.
TEST(XbtoolIndexFormats, ReplacingASingleOrderFileLosesNoRowAppendedMeanwhile) {
    for (const char* name : {"qty.ndx", "qty.ntx"}) {
        SCOPED_TRACE(name);
        const std::string dir = ToolTempFolder("replace-beside-appender");
        const std::string dbf = makeTable(dir, "dbase3");
        const std::string file = dir + "/" + name;
        ASSERT_EQ(RunXbtool({"index", dbf, "QTY", "QTY", "--index", file}).status, 0);
        gAppender = {dbf, file, {}};
        xbfault::gBetweenOpenAndLock = appendAtEachOpen;
        int status = -1;
        try {
            status = xbtool::cmdIndex({dbf, "QTY", "QTY", "--index", file, "--replace"});
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        xbfault::gBetweenOpenAndLock = nullptr;
        EXPECT_EQ(status, 0);
        ASSERT_FALSE(gAppender.ends.empty());
        const auto added = std::count(gAppender.ends.begin(), gAppender.ends.end(), 0);
        EXPECT_EQ(walkedRecords(RunXbtool({"walk", dbf, "QTY", "--index", file}).out).size(),
                  6u + static_cast<size_t>(added));
        const ToolRun check = RunXbtool({"check", dbf, "--index", file});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_FALSE(leftoverFiles(dir));
    }
}

}  // namespace

TEST(XbtoolIndexFormats, EachFormatIsBuiltWalkedCheckedAndListed) {
    struct Case {
        const char* type;     // of the new table
        const char* option;   // the --index FILE given, relative to the table's folder
        const char* made;     // the file the tag goes to
        const char* tag;      //
        const char* key;      //
        const char* forExpr;  //
        bool descending;      //
        bool production;      // walked without --index
        std::vector<int> order;
    };
    const Case cases[] = {
        {"foxpro", "", "fruit.cdx", "BYNAME", "UPPER(NAME)", "", false, true, kByName},
        {"dbase4", "", "fruit.mdx", "BYQTY", "QTY", "QTY>2", true, true, kQtyAboveTwoDown},
        {"dbase3", "", "BYNAME.ndx", "BYNAME", "UPPER(NAME)", "", false, false, kByName},
        {"dbase3", "byname.ndx", "byname.ndx", "byname", "UPPER(NAME)", "", false, false, kByName},
        {"foxpro", "qty.ntx", "qty.ntx", "QTY", "QTY", "", true, false, kQtyDown},
        {"dbase3", "qty.ntx", "qty.ntx", "QTY", "QTY", "QTY>2", true, false, kQtyAboveTwoDown},
        {"foxpro", "other.mdx", "other.mdx", "BYNAME", "UPPER(NAME)", "", false, false, kByName},
        {"dbase4", "extra.cdx", "extra.cdx", "BYQTY", "QTY", "", false, false, kByQty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.made);
        const std::string dir = ToolTempFolder("formats");
        const std::string dbf = makeTable(dir, c.type);
        const std::string option = *c.option ? dir + "/" + c.option : "";
        const std::string made = dir + "/" + c.made;
        std::vector<std::string> args = withIndex({"index", dbf, c.tag, c.key}, option);
        if (*c.forExpr) args.insert(args.end(), {"--for", c.forExpr});
        if (c.descending) args.push_back("--descending");
        const ToolRun run = RunXbtool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::exists(made));
        EXPECT_FALSE(leftoverFiles(dir));
        const std::string named = c.production ? "" : made;
        const ToolRun walk = RunXbtool(withIndex({"walk", dbf, c.tag}, named));
        EXPECT_EQ(walkedRecords(walk.out), c.order) << walk.err;
        const ToolRun check = RunXbtool(withIndex({"check", dbf}, named));
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        const ToolRun header = RunXbtool(withIndex({"header", dbf}, named));
        EXPECT_NE(header.out.find("index " + made + " tags=1\n"), std::string::npos) << header.out;
        std::string upper = c.tag;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        const std::string tagLine =
            "tag " + upper + " key=\"" + c.key + "\" for=\"" + c.forExpr + "\" type=";
        EXPECT_NE(header.out.find(tagLine), std::string::npos) << header.out;
        // The independent reader finds the same records in the stored order (it refuses the
        // signature of a single-order file with a FOR expression).
        if (fs::path(made).extension() == ".ntx" && *c.forExpr) continue;
        TableWithIndexes table(dbf, true, false);
        GSobjIndexTag& tag = *table.OpenIndex(made)->TagByIndex(0);
        std::vector<int> stored;
        const bool multiple = fs::path(made).extension() == ".mdx";
        for (const auto& [recno, key] : multiple
                                            ? IndependentReaderRawWalk(made, upper, tag.KeyLength())
                                            : IndependentReaderWalk(made, upper, tag.KeyType()))
            stored.push_back(recno);
        std::vector<int> want = c.order;
        if (tag.DescendingView()) std::reverse(want.begin(), want.end());
        EXPECT_EQ(stored, want);
    }
}

// What a single-order file cannot hold is refused before any file is made; a file that is there
// is replaced only when asked and while nobody else has it open.
TEST(XbtoolIndexFormats, SingleOrderFilesAreRefusedWhatTheyCannotHold) {
    const std::string dir = ToolTempFolder("single");
    const std::string dbf = makeTable(dir, "dbase3");
    const std::string ndx = dir + "/qty.ndx";
    struct Refusal {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Refusal refusals[] = {
        {{"index", dbf, "QTY", "QTY", "--index", ndx, "--for", "QTY>2"}, 2, "no FOR expression"},
        {{"index", dbf, "QTY", "QTY", "--index", ndx, "--descending"}, 2, "no descending order"},
        {{"index", dbf, "AMOUNT", "QTY", "--index", ndx}, 2, "named after the file: QTY"},
        {{"index", dbf, "QTY", "QTY", "--index", dir + "/qty.idx"}, 2, "not an index file name"},
        {{"index", dbf, "QTY", "NOSUCH", "--index", ndx}, 1, "NOSUCH"},
    };
    for (const Refusal& r : refusals) {
        const ToolRun run = RunXbtool(r.args);
        EXPECT_EQ(run.status, r.status) << r.message;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(ndx)) << r.message;
        EXPECT_FALSE(leftoverFiles(dir)) << r.message;
    }
    ASSERT_EQ(RunXbtool({"index", dbf, "QTY", "QTY", "--index", ndx}).status, 0);
    const std::string built = ReadFileBytes(ndx);
    const ToolRun again = RunXbtool({"index", dbf, "QTY", "NAME", "--index", ndx});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
    {
        // Another program has the file open: it keeps its file.
        TableWithIndexes other(dbf, true, false);
        other.OpenIndex(ndx);
        const ToolRun held = RunXbtool({"index", dbf, "QTY", "NAME", "--index", ndx, "--replace"});
        EXPECT_EQ(held.status, 1);
        EXPECT_NE(held.err.find(ndx + " is in use by another program"), std::string::npos)
            << held.err;
        EXPECT_EQ(ReadFileBytes(ndx), built);
        EXPECT_FALSE(leftoverFiles(dir));
    }
    {
        // A rebuild holds the file alone: a writer that keeps it is told so and writes nothing.
        GSO_DiskFile rebuild(ndx, false, true);
        rebuild.OpenExisting();
        const std::string table = ReadFileBytes(dbf);
        const ToolRun append = RunXbtool({"append", dbf, "QTY=9", "--index", ndx});
        EXPECT_EQ(append.status, 1);
        EXPECT_NE(append.err.find(ndx + " is in use by another program"), std::string::npos)
            << append.err;
        EXPECT_EQ(ReadFileBytes(dbf), table);
    }
    ASSERT_EQ(RunXbtool({"index", dbf, "QTY", "UPPER(NAME)", "--index", ndx, "--replace"}).status,
              0);
    EXPECT_EQ(walkedRecords(RunXbtool({"walk", dbf, "QTY", "--index", ndx}).out), kByName);
    EXPECT_EQ(RunXbtool({"check", dbf, "--index", ndx}).status, 0);
}

}  // namespace xbtool_index_formats_test
