#include "platform/core/program_options.h"

#include <algorithm>
#include <iterator>

namespace cli {
namespace {

struct QtOption {
    const char* name;
    bool takesValue;
};

// The options the Qt documentation gives for every program with windows (and those of its X11
// platform); Qt takes them out of the arguments itself. Qt spells each with one dash or two.
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"reverse", false},
    {"session", true},         {"display", true},
    {"geometry", true},        {"style", true},
    {"stylesheet", true},      {"widgetcount", false},
    {"qmljsdebugger", true},   {"name", true},
    {"title", true},           {"visual", true},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// Those Qt also takes as -NAME=VALUE.
constexpr const char* kQtJoinedValues[] = {"style", "stylesheet", "qmljsdebugger"};

// An option's name without its one or two dashes and a joined "=VALUE".
std::string bareName(const std::string& arg) {
    const size_t dashes = arg.rfind("--", 0) == 0 ? 2 : 1;
    const size_t eq = arg.find('=');
    return arg.substr(dashes, eq == std::string::npos ? eq : eq - dashes);
}

const QtOption* qtOption(const std::string& arg) {
    if (arg.find('=') != std::string::npos) return nullptr;
    for (const QtOption& o : kQtOptions)
        if (bareName(arg) == o.name) return &o;
    return nullptr;
}

bool joinedQtOption(const std::string& arg) {
    return arg.find('=') != std::string::npos &&
           std::any_of(std::begin(kQtJoinedValues), std::end(kQtJoinedValues),
                       [&](const char* n) { return bareName(arg) == n; });
}

// A value must be there and must not look like the next option.
bool usableValue(const std::vector<std::string>& args, size_t at) {
    return at < args.size() && !args[at].empty() && args[at][0] != '-';
}

}  // namespace

ProgramOptions parseProgramOptions(const std::vector<std::string>& args) {
    ProgramOptions parsed;
    // Every argument is read, also past a problem, so each reader of an option (the settings
    // file, the printer) finds the same value in any argument list; the first problem is told.
    const auto problem = [&parsed](const std::string& text) {
        if (parsed.problem.empty()) parsed.problem = text;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Each of the program's own options as "--NAME FILE" or "--NAME=FILE".
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        if (name == "--ini" || name == "--print-to-pdf") {
            std::optional<std::string> value;
            if (eq != std::string::npos) {
                if (eq + 1 == arg.size())
                    problem(name + " needs a FILE");
                else
                    value = arg.substr(eq + 1);
            } else if (usableValue(args, i + 1)) {
                value = args[++i];
            } else {
                problem(arg + " needs a FILE");
            }
            // Two files for one option: which one was meant is the user's to say, not ours to
            // guess (the settings file names the shared data folder the run writes to).
            std::optional<std::string>& kept = name == "--ini" ? parsed.ini : parsed.printToPdf;
            if (value && kept)
                problem(name + " is given more than once; give it once");
            else if (value)
                kept = value;
        } else if (arg.size() < 2 || arg[0] != '-') {
            problem("unexpected argument " + arg);
        } else if (const QtOption* qt = qtOption(arg)) {
            if (!qt->takesValue) continue;
            if (usableValue(args, i + 1))
                ++i;
            else
                problem(arg + " needs a value");
        } else if (!joinedQtOption(arg)) {
            problem("unknown option " + arg);
        }
    }
    return parsed;
}

}  // namespace cli
