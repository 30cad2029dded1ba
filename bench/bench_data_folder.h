#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench_common.h"
#include "data/data_folder_maker.h"
#include "platform/paths/windows_path.h"

// A new data folder Q:\Voskard in `folder` (drive Q), filled by `fill` through its table files
// (timed as "fill_tables"); returns the settings file that names it, `extraSettings` added.
inline std::string makeBenchDataFolder(const std::string& folder,
                                       const std::function<void(const std::string&)>& fill,
                                       const std::string& extraSettings = "") {
    paths::setDriveRoot('Q', folder);
    const std::string data = folder + "/Voskard/";
    std::filesystem::remove_all(data);
    datadict::MakeDataFolder(data);
    {
        BenchTimer t{"fill_tables"};
        fill(data);
    }
    const std::string ini = folder + "/Claimdesk.INI";
    std::ofstream(ini) << "[Database]\r\nDrive=Q\r\nPath=\\Voskard\r\n" << extraSettings;
    return ini;
}
