// make-data-folder: makes a new, empty data folder with every table, memo and index file the
// program uses and the settings rows it needs to start.
//
//   make-data-folder DIR
//       makes DIR (which must be missing or empty) a new data folder, in place.
//   make-data-folder --if-missing PROGRAM [PROGRAM-ARGUMENTS...]
//       makes the data folder that PROGRAM's settings file names, when that folder does not
//       exist yet or its making was cut short; the program's own arguments choose the
//       settings file (--ini FILE). Arguments the program would refuse make nothing: the
//       program, started next, says what is wrong.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/data_folder_maker.h"
#include "data/data_paths.h"
#include "platform/core/command_line.h"
#include "platform/core/exception.h"
#include "platform/core/program_options.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/settings_location.h"
#include "xb_data_folder.h"

namespace {

using Args = std::vector<std::string>;

const char kUsage[] =
    "usage: make-data-folder DIR\n"
    "       make-data-folder --if-missing PROGRAM [PROGRAM-ARGUMENTS...]\n"
    "Makes a new, empty data folder with every table the program uses.\n"
    "\n"
    "  DIR           the new data folder; it must be missing or empty (an empty one is filled\n"
    "                in place and keeps its owner, group, mode and ACL)\n"
    "  --if-missing  makes the data folder that PROGRAM's settings file names, when it does\n"
    "                not exist yet (PROGRAM's own arguments choose the file: --ini FILE)\n"
    "  -h, --help    show this text\n"
    "  --version     show the version\n"
    "\n"
    "See make-data-folder(1).\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

// True when `folder` exists and is not a making cut short: the folder is opened once and
// looked into through that handle. One that exists but cannot be opened is left to the
// program, which says why.
bool madeAlready(const std::string& folder) {
    std::unique_ptr<XbDataFolder> open;
    try {
        open = std::make_unique<XbDataFolder>(folder);
    } catch (const std::exception&) {
        struct stat st;
        return ::stat(folder.c_str(), &st) == 0;
    }
    const std::vector<std::string> entries = open->Entries();
    return std::none_of(entries.begin(), entries.end(), datadict::IsUnfinishedMark);
}

int makeIfMissing(const std::string& program, const std::vector<std::string>& programArgs) {
    // Nothing is made for a command line the program refuses or a settings file it does not
    // find: it says so itself when it starts.
    if (!cli::parseProgramOptions(programArgs).problem.empty() ||
        !paths::namedSettingsMissing(programArgs).empty())
        return 0;
    const std::string settingsFile = paths::locateSettingsFile(programArgs, program);
    paths::applyDriveRoots(TIniFile(settingsFile));
    const DataPathSettings settings = GetPath(settingsFile);
    const std::string folder = settings.LocalDataFolder();
    // A blank or broken Drive key would name a folder relative to wherever this runs.
    if (!std::filesystem::path(folder).is_absolute())
        throw Exception("The settings file " + settingsFile + " names no usable data folder (" +
                        settings.DataFolder() + ")");
    if (madeAlready(folder)) return 0;
    datadict::MakeDataFolder(folder);
    std::cout << "Made a new data folder for " << settings.DataFolder() << " in " << folder << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Args args(argv + 1, argv + argc);
    // Past --if-missing the words are the program's own arguments, not requests of this tool.
    const bool forProgram = !args.empty() && args[0] == "--if-missing";
    if (const cli::Asked asked = cli::helpOrVersion(forProgram ? Args() : args);
        asked != cli::Asked::Nothing)
        return cli::answer(asked, "make-data-folder", kUsage);
    try {
        if (args.size() == 1 && args[0].rfind("-", 0) != 0) {
            datadict::MakeDataFolder(args[0]);
            std::cout << "Made a new data folder in " << args[0] << "\n";
            return 0;
        }
        if (args.size() >= 2 && args[0] == "--if-missing")
            return makeIfMissing(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
        return usage();
    } catch (const std::exception& e) {
        std::cerr << "make-data-folder: " << e.what() << "\n";
        return 1;
    }
}
