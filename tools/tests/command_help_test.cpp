#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/version.h"
#include "support/run_tool.h"

namespace command_help_test {

// --help and --version of the program and its tools, as a new user types them: on standard
// output, with status 0, without a display; and each one's manual page in the build folder.

namespace {

const std::string kBuild = CLAIMDESK_BINARY_DIR;

struct Program {
    const char* name;
    std::string path;
};

const Program kPrograms[] = {
    {"claimdesk", kBuild + "/app/claimdesk"},
    {"xbtool", kBuild + "/tools/xbtool/xbtool"},
    {"make-data-folder", kBuild + "/tools/make-data-folder/make-data-folder"},
};

const char* const kSubcommands[] = {"dump",   "header", "create", "append", "set",   "delete",
                                    "recall", "eval",   "walk",   "seek",   "index", "reindex",
                                    "check",  "pack",   "zap",    "copy"};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

TEST(CommandHelp, EveryCommandAnswersHelpAndVersionOnStandardOutput) {
    // As on a machine without a display.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    struct Case {
        std::string path;
        std::vector<std::string> args;
        std::string begins;
    };
    std::vector<Case> cases;
    for (const Program& p : kPrograms) {
        const std::string usage = std::string("usage: ") + p.name + " ";
        const std::string version = std::string(p.name) + " " + CLAIMDESK_VERSION + "\n";
        cases.push_back({p.path, {"--help"}, usage});
        cases.push_back({p.path, {"-h"}, usage});
        cases.push_back({p.path, {"--version"}, version});
    }
    cases.push_back(
        {kPrograms[0].path, {"--ini", "/nowhere/x.INI", "--help"}, "usage: claimdesk "});
    for (const char* sub : kSubcommands)
        cases.push_back({kPrograms[1].path, {sub, "--help"}, std::string("usage: xbtool ") + sub});
    for (const Case& c : cases) {
        const ToolRun run = RunProgram(c.path, c.args);
        SCOPED_TRACE(c.path + " " + c.args.front() + " " + c.args.back());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, c.begins.size()), c.begins) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // The whole list names every subcommand.
    const std::string all = RunProgram(kPrograms[1].path, {"--help"}).out;
    for (const char* sub : kSubcommands)
        EXPECT_NE(all.find(std::string("xbtool ") + sub + " "), std::string::npos) << sub;
}

TEST(CommandHelp, TheProgramWithoutADisplaySaysSoOnOneLineAndEnds) {
    const std::string said =
        "claimdesk: cannot open a display; set DISPLAY to a running X server, or QT_QPA_PLATFORM "
        "to another Qt platform (for example offscreen)\n";
    struct Case {
        const char* display;   // nullptr: not set
        const char* platform;  // QT_QPA_PLATFORM; nullptr: not set
        std::vector<std::string> args;
    } cases[] = {
        {nullptr, nullptr, {}},   {"", nullptr, {"-style", "Fusion"}},
        {":4711", nullptr, {}},  // no X server there
        {nullptr, "xcb", {}},     {nullptr, nullptr, {"-platform", "xcb"}},
        {nullptr, "wayland", {}}, {":4711", "xcb", {"--print-to-pdf", "/nowhere/x.pdf"}},
    };
    ::unsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " +
                     (c.platform ? c.platform : "-") + " " + std::to_string(c.args.size()));
        c.display ? ::setenv("DISPLAY", c.display, 1) : ::unsetenv("DISPLAY");
        c.platform ? ::setenv("QT_QPA_PLATFORM", c.platform, 1) : ::unsetenv("QT_QPA_PLATFORM");
        const ToolRun run = RunProgram(kPrograms[0].path, c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, said);
        EXPECT_EQ(run.out, "");
    }
}

// Refused before a display is needed or anything is made: a word the program does not take,
// an option without its value or given twice, a settings file named that does not exist (found from
// the folder the command was given in), a Qt platform that is not there.
TEST(CommandHelp, TheProgramRefusesWhatItCannotStartWithInPlainWords) {
    const std::string folder = ToolTempFolder("cmdline");
    const std::string usage = "usage: claimdesk [--ini FILE] [--print-to-pdf FILE] [Qt options]\n";
    struct Case {
        const char* platform;  // QT_QPA_PLATFORM; nullptr: not set
        std::vector<std::string> args;
        int status;
        std::string said;  // the start of standard error
    } cases[] = {
        {nullptr, {"--bogus"}, 2, "claimdesk: unknown option --bogus\n" + usage},
        {nullptr, {"--ini"}, 2, "claimdesk: --ini needs a FILE\n" + usage},
        {nullptr, {"--print-to-pdf"}, 2, "claimdesk: --print-to-pdf needs a FILE\n" + usage},
        {nullptr,
         {"--ini", "a.INI", "--ini=b.INI"},
         2,
         "claimdesk: --ini is given more than once; give it once\n" + usage},
        {nullptr,
         {"--print-to-pdf", "a.pdf", "--print-to-pdf=b.pdf"},
         2,
         "claimdesk: --print-to-pdf is given more than once; give it once\n" + usage},
        {"offscreen",
         {"--ini", "rel.INI"},
         1,
         "claimdesk: The settings file " + folder + "/rel.INI does not exist."},
        {"offscreen", {"--ini", "/"}, 1, "claimdesk: The settings file / is a folder."},
        {"nosuchplatform",
         {},
         1,
         "claimdesk: the Qt platform \"nosuchplatform\" is unknown (QT_QPA_PLATFORM or "
         "-platform); this system has: "},
    };
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        c.platform ? ::setenv("QT_QPA_PLATFORM", c.platform, 1) : ::unsetenv("QT_QPA_PLATFORM");
        // Given from another folder than the program's.
        const std::vector<std::string> shell = {"-c", "cd \"$0\" && exec \"$@\"", folder,
                                                kPrograms[0].path};
        std::vector<std::string> args = shell;
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = RunProgram("/bin/sh", args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.substr(0, c.said.size()), c.said) << run.err;
        EXPECT_EQ(run.err.find("DISPLAY"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Nothing was made where the settings file was looked for.
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // A settings file this user cannot read would read as empty: the usual data folder, made
    // silently. The superuser reads every file, so it asks as an ordinary user.
    const std::string locked = ToolTempFolder("cmdline-locked") + "/locked.INI";
    std::ofstream(locked) << "[Database]\nDrive=Q\n";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::vector<std::string> asUser = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                       "--clear-groups", kPrograms[0].path};
    if (::geteuid() != 0) asUser.erase(asUser.begin(), asUser.end() - 1);
    asUser.insert(asUser.end(), {"--ini", locked});
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const ToolRun run = RunProgram(asUser[0], {asUser.begin() + 1, asUser.end()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("claimdesk: The settings file " + locked + " cannot be read"), 0u)
        << run.err;
    ::unsetenv("QT_QPA_PLATFORM");
}

TEST(CommandHelp, EachProgramHasItsManualPage) {
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        const std::string page = readFile(kBuild + "/man/man1/" + p.name + ".1");
        ASSERT_FALSE(page.empty());
        EXPECT_NE(page.find(std::string("Telvora Claimdesk ") + CLAIMDESK_VERSION),
                  std::string::npos);
        EXPECT_NE(page.find("\\-\\-help"), std::string::npos);
        EXPECT_EQ(page.find("@CLAIMDESK"), std::string::npos);  // the version filled in
    }
}

}  // namespace command_help_test
