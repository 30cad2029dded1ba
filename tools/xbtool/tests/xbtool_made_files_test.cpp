#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/killed_child.h"
#include "support/run_tool.h"
#include "xb_failure.h"
#include "xb_fault.h"
#include "xbtool.h"

namespace xbtool_made_files_test {

// Commands that make, build or replace files: with their folder moved away and an empty one put
// under its name as soon as they have opened it, and failing on the way.

namespace {

std::string gFolder;  // the folder the command works in
bool gMoved = false;

void moveFolderAway() {
    if (gMoved) return;
    gMoved = true;
    if (std::rename(gFolder.c_str(), (gFolder + ".moved").c_str()) != 0 ||
        ::mkdir(gFolder.c_str(), 0777) != 0)
        std::perror("moving the folder");
}

void moveAtOpen(const std::string&) { moveFolderAway(); }

struct Ended {
    int status = -1;  // 0 succeeded, 1 failed, else how it ended
    std::string told;
};

// Runs the command in a child under the fault plan, where its first open of a file (once it
// has it) moves the folder when `moveAtFirstOpen`.
Ended runInChild(const xbfault::Plan& plan, bool moveAtFirstOpen,
                 const std::function<int()>& command) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        int status = 2;
        std::string told;
        xbfault::SetPlan(plan);
        if (moveAtFirstOpen) xbfault::gBetweenOpenAndLock = moveAtOpen;
        try {
            status = command() == 0 ? 0 : 2;
        } catch (const std::exception& e) {
            told = xbFailureText(e);
            status = 1;
        }
        if (!xbfault::Fired() && !gMoved) status = 3;
        if (::write(out[1], told.data(), told.size()) < 0) status = 4;
        ::_exit(status);
    }
    ::close(out[1]);
    Ended ended;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) ended.told.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

const std::set<std::string> kFixture = {"fox1000.dbf", "fox1000.fpt", "fox1000.cdx"};

// A command that makes, builds or replaces a file in the folder.
struct MadeCase {
    const char* label;
    std::vector<std::string> args;  // after the command; @ stands for the folder
    bool index;
    std::string file;  // the file named as done
    const char* done;
    std::set<std::string> made;  // beside the fixture ones, in the folder moved
    std::vector<std::string> check;
};

const MadeCase kMadeCases[] = {
    {"create with a memo",
     {"@/n.dbf", "--type", "foxpro", "ID;C;5", "NOTE;M;10"},
     false,
     "n.dbf",
     "made",
     {"n.dbf", "n.fpt"},
     {"@/n.dbf"}},
    {"a single-order file",
     {"@/fox1000.dbf", "CODE", "ID", "--index", "@/code.ndx"},
     true,
     "code.ndx",
     "built",
     {"code.ndx"},
     {"@/fox1000.dbf", "--index", "@/code.ndx"}},
    {"a new compound file",
     {"@/fox1000.dbf", "CODE", "ID", "--index", "@/x.cdx"},
     true,
     "x.cdx",
     "built",
     {"x.cdx"},
     {"@/fox1000.dbf", "--index", "@/x.cdx"}},
    {"a tag replaced in the production index",
     {"@/fox1000.dbf", "NAME", "UPPER(NAME)+STR(ID)", "--replace"},
     true,
     "fox1000.cdx",
     "built",
     {},
     {"@/fox1000.dbf"}},
};

std::vector<std::string> inFolder(std::vector<std::string> args, const std::string& folder) {
    for (std::string& a : args)
        if (a[0] == '@') a = folder + a.substr(1);
    return args;
}

// A fresh folder for the case (the fixture copied in for an index build); what it holds once
// the command is done.
std::set<std::string> prepareMadeCase(const MadeCase& c, const std::string& name) {
    const std::string top = ToolTempFolder(name);
    gFolder = top + "/data";
    gMoved = false;
    std::filesystem::create_directory(gFolder);
    std::set<std::string> expected = c.made;
    if (c.index)
        for (const std::string& f : kFixture) {
            CopySharedFixture(f, gFolder);
            expected.insert(f);
        }
    return expected;
}

int runMadeCase(const MadeCase& c) {
    const xbtool::Args args = inFolder(c.args, gFolder);
    return c.index ? xbtool::cmdIndex(args) : xbtool::cmdCreate(args);
}

// `create` and `index` keep the folder they opened: everything they make, build or replace is
// in it once it is moved, nothing is in the folder put under its name, and the command says so
// and fails.
TEST(XbtoolMadeFiles, CreateAndIndexMakeNothingInAFolderPutInPlaceOfTheirs) {
    for (const MadeCase& c : kMadeCases) {
        SCOPED_TRACE(c.label);
        const std::set<std::string> expected = prepareMadeCase(c, "moved-folder");
        const std::string moved = gFolder + ".moved";
        // Moved at the first open, or else (create opens nothing) at the first write.
        const Ended ended = runInChild({xbfault::kWrite, 1, xbfault::Action::Call, moveFolderAway},
                                       true, [&] { return runMadeCase(c); });
        EXPECT_EQ(ended.status, 1) << ended.told;
        EXPECT_NE(ended.told.find(gFolder + " was moved or replaced while " + gFolder + "/" +
                                  c.file + " was " + c.done),
                  std::string::npos)
            << ended.told;
        EXPECT_EQ(FolderNames(gFolder), std::set<std::string>{});
        EXPECT_EQ(FolderNames(moved), expected);
        std::vector<std::string> check = {"check"};
        for (const std::string& a : inFolder(c.check, moved)) check.push_back(a);
        const ToolRun checked = RunXbtool(check);
        EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
        // The tag replaced is the new one.
        if (c.made.empty()) {
            const ToolRun header = RunXbtool({"header", moved + "/fox1000.dbf"});
            EXPECT_NE(header.out.find("key=\"UPPER(NAME)+STR(ID)\""), std::string::npos)
                << header.out;
        }
    }
}

int gOpens = 0, gMoveAtOpen = 0;
void moveAtNthOpen(const std::string&) {
    if (++gOpens == gMoveAtOpen) moveFolderAway();
}

// The same with the folder moved before each file operation in turn, and at each open of a
// file in turn: whenever it is moved, the command fails, the folder put in its place gets
// nothing, and the folder it opened is whole once opened again (no staged file left there).
TEST(XbtoolMadeFiles, CreateAndIndexWithTheFolderMovedAtEveryInstant) {
    for (const MadeCase& c : kMadeCases) {
        for (const bool atOpen : {false, true}) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message() << c.label << (atOpen ? " open " : " op ") << n);
                ASSERT_LT(n, 200);
                const std::set<std::string> expected = prepareMadeCase(c, "moved-at");
                const std::string moved = gFolder + ".moved";
                gOpens = 0;
                gMoveAtOpen = atOpen ? n : 0;
                const xbfault::Plan plan =
                    atOpen ? xbfault::Plan{xbfault::kRename, 1000000, xbfault::Action::Fail}
                           : xbfault::Plan{kEveryFileOperation, n, xbfault::Action::Call,
                                           moveFolderAway};
                const Ended ended = runInChild(plan, false, [&] {
                    if (atOpen) xbfault::gBetweenOpenAndLock = moveAtNthOpen;
                    return runMadeCase(c);
                });
                if (ended.status == 3) break;  // done before the n-th: the folder stayed
                EXPECT_EQ(ended.status, 1) << ended.told;
                EXPECT_NE(ended.told.find(" was moved or replaced while "), std::string::npos)
                    << ended.told;
                EXPECT_EQ(FolderNames(gFolder), std::set<std::string>{});
                std::vector<std::string> check = {"check"};
                for (const std::string& a : inFolder(c.check, moved)) check.push_back(a);
                const ToolRun checked = RunXbtool(check);
                EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
                EXPECT_EQ(FolderNames(moved), expected);
            }
        }
    }
}

// A build that fails on its way (the disk refuses to sync) names the index file the user
// named, never the build's staged file, and leaves nothing of its own.
TEST(XbtoolMadeFiles, AFailedBuildNamesTheUsersFile) {
    for (const char* file : {"code.ndx", "code.ntx"}) {
        SCOPED_TRACE(file);
        const std::string dir = ToolTempFolder("failed-build");
        for (const char* f : {"fox1000.dbf", "fox1000.fpt", "fox1000.cdx"})
            CopySharedFixture(f, dir);
        const std::string index = dir + "/" + file;
        const Ended ended = runInChild({xbfault::kSync, 1, xbfault::Action::Fail}, false, [&] {
            return xbtool::cmdIndex({dir + "/fox1000.dbf", "CODE", "ID", "--index", index});
        });
        EXPECT_EQ(ended.status, 1) << ended.told;
        EXPECT_NE(ended.told.find(index), std::string::npos) << ended.told;
        EXPECT_EQ(ended.told.find(".tmp"), std::string::npos) << ended.told;
        EXPECT_EQ(FolderNames(dir),
                  (std::set<std::string>{"fox1000.dbf", "fox1000.fpt", "fox1000.cdx"}));
    }
}

// A create with a memo killed at every file operation in turn, before or after it: what is left
// is no table at all or the whole one; the same create run again makes the table or finds it,
// and the table is sound.
TEST(XbtoolMadeFiles, ACreateKilledAnywhereLeavesNoHalfTable) {
    for (const xbfault::Action action : {xbfault::Action::KillBefore, xbfault::Action::KillAfter}) {
        int ended = 0;
        for (int64_t n = 1; ended != kChildFinished; ++n) {
            SCOPED_TRACE(testing::Message() << (action == xbfault::Action::KillAfter) << " " << n);
            ASSERT_LT(n, 100);
            const std::string dir = ToolTempFolder("create-killed");
            const xbtool::Args create = {dir + "/n.dbf", "--type", "dbase3", "ID;C;5", "NOTE;M;10"};
            ended = RunKilledAt(kEveryFileOperation, action, n, [&] { xbtool::cmdCreate(create); });
            std::vector<std::string> again = {"create"};
            again.insert(again.end(), create.begin(), create.end());
            const ToolRun rerun = RunXbtool(again);
            if (rerun.status != 0) {
                EXPECT_NE(rerun.err.find("table " + dir + "/n.dbf already exists"),
                          std::string::npos)
                    << rerun.err;
            }
            EXPECT_EQ(FolderNames(dir), (std::set<std::string>{"n.dbf", "n.dbt"}));
            const ToolRun checked = RunXbtool({"check", dir + "/n.dbf"});
            EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
            // The memo file's header names the table, never a staged name.
            EXPECT_EQ(ReadFileBytes(dir + "/n.dbt").substr(8, 2), std::string("n\0", 2));
        }
    }
}

}  // namespace

}  // namespace xbtool_made_files_test
