#include "support/data_folder_fixture.h"

#include <filesystem>

#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "platform/paths/temp_folder.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/scripted/test_application.h"
#include "xb_field.h"

namespace fs = std::filesystem;

DataFolderFixture::DataFolderFixture(bool makeDataFolder) {
    ui::testApplication();
    const std::string run = scratch_.file("run");
    fs::create_directory(run);
    fs::permissions(run, fs::perms::owner_all);
    runtimeDir_ = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", run.c_str());
    tempFolder_ = paths::tempFolder();

    const std::string drive = scratch_.file("Q");
    fs::create_directory(drive);
    paths::setDriveRoot('Q', drive);
    dataFolder_ = drive + "/Voskard/";
    if (makeDataFolder) datadict::MakeDataFolder(dataFolder_);

    settingsFile_ = scratch_.file("Claimdesk.INI");
    writeFile(settingsFile_, "[Database]\r\nDrive=Q\r\nPath=\\Voskard\r\nOrder=1234\r\n");
}

DataFolderFixture::~DataFolderFixture() { paths::clearDriveRoots(); }

std::unique_ptr<TMyDataModule> DataFolderFixture::openModule() const {
    return std::make_unique<TMyDataModule>(settingsFile_);
}

std::string storedColumn(const std::string& folder, const std::string& table, int recNo,
                         const std::string& column) {
    GSO_dBaseFld dbf(paths::resolveCaseInsensitive(folder + table), true, false);
    dbf.GotoRecord(recNo);
    return dbf.GetRaw(column);
}
