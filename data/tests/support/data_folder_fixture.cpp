/*
 * Builds a throwaway workstation for data tests and gives raw views of what the table files hold.
 * The constructor gives the process a private runtime folder, maps drive Q to a scratch folder,
 * optionally fills Q:\Voskard with empty tables and writes a settings file that points at it;
 * openModule then opens a data module from that file. storedColumn and storedRecords read table
 * files apart from the module, and storeElsewhere writes through a separate dataset, as another
 * workstation would.
 */
#include "support/data_folder_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/dataset_settings.h"
#include "platform/paths/temp_folder.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/scripted/test_application.h"
#include "xb_dataset.h"
#include "xb_field.h"

namespace fs = std::filesystem;

DataFolderFixture::DataFolderFixture(bool makeDataFolder) {
    ui::testApplication();
    const std::string run = scratch_.file("run");
    fs::create_directory(run);
    // A runtime folder must be accessible to its owner only, hence the 0700 permissions.
    fs::permissions(run, fs::perms::owner_all);
    runtimeDir_ = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", run.c_str());
    tempFolder_ = paths::tempFolder();

    const std::string drive = scratch_.file("Q");
    fs::create_directory(drive);
    // Drive Q now resolves to the scratch folder, so the settings' Drive=Q and Path=\Voskard point
    // to dataFolder_.
    paths::setDriveRoot('Q', drive);
    dataFolder_ = drive + "/Voskard/";
    if (makeDataFolder) datadict::MakeDataFolder(dataFolder_);

    settingsFile_ = scratch_.file("Claimdesk.INI");
    // The CRLF line endings and backslash path follow the Windows form of the settings file.
    writeFile(settingsFile_, "[Database]\r\nDrive=Q\r\nPath=\\Voskard\r\nOrder=1234\r\n");
}

// The drive mapping is global, so it is cleared here to keep it from outliving this test.
DataFolderFixture::~DataFolderFixture() { paths::clearDriveRoots(); }

std::unique_ptr<TMyDataModule> DataFolderFixture::openModule() const {
    return std::make_unique<TMyDataModule>(settingsFile_);
}

std::vector<std::string> storedRecords(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // In a dBase header, bytes 8-9 give the header length and bytes 10-11 the record length, both
    // little-endian; bytes 0x41 0x01 at offset 8 mean 0x141 = 321.
    if (bytes.size() < 12) return {};
    const auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const size_t header = u16(8), length = u16(10);
    std::vector<std::string> records;
    // A zero record length would never advance, so it yields no records. A trailing piece shorter
    // than a record, such as an end-of-file mark, is dropped.
    for (size_t at = header; length > 0 && at + length <= bytes.size(); at += length)
        records.push_back(bytes.substr(at, length));
    return records;
}

void storeElsewhere(const std::string& folder, const std::string& dataset, int recNo,
                    const char* column, const std::string& value) {
    const datadict::DatasetDef& def = *datadict::findDataset(dataset);
    TXbDataSet other;
    other.SetDatabaseName(folder);
    other.SetTableName(def.tableName);
    // The same index file and lock protocol as the module's dataset make this open's locks meet
    // the program's.
    if (!def.indexFile.empty()) other.SetIndexFiles({def.indexFile});
    other.SetLockProtocol(def.lockProtocol);
    other.Open();
    other.SetRecNo(recNo);
    other.Edit();
    other.FieldByName(column).SetAsString(value);
    other.Post();
    other.Close();
}

std::string storedColumn(const std::string& folder, const std::string& table, int recNo,
                         const std::string& column) {
    // The table's file name may differ in case on disk, so it is looked up without regard to case.
    GSO_dBaseFld dbf(paths::resolveCaseInsensitive(folder + table), true, false);
    dbf.GotoRecord(recNo);
    return dbf.GetRaw(column);
}
