#pragma once

#include <string>

#include "platform/paths/settings_location.h"

// Where the data module finds its tables: the data folder from section "Database" of the
// settings file, and the workstation's temporary folder for the quick-entry sheet.

// The data module's fields that come from the settings file.
struct DataPathSettings {
    std::string DataDrive = "C";         // drive letter, without colon
    std::string DataPath = "\\Voskard";  // folder on that drive, with leading backslash
    int IniOrder = 1001;
    // The customer screen shows the acknowledgement range only when this is "Enabled".
    std::string AckMode = "Disbled";

    // The data folder as the user sees it: DataDrive + ":" + DataPath ("C:\Voskard").
    std::string DataFolder() const;
    // The same folder on this machine (drive roots applied).
    std::string LocalDataFolder() const;
};

// Reads Drive, Path and Order of section "Database"; a missing or unreadable file, section or
// key gives its default. AckMode is always "Disbled".
DataPathSettings GetPath(const std::string& settingsFile = paths::settingsFile());

// Writes Path, Drive and Order of section "Database", keeping the file's other lines.
void PutPath(const DataPathSettings& settings,
             const std::string& settingsFile = paths::settingsFile());

// The private temporary folder of the user, with its trailing separator.
std::string GetTempFolder();
