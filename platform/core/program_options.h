#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line of the program with windows: its own options and the standard options of
// Qt programs, which the application object takes itself.
namespace cli {

struct ProgramOptions {
    std::optional<std::string> ini;         // --ini FILE, --ini=FILE
    std::optional<std::string> printToPdf;  // --print-to-pdf FILE, --print-to-pdf=FILE
    // Empty when every argument is one the program takes; else what is wrong, on one line
    // ("unknown option --bogus", "--ini needs a FILE").
    std::string problem;
};

// The arguments after the program's name. --help and --version are answered before this. The
// one reader of the program's own options: each is taken once, the first value given (a second
// one is a problem), from any argument list, a problem or the program's name among them.
ProgramOptions parseProgramOptions(const std::vector<std::string>& args);

}  // namespace cli
