/*
 * Settles which settings file a run uses and feeds that file's drive roots to the path mapping.
 * locateSettingsFile picks the --ini file, else a .INI beside the program, else one under
 * windowsFolder(). namedSettingsMissing checks a named file before anything uses it. initSettings
 * stores the choice through setSettingsFile, under a mutex, so later settingsFile() calls return
 * it, then passes [Drives] to setDriveRoot through applyDriveRoots. Until setSettingsFile runs,
 * each settingsFile() call locates the file again from the program's path.
 */
#include "platform/paths/settings_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/core/program_options.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/windows_path.h"

namespace paths {
namespace {

// A function-local static is made on first use, so callers in other files never see it
// unconstructed.
std::mutex& settingsMutex() {
    static std::mutex m;
    return m;
}

std::optional<std::string>& chosenSettingsFile() {
    static std::optional<std::string> file;
    return file;
}

// Makes each missing folder of `path` with mode 0700.
void makeFolders(const std::string& path) {
    // The search starts at index 1 so a leading '/' gives no empty part.
    // "/home/u/.config/claimdesk" makes "/home", "/home/u", "/home/u/.config", then the whole
    // path. mkdir failures are ignored, so a folder that cannot be made shows only when the file
    // is written.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        ::mkdir(part.c_str(), 0700);
        if (slash == std::string::npos) break;
    }
}

}  // namespace

std::string locateSettingsFile(const std::vector<std::string>& args,
                               const std::string& programPath) {
    // A name given relative to where the command was typed stays that file, whatever folder
    // the program works in later.
    if (const auto file = cli::parseProgramOptions(args).ini)
        return std::filesystem::absolute(*file).lexically_normal().string();
    // "/opt/cd/claimdesk.bin" gives folder "/opt/cd" and name "claimdesk.bin"; "/claimdesk" gives
    // folder "/"; a bare "claimdesk" gives ".".
    size_t slash = programPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : programPath.substr(0, slash);
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    // Only the last extension goes ("a.b.exe" becomes "a.b"); a name whose only dot is its first
    // character, like ".rc", stays whole.
    if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    name += ".INI";
    // For the root folder the result is "/" + name, not "//" + name.
    if (::access(folder.c_str(), W_OK) == 0) return (folder == "/" ? "" : folder) + "/" + name;
    const std::string fallback = windowsFolder();
    makeFolders(fallback);
    return fallback + "/" + name;
}

std::string namedSettingsMissing(const std::vector<std::string>& args) {
    if (!cli::parseProgramOptions(args).ini) return "";
    // With --ini present, locateSettingsFile returns that file before it looks at the program
    // path, so the name passed here is never used.
    const std::string file = locateSettingsFile(args, "claimdesk");
    std::error_code ec;
    // A folder would be read as an empty settings file: the usual data folder, silently.
    if (std::filesystem::is_directory(file, ec))
        return "The settings file " + file +
               " is a folder. Name the settings file in it with --ini.";
    // One this user cannot read would read as empty, the same.
    if (::access(file.c_str(), R_OK) != 0 && errno != ENOENT)
        return "The settings file " + file + " cannot be read (" + std::strerror(errno) + ").";
    // When existence cannot be learnt (ec set), no message is given and later reading decides.
    if (std::filesystem::exists(file, ec) || ec) return "";
    return "The settings file " + file +
           " does not exist. Name an existing settings file with --ini, or leave --ini out to "
           "use the usual one.";
}

std::string programPath() {
    char buf[4096];
    // readlink does not end the text with a zero, so only the n bytes read are used. On failure
    // the bare name makes locateSettingsFile fall back to "./claimdesk.INI" or the config folder.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("claimdesk");
}

std::string settingsFile() {
    {
        // The lock is held only while reading the stored choice; locating runs unlocked.
        std::lock_guard<std::mutex> g(settingsMutex());
        if (chosenSettingsFile()) return *chosenSettingsFile();
    }
    return locateSettingsFile({}, programPath());
}

void setSettingsFile(const std::string& file) {
    std::lock_guard<std::mutex> g(settingsMutex());
    chosenSettingsFile() = file;
}

void applyDriveRoots(const TIniFile& settings) {
    for (const std::string& line : settings.ReadSectionValues("Drives")) {
        size_t eq = line.find('=');
        // Only keys of exactly one letter count: "c=/srv/c" sets drive C (setDriveRoot uppercases
        // it), while "CD=/x" and "1=/x" are skipped.
        if (eq != 1 || !std::isalpha(static_cast<unsigned char>(line[0]))) continue;
        std::string root = line.substr(eq + 1);
        // An empty value leaves the drive's earlier or default root in place.
        if (!root.empty()) setDriveRoot(line[0], root);
    }
}

std::string initSettings(const std::vector<std::string>& args) {
    // The file is stored before it is read; a missing file reads as empty, so no roots are set.
    std::string file = locateSettingsFile(args, programPath());
    setSettingsFile(file);
    applyDriveRoots(TIniFile(file));
    return file;
}

}  // namespace paths
