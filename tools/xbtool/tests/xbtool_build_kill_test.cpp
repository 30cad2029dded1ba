#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/killed_child.h"
#include "support/run_tool.h"
#include "xb_error.h"
#include "xb_table_indexes.h"
#include "xb_text.h"
#include "xbtool.h"

namespace xbtool_build_kill_test {

// `xbtool index` building a production index (a new .cdx or .mdx, or a tag added to one),
// killed before and after each file operation it makes: the next ordinary open of the table
// appends a row that every tag it has finds and `xbtool check` finds nothing wrong; the build
// killed again at the same step and then run once more completes the index, and the table takes
// rows as before.

namespace {

namespace fs = std::filesystem;

struct Tag {
    const char* name;
    const char* expr;
};
const Tag kName = {"NAME", "UPPER(NAME)"};
const Tag kId = {"ID", "STR(ID,6)"};

// A row appended after the build, and its key in each tag.
struct Row {
    int id;
    const char* name;
    std::string keyIn(const std::string& tag) const {
        if (tag == kName.name) {
            const std::string key = xbUpperCase(name);
            return key + std::string(12 - key.size(), ' ');
        }
        const std::string digits = std::to_string(id);
        return std::string(6 - digits.size(), ' ') + digits;
    }
};

struct Case {
    const char* title;
    const char* type;
    const char* indexExt;
    std::vector<Tag> before;  // built whole first
    Tag killed;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.title; }

// The table with rows of its own and the tags `before`, in `dir`.
std::string makeTable(const std::string& dir, const Case& c) {
    const std::string dbf = dir + "/t.dbf";
    EXPECT_EQ(
        RunXbtool({"create", dbf, "--type", c.type, "ID;N;6;0", "NAME;C;12;0", "NOTES;M;10;0"})
            .status,
        0);
    for (const char* name : {"Mallow", "Alder", "Quince", "Birch"})
        EXPECT_EQ(RunXbtool({"append", dbf, std::string("NAME=") + name, "ID=5", "NOTES=n"}).status,
                  0);
    for (const Tag& t : c.before) EXPECT_EQ(RunXbtool({"index", dbf, t.name, t.expr}).status, 0);
    return dbf;
}

// Appends `row` through an ordinary open of the table; every tag of its production index finds
// it by its key. The names of the tags found.
std::set<std::string> appendFoundByEveryTag(const std::string& dbf, const Row& row) {
    TableWithIndexes t(dbf, true, true);
    t.OpenProductionIndex();
    t.BlankRecord();
    t.PutNumber("ID", row.id);
    t.PutText("NAME", row.name);
    t.PutText("NOTES", "appended");
    t.AppendRecord();
    const int32_t appended = t.RecordCount();
    std::set<std::string> tags;
    for (GSobjIndexFile* file : t.Indexes())
        for (int i = 0; i < file->TagCount(); ++i) {
            const std::string tag = file->TagByIndex(i)->Name();
            tags.insert(tag);
            EXPECT_EQ(t.SeekInTag(tag, row.keyIn(tag)), appended) << tag;
        }
    return tags;
}

// `xbtool index`; a tag that is there already (a build before this one got that far) ends it
// as a whole build would.
void buildTag(const std::string& dbf, const Tag& tag) {
    try {
        xbtool::cmdIndex({dbf, tag.name, tag.expr});
    } catch (const EXbError&) {
        throw;
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find("already exists") == std::string::npos) throw;
    }
}

// `xbtool check` as the tool runs it, in a child of this process (quicker than starting the
// tool, once per step); its output, when it finds anything wrong, from the tool itself.
std::string checkProblems(const std::string& dbf) {
    const int status = RunInChild([&] {
        if (!std::freopen("/dev/null", "w", stdout)) return 97;
        return xbtool::cmdCheck({dbf});
    });
    if (status == 0) return {};
    const ToolRun check = RunXbtool({"check", dbf});
    return "status " + std::to_string(status) + "\n" + check.out + check.err;
}

class XbtoolBuildKill : public testing::TestWithParam<Case> {};

TEST_P(XbtoolBuildKill, AKilledIndexBuildLeavesTheTableWritableAndItsTagsWhole) {
    const Case& c = GetParam();
    const std::string base = ToolTempFolder("build-kill");
    makeTable(base, c);
    std::set<std::string> names = FolderNames(base);
    names.insert(std::string("t") + c.indexExt);
    std::set<std::string> before;
    for (const Tag& t : c.before) before.insert(t.name);
    std::set<std::string> after = before;
    after.insert(c.killed.name);
    for (xbfault::Action action : {xbfault::Action::KillBefore, xbfault::Action::KillAfter}) {
        bool sawBefore = false;
        for (int64_t n = 1;; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "step " << n
                         << (action == xbfault::Action::KillBefore ? " before" : " after"));
            const std::string run = ToolTempFolder("build-kill-run");
            fs::copy(base, run, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            const std::string runDbf = run + "/t.dbf";
            const auto buildHere = [&] { buildTag(runDbf, c.killed); };
            const int status = RunKilledAt(kEveryFileOperation, action, n, buildHere);
            ASSERT_TRUE(status == -SIGKILL || status == kChildFinished) << status;
            const std::set<std::string> found = appendFoundByEveryTag(runDbf, {77, "Newrow"});
            ASSERT_TRUE(found == before || found == after);
            sawBefore = sawBefore || found == before;
            EXPECT_EQ(checkProblems(runDbf), "");
            // Killed again at the same step, then run again: the build completes the index
            // (or finds its tag there).
            const int again = RunKilledAt(kEveryFileOperation, action, n, buildHere);
            ASSERT_TRUE(again == -SIGKILL || again == kChildFinished) << again;
            EXPECT_EQ(RunKilledAt(kEveryFileOperation, action, 0, buildHere), kChildFinished);
            EXPECT_EQ(appendFoundByEveryTag(runDbf, {78, "Other"}), after);
            EXPECT_EQ(checkProblems(runDbf), "");
            EXPECT_EQ(FolderNames(run), names);
            fs::remove_all(run);
            if (status == kChildFinished) break;
            ASSERT_LT(n, 400);
        }
        EXPECT_TRUE(sawBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, XbtoolBuildKill,
                         testing::Values(Case{"NewCdx", "foxpro", ".cdx", {}, kName},
                                         Case{"TagIntoCdx", "foxpro", ".cdx", {kName}, kId},
                                         Case{"NewMdx", "dbase4", ".mdx", {}, kName},
                                         Case{"TagIntoMdx", "dbase4", ".mdx", {kName}, kId}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.title);
                         });

}  // namespace

}  // namespace xbtool_build_kill_test
