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
    const auto refuse = [&parsed](const std::string& problem) {
        parsed.problem = problem;
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Each of the program's own options as "--NAME FILE" or "--NAME=FILE".
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        if (name == "--ini" || name == "--print-to-pdf") {
            std::optional<std::string>& value = name == "--ini" ? parsed.ini : parsed.printToPdf;
            if (eq != std::string::npos) {
                if (eq + 1 == arg.size()) return refuse(name + " needs a FILE");
                value = arg.substr(eq + 1);
            } else {
                if (!usableValue(args, i + 1)) return refuse(arg + " needs a FILE");
                value = args[++i];
            }
        } else if (arg.size() < 2 || arg[0] != '-') {
            return refuse("unexpected argument " + arg);
        } else if (const QtOption* qt = qtOption(arg)) {
            if (qt->takesValue && !usableValue(args, ++i)) return refuse(arg + " needs a value");
        } else if (!joinedQtOption(arg)) {
            return refuse("unknown option " + arg);
        }
    }
    return parsed;
}

}  // namespace cli
