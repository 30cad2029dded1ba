#include "data/startup_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/data_paths.h"
#include "data/folder_file.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/settings_location.h"
#include "xb_data_folder.h"

namespace {

constexpr const char* kNewLine = "\r\n";

std::string reason() { return std::strerror(errno); }

// Empty when the settings file was read with its section "Database".
std::string settingsFault(const std::string& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT
                   ? "It does not exist, so the standard settings were used."
                   : "It cannot be reached (" + reason() + "), so the standard settings were used.";
    if (!S_ISREG(st.st_mode)) return "It is not a file, so the standard settings were used.";
    if (!std::ifstream(file))
        return "It cannot be read (" + reason() + "), so the standard settings were used.";
    if (TIniFile(file).ReadSectionValues("Database").empty())
        // The README's own workstation set-up has only [Drives]: a fact, not a fault.
        return "It has no [Database] section, so the standard data folder " +
               DataPathSettings().DataFolder() + " is used.";
    return "";
}

// A path as one word of a shell command line.
std::string shellWord(const std::string& path) {
    if (path.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+") ==
        std::string::npos)
        return path;
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The command line that makes or finishes the data folder: the tool beside the program when
// installed, or where the build puts it in a clone, so that it runs as shown from anywhere.
std::string makerCommand(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path programFolder = fs::path(paths::programPath()).parent_path();
    std::string tool = "make-data-folder";
    for (const fs::path& candidate :
         {programFolder / "make-data-folder",
          programFolder.parent_path() / "tools" / "make-data-folder" / "make-data-folder"}) {
        std::error_code ec;
        if (::access(candidate.c_str(), X_OK) == 0) {
            tool = fs::canonical(candidate, ec).string();
            break;
        }
    }
    return std::string(kNewLine) + shellWord(tool) + " " + shellWord(folder);
}

// What an unfinished making left in the folder, or an empty folder: both want the maker.
std::string contentsFault(const std::string& folder) {
    std::vector<std::string> entries;
    try {
        entries = openFolder(folder)->Entries();
    } catch (const std::exception&) {
        return "";
    }
    for (const std::string& name : entries)
        if (datadict::IsUnfinishedMark(name))
            return "The data folder is unfinished: its making was stopped, or runs now. This "
                   "command finishes it:" +
                   makerCommand(folder);
    if (entries.empty())
        return "The data folder is empty. This command makes it a new data folder:" +
               makerCommand(folder);
    return "";
}

// Empty when the data folder is a finished folder this user can read and write.
std::string folderFault(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT
                   ? "The data folder does not exist. This command makes a new, empty one:" +
                         makerCommand(folder)
                   : "The data folder cannot be reached (" + reason() + ").";
    if (!S_ISDIR(st.st_mode)) return "The data folder is not a folder.";
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
        return "The data folder cannot be written to (" + reason() + ").";
    return contentsFault(folder);
}

}  // namespace

std::string StartupProblem(const TMyDataModule& data) {
    const std::string local = data.LocalDataFolder();
    const std::string folder = folderFault(local);
    if (folder.empty() && data.OpenProblems.empty()) return "";

    std::string text = "Telvora Claimdesk cannot start.";
    text += kNewLine;
    text += kNewLine;
    text += "Settings file: " + data.SettingsFile();
    if (const std::string settings = settingsFault(data.SettingsFile()); !settings.empty())
        text += kNewLine + settings;
    text += kNewLine;
    text += "Data folder: " + data.DataFolder();
    if (local != data.DataFolder()) text += " (" + local + ")";
    text += kNewLine;
    if (!folder.empty()) {
        text += folder;
    } else {
        text += "These tables could not be opened:";
        std::string lines;
        for (const TMyDataModule::OpenProblem& p : data.OpenProblems) {
            // Two datasets on one file fail alike: the file is named once.
            const std::string line = kNewLine + p.file + ": " + p.reason;
            if (lines.find(line) == std::string::npos) lines += line;
        }
        text += lines;
    }
    text += kNewLine;
    text += kNewLine;
    text += "Correct the settings file or the data folder and start the program again.";
    return text;
}
