/*
 * Handles the requests every program answers first. helpOrVersion scans the arguments for help or
 * version, stepping over option values. answer prints the usage or the version and returns 1 if
 * standard output could not be written. refuse reports a bad command line and returns 2.
 */
#include "platform/core/command_line.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/version.h"

namespace cli {

Asked helpOrVersion(const std::vector<std::string>& args,
                    const std::vector<std::string>& valueOptions) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") return Asked::Help;
        if (args[i] == "--version") return Asked::Version;
        // The value word is skipped, so with "--output" in valueOptions, "--output --help" gives
        // Nothing.
        if (std::find(valueOptions.begin(), valueOptions.end(), args[i]) != valueOptions.end()) ++i;
    }
    return Asked::Nothing;
}

int answer(Asked asked, const std::string& program, const std::string& usage) {
    if (asked == Asked::Version)
        std::printf("%s %s\n", program.c_str(), CLAIMDESK_VERSION);
    else
        std::fputs(usage.c_str(), stdout);
    // A help text that never reached its reader (a full disk, a closed pipe) is a failure.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int refuse(const std::string& program, const std::string& problem, const std::string& usage) {
    std::fprintf(stderr, "%s: %s\n%s\nTry '%s --help' for more.\n", program.c_str(),
                 problem.c_str(), usage.substr(0, usage.find('\n')).c_str(), program.c_str());
    return 2;
}

}  // namespace cli
