#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "support/killed_child.h"
#include "support/run_tool.h"
#include "xb_failure.h"
#include "xbtool.h"

namespace {

// `xbtool copy` in a child of its own: it says it is ready through `ready` and goes once the
// gate's writing end closes. Its exit status: 0 when it made the table, 3 when it said the name
// exists already, 4 for any other end.
pid_t copyAtGate(const std::string& from, const std::string& to, const int ready[2],
                 const int gate[2]) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::close(ready[0]);
    ::close(gate[1]);
    char byte = 0;
    int status = 4;
    if (::write(ready[1], &byte, 1) == 1 && ::read(gate[0], &byte, 1) == 0) {
        try {
            status = xbtool::cmdCopy({from, to}) == 0 ? 0 : 4;
        } catch (const std::exception& e) {
            const std::string text = e.what();
            status = text.find(to + " exists already") != std::string::npos ? 3 : 4;
            if (status == 4) std::fprintf(stderr, "copy: %s\n", xbFailureText(e).c_str());
        }
    }
    ::_exit(status);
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
        int ready[2], gate[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> copies;
        for (int i = 0; i < 2; ++i) copies.push_back(copyAtGate(dbf, target, ready, gate));
        ::close(ready[1]);
        ::close(gate[0]);
        char bytes[2];
        const bool bothReady = ::read(ready[0], bytes, 1) == 1 && ::read(ready[0], bytes, 1) == 1;
        ::close(gate[1]);  // both go
        ::close(ready[0]);
        std::vector<int> ends;
        for (pid_t pid : copies) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ends.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        ASSERT_TRUE(bothReady);
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, (std::vector<int>{0, 3}));
        names.insert(name + ".dbf");
        names.insert(name + ".fpt");
        ASSERT_EQ(FolderNames(dir), names);
        EXPECT_EQ(RunXbtool({"dump", target}).out, original);
    }
}

}  // namespace
