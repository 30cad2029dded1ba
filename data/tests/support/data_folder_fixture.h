#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tests/support/scratch_dir.h"

class TMyDataModule;

// A workstation for one test: a scratch folder holding drive Q (its data folder
// Q:\Voskard, made by the data-folder maker unless asked not to), a private temporary folder
// and a settings file that names the data folder.
class DataFolderFixture {
  public:
    explicit DataFolderFixture(bool makeDataFolder = true);
    ~DataFolderFixture();
    DataFolderFixture(const DataFolderFixture&) = delete;
    DataFolderFixture& operator=(const DataFolderFixture&) = delete;

    const std::string& settingsFile() const { return settingsFile_; }
    // The data folder on this machine, with a trailing "/".
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& tempFolder() const { return tempFolder_; }

    // A data module over this workstation (it opens every table, so any message it shows must
    // be expected by the test's scripted dialogs).
    std::unique_ptr<TMyDataModule> openModule() const;

  private:
    ScratchDir scratch_;
    std::unique_ptr<ScopedEnv> runtimeDir_;
    std::string settingsFile_;
    std::string dataFolder_;
    std::string tempFolder_;
};

// The stored text of a column of record `recNo` of a table in `folder`, read through the
// engine's own table object (dates as "yyyymmdd", a blank column as blanks).
std::string storedColumn(const std::string& folder, const std::string& table, int recNo,
                         const std::string& column);
// Another workstation stores one column of a row: an open of its own on the table of the data
// module's dataset `dataset`, which locks against the program's as another program's would.
void storeElsewhere(const std::string& folder, const std::string& dataset, int recNo,
                    const char* column, const std::string& value);
// The records of a table file as the file holds them (deletion mark included), header left out.
std::vector<std::string> storedRecords(const std::string& file);
