#pragma once

#include <string>
#include <vector>

// What every program of the project answers on its command line before it does anything else.
namespace cli {

enum class Asked { Nothing, Help, Version };

// The first of --help (or -h) and --version among `args`. The word after an option named in
// `valueOptions` is that option's value, never a request.
Asked helpOrVersion(const std::vector<std::string>& args,
                    const std::vector<std::string>& valueOptions = {});

// Answers a request on standard output: `usage` for help, "PROGRAM VERSION" for the version.
// Gives the exit status (0, or 1 when standard output cannot be written).
int answer(Asked asked, const std::string& program, const std::string& usage);

// Refuses a command line on standard error: "PROGRAM: PROBLEM", then the first line of
// `usage` and where the whole text is. Gives the exit status for a usage error (2).
int refuse(const std::string& program, const std::string& problem, const std::string& usage);

}  // namespace cli
