#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/killed_child.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_data_folder.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_fault.h"
#include "xb_staged_build.h"
#include "xb_text.h"

namespace staged_build_test {

namespace {

namespace fs = std::filesystem;

// A build killed half-way leaves "<index>.<pid>.tmp" beside the index (the index named in any
// letter case). The next open of the index removes it, whoever opens it and however (here a
// table opened to read), and nothing else: what a live build holds, a user's file of a like name
// (also one named as a build's) and a link stay, and so does what the link names.
TEST(StagedBuild, TheNextOpenOfAnIndexRemovesWhatAKilledBuildLeft) {
    const struct Case {
        const char* table;
        const char* memo;
        const char* index;
    } cases[] = {{"fox5.dbf", "fox5.fpt", "fox5.cdx"}, {"clip1000.dbf", "clip1000.dbt", "cid.ntx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const std::string dir = MakeTempFolder("dead-builds");
        for (const char* f : {c.table, c.memo, c.index}) CopyFixture(f, dir);
        const std::string target = dir + "/" + c.index;
        const XbStagedBuild live(target);
        // Given the name in other letters, as a user may type it.
        const std::string typed = xbUpperCase(c.index);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const XbStagedBuild killed(dir + "/" + typed);
            xbfault::Kill();
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string dead = typed + "." + std::to_string(pid) + ".tmp";
        WriteBytes(target + ".notes.tmp", "a user's file");
        // Shaped as a build's, but no build made it.
        WriteBytes(dir + "/" + typed + ".2025.tmp", "a user's copy");
        WriteBytes(dir + "/victim", "precious");
        fs::create_symlink(dir + "/victim", target + ".7.tmp");
        std::set<std::string> names = FolderNames(dir);
        ASSERT_EQ(names.count(dead), 1u);
        {
            GSO_dBHandler t(dir + "/" + c.table, true, false);
            t.OpenIndexFile(target);
        }
        names.erase(dead);
        EXPECT_EQ(FolderNames(dir), names);
        EXPECT_EQ(ReadBytes(dir + "/victim"), "precious");
    }
}

// Another workstation opening the index while a build makes its file may find the file before
// the build has locked it and take it for a dead one: the build makes it again rather than fail.
TEST(StagedBuild, ABuildIsMadeWhileAnotherProcessOpensItsIndex) {
    const std::string dir = MakeTempFolder("build-race");
    const std::string target = dir + "/cid.ntx";
    const pid_t opener = ::fork();
    if (opener == 0) {
        const auto folder = XbDataFolder::Of(target);
        for (;;) xbRemoveDeadBuilds(*folder, "cid.ntx");
    }
    int failed = 0;
    for (int i = 0; i < 3000; ++i) {
        try {
            const XbStagedBuild build(target);
        } catch (const EXbError&) {
            ++failed;
        }
    }
    ::kill(opener, SIGKILL);
    ::waitpid(opener, nullptr, 0);
    EXPECT_EQ(failed, 0);
}

// A folder unchanged for a while is not listed again at each open; one that changed is.
TEST(StagedBuild, ADeadBuildIsFoundInAFolderThatHadSettled) {
    const std::string dir = MakeTempFolder("settled-builds");
    for (const char* f : {"fox5.dbf", "fox5.fpt", "fox5.cdx"}) CopyFixture(f, dir);
    const std::string target = dir + "/fox5.cdx";
    const auto open = [&] {
        GSO_dBHandler t(dir + "/fox5.dbf", true, false);
        t.OpenIndexFile(target);
    };
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), anHourAgo, 0), 0);
    open();
    const std::set<std::string> before = FolderNames(dir);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const XbStagedBuild killed(target);
        xbfault::Kill();
    }
    ::waitpid(pid, nullptr, 0);
    ASSERT_EQ(FolderNames(dir).count("fox5.cdx." + std::to_string(pid) + ".tmp"), 1u);
    open();
    EXPECT_EQ(FolderNames(dir), before);
}

// A build file that cannot be made (here its name is too long for the folder) is told under the
// name of the file the user asked for.
TEST(StagedBuild, AFailureToMakeTheBuildFileNamesTheUsersFile) {
    const std::string target = MakeTempFolder("build-name") + "/" + std::string(248, 'A') + ".ntx";
    try {
        const XbStagedBuild build(target);
        FAIL() << "made " << build.Path();
    } catch (const EXbError& e) {
        EXPECT_EQ(e.Code(), XbMsg::CouldNotCreate);
        EXPECT_NE(std::string(e.what()).find(target), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(".tmp"), std::string::npos) << e.what();
    }
}

}  // namespace

}  // namespace staged_build_test
