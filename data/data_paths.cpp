/*
 * Reads and writes the data module's folder settings in section "Database" of an INI file, and
 * gives the data folder both as typed and mapped to this machine. GetPath starts from the struct's
 * defaults, so each missing key keeps its default value. PutPath writes only the three keys that
 * GetPath reads.
 */
#include "data/data_paths.h"

#include "platform/ini/ini_file.h"
#include "platform/paths/temp_folder.h"
#include "platform/paths/windows_path.h"

namespace {
constexpr const char* kSection = "Database";
}

std::string DataPathSettings::DataFolder() const { return DataDrive + ":" + DataPath; }

std::string DataPathSettings::LocalDataFolder() const {
    return paths::mapWindowsPath(DataFolder());
}

DataPathSettings GetPath(const std::string& settingsFile) {
    DataPathSettings s;
    TIniFile ini(settingsFile);
    s.DataDrive = ini.ReadString(kSection, "Drive", s.DataDrive);
    s.DataPath = ini.ReadString(kSection, "Path", s.DataPath);
    s.IniOrder = ini.ReadInteger(kSection, "Order", s.IniOrder);
    return s;
}

void PutPath(const DataPathSettings& settings, const std::string& settingsFile) {
    TIniFile ini(settingsFile);
    ini.WriteString(kSection, "Path", settings.DataPath);
    ini.WriteString(kSection, "Drive", settings.DataDrive);
    ini.WriteInteger(kSection, "Order", settings.IniOrder);
}

std::string GetTempFolder() { return paths::tempFolder(); }
