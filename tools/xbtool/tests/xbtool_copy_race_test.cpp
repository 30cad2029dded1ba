#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "xbtool.h"

namespace xbtool_copy_race_test {

namespace {

// A tool command in a child of its own: it says it is ready through `ready` and goes once the
// gate's writing end closes. Its exit status: 0 when it succeeded, 3 when it failed with a
// message holding `told`, 4 for any other end.
pid_t runAtGate(const std::function<int()>& command, const std::string& told, const int ready[2],
                const int gate[2]) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(ready[0]);
    ::close(gate[1]);
    char byte = 0;
    int status = 4;
    if (::write(ready[1], &byte, 1) == 1 && ::read(gate[0], &byte, 1) == 0) {
        try {
            status = command() == 0 ? 0 : 4;
        } catch (const std::exception& e) {
            const std::string text = xbFailureText(e);
            status = text.find(told) != std::string::npos ? 3 : 4;
            if (status == 4) std::fprintf(stderr, "command: %s\n", text.c_str());
        }
    }
    ::_exit(status);
}

// Runs the commands at one gate, lets them go together and gives their exit statuses, sorted.
std::vector<int> letGoTogether(const std::vector<std::function<int()>>& commands,
                               const std::string& told) {
    int ready[2], gate[2];
    if (::pipe(ready) != 0 || ::pipe(gate) != 0) return {};
    std::vector<pid_t> children;
    for (const auto& command : commands) children.push_back(runAtGate(command, told, ready, gate));
    ::close(ready[1]);
    ::close(gate[0]);
    char byte;
    size_t readyCount = 0;
    while (readyCount < commands.size() && ::read(ready[0], &byte, 1) == 1) ++readyCount;
    ::close(gate[1]);  // all go
    ::close(ready[0]);
    std::vector<int> ends;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ends.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    if (readyCount != commands.size()) return {};
    std::sort(ends.begin(), ends.end());
    return ends;
}

// Two copies to one new name, held at one point and let go together: one makes the table, the
// other says that it exists already; the folder holds that one table and nothing else of either.
TEST(XbtoolCopyRace, TwoCopiesLetGoTogetherMakeOneTable) {
    const std::string dir = ToolTempFolder("copy-race-rounds");
    for (const char* f : {"fox5.dbf", "fox5.fpt", "fox5.cdx"}) CopySharedFixture(f, dir);
    const std::string dbf = dir + "/fox5.dbf";
    const std::string original = RunXbtool({"dump", dbf}).out;
    std::set<std::string> names = FolderNames(dir);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "c" + std::to_string(round);
        const std::string target = dir + "/" + name + ".dbf";
        const auto copy = [&] { return xbtool::cmdCopy({dbf, target}); };
        EXPECT_EQ(letGoTogether({copy, copy}, target + " exists already"),
                  (std::vector<int>{0, 3}));
        names.insert(name + ".dbf");
        names.insert(name + ".fpt");
        ASSERT_EQ(FolderNames(dir), names);
        EXPECT_EQ(RunXbtool({"dump", target}).out, original);
    }
}

// Two builds into one new index file, of two tables, let go together: one makes the file, the
// other fails and says so naming it; the file is the first one's whole, never the second's
// built over it in silence. Without --replace this holds for a single-order file too, and for
// a table's production index that another table's build names.
TEST(XbtoolCopyRace, TwoBuildsIntoOneNewIndexFileNeverBothSucceed) {
    const struct Case {
        const char* label;
        const char* index;  // "" : the first table's production index
        std::vector<std::string> second;
    } cases[] = {
        {"compound", "x.cdx", {}},
        {"single order", "code.ndx", {}},
        {"production index of the first", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(round);
            const std::string dir = ToolTempFolder("build-race");
            const std::string t = CopySharedFixture("fox1000.dbf", dir);
            CopySharedFixture("fox1000.fpt", dir);
            const std::string u = dir + "/u.dbf";
            std::filesystem::copy_file(t, u);
            std::filesystem::copy_file(dir + "/fox1000.fpt", dir + "/u.fpt");
            const std::string index = dir + "/" + (*c.index ? c.index : "fox1000.cdx");
            const auto first = [&] {
                return *c.index ? xbtool::cmdIndex({t, "CODE", "ID", "--index", index})
                                : xbtool::cmdIndex({t, "CODE", "ID"});
            };
            const auto second = [&] {
                return xbtool::cmdIndex({u, "CODE", "ID", "--index", index});
            };
            EXPECT_EQ(letGoTogether({first, second}, index), (std::vector<int>{0, 3}));
            EXPECT_EQ(RunXbtool({"check", t, "--index", index}).status == 0 ||
                          RunXbtool({"check", u, "--index", index}).status == 0,
                      true);
            std::set<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(dir))
                names.insert(e.path().filename().string());
            EXPECT_EQ(names,
                      (std::set<std::string>{"fox1000.dbf", "fox1000.fpt", "u.dbf", "u.fpt",
                                             std::filesystem::path(index).filename().string()}));
            std::filesystem::remove_all(dir);
        }
    }
}

}  // namespace

}  // namespace xbtool_copy_race_test
