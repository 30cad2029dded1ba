#include "platform/core/program_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths/settings_location.h"

namespace program_options_test {

// The program's command line as users type it: its own options, Qt's, and what is refused
// before anything starts.

namespace {

TEST(ProgramOptions, OwnAndQtOptionsAreTakenAndTheRestRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> ini, pdf;
        std::string problem;
    };
    const Case cases[] = {
        {{}, {}, {}, ""},
        {{"--ini", "office.INI"}, "office.INI", {}, ""},
        {{"--ini=/srv/office.INI", "--print-to-pdf", "out.pdf"}, "/srv/office.INI", "out.pdf", ""},
        {{"-platform", "offscreen", "--style", "Fusion", "-reverse"}, {}, {}, ""},
        {{"-stylesheet=office.qss", "--ini", "a.INI"}, "a.INI", {}, ""},
        // Both options in both forms.
        {{"--ini", "a.INI", "--print-to-pdf=out.pdf"}, "a.INI", "out.pdf", ""},
        {{"--print-to-pdf="}, {}, {}, "--print-to-pdf needs a FILE"},
        // An option without its value, at the end or before the next option.
        {{"--ini"}, {}, {}, "--ini needs a FILE"},
        {{"--ini="}, {}, {}, "--ini needs a FILE"},
        {{"--print-to-pdf"}, {}, {}, "--print-to-pdf needs a FILE"},
        {{"--ini", "--print-to-pdf", "x.pdf"}, {}, {}, "--ini needs a FILE"},
        {{"--print-to-pdf", ""}, {}, {}, "--print-to-pdf needs a FILE"},
        {{"-platform"}, {}, {}, "-platform needs a value"},
        // Words the program does not know.
        {{"--bogus"}, {}, {}, "unknown option --bogus"},
        {{"--ini", "a.INI", "-x"}, {}, {}, "unknown option -x"},
        {{"-platform=xcb"}, {}, {}, "unknown option -platform=xcb"},
        {{"office.INI"}, {}, {}, "unexpected argument office.INI"},
        {{"-"}, {}, {}, "unexpected argument -"},
        // An option given twice, in either form, whatever the files: which one is meant is
        // unclear.
        {{"--ini", "a.INI", "--ini=b.INI"}, {}, {}, "--ini is given more than once; give it once"},
        {{"--print-to-pdf=a.pdf", "--ini", "o.INI", "--print-to-pdf", "a.pdf"},
         {},
         {},
         "--print-to-pdf is given more than once; give it once"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const cli::ProgramOptions got = cli::parseProgramOptions(c.args);
        EXPECT_EQ(got.problem, c.problem);
        if (!c.problem.empty()) continue;
        EXPECT_EQ(got.ini, c.ini);
        EXPECT_EQ(got.printToPdf, c.pdf);
    }
}

// The settings file and the printer read the options as the check does, so what the check let
// through is what the run uses; also from a list with the program's name first.
TEST(ProgramOptions, EveryReaderTakesTheValueTheCheckTook) {
    const std::vector<std::string> lists[] = {
        {"--ini", "a.INI", "--ini=b.INI"},
        {"--ini=a.INI", "--ini", "b.INI"},
        {"-platform", "offscreen", "--ini", "c.INI"},
        {"claimdesk", "--ini=d.INI", "--print-to-pdf", "e.pdf"},
    };
    for (const auto& args : lists) {
        std::string line;
        for (const std::string& a : args) line += a + " ";
        SCOPED_TRACE(line);
        const std::optional<std::string> ini = cli::parseProgramOptions(args).ini;
        ASSERT_TRUE(ini);
        EXPECT_EQ(paths::locateSettingsFile(args, "/nowhere/claimdesk"),
                  std::filesystem::absolute(*ini).lexically_normal().string());
    }
}

}  // namespace

}  // namespace program_options_test
