#pragma once

#include <string>
#include <vector>

class TIniFile;

namespace paths {

// Where the settings file of a program at `programPath` lives: the --ini option's file when
// given (as cli::parseProgramOptions reads it) (made absolute from the current folder); else
// <program folder>/<program name>.INI when that folder is writable; else <windowsFolder()>/<program
// name>.INI (that folder is made when missing). The program name is the file name without its
// extension.
std::string locateSettingsFile(const std::vector<std::string>& args,
                               const std::string& programPath);

// When --ini names a file that does not exist or cannot be read, or a folder: what to tell the
// user, before anything is made or written there. Empty otherwise (the usual settings file may be
// missing: it is made).
std::string namedSettingsMissing(const std::vector<std::string>& args);

// The running program's file (/proc/self/exe).
std::string programPath();

// The settings file of this run: the one set at start-up, else where locateSettingsFile puts
// it without arguments.
std::string settingsFile();
void setSettingsFile(const std::string& file);

// Takes the drive roots from the section [Drives]: a key that is one letter names a drive, its
// value is the local folder that stands for it ("C=/srv/claimdesk/c").
void applyDriveRoots(const TIniFile& settings);

// Start-up in one call: settles the settings file from the arguments and applies its drive
// roots. Returns the settings file.
std::string initSettings(const std::vector<std::string>& args);

}  // namespace paths
