#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "xb_dataset.h"

class XbDataFolder;

// The one holder of the program's datasets (one instance for the run, MyDataModule). Its
// creation reads the data folder from the settings file, points every dataset at its table
// (the quick-entry sheet at the private temporary folder) and opens the tables in their fixed
// order; every table that fails is reported by its word and the next one is tried. The record
// classes, the screens and the documents reach the tables through it.
class TMyDataModule {
  public:
    // A table that did not open: its word, its file and the engine's reason.
    struct OpenProblem {
        std::string word, file, reason;
    };
    // Whether the creation shows a message per table that fails, or keeps them in
    // OpenProblems for the start-up to report at once.
    enum class OpenReport { EachTable, Collect };

    // Creation: GetPath, every dataset pointed at its folder, OpenDatabases. Becomes
    // MyDataModule when no other module is.
    explicit TMyDataModule(const std::string& settingsFile = paths::settingsFile(),
                           OpenReport report = OpenReport::EachTable);
    ~TMyDataModule();
    TMyDataModule(const TMyDataModule&) = delete;
    TMyDataModule& operator=(const TMyDataModule&) = delete;

    // Section "Database" of the settings file: Drive, Path and Order; AckMode := "Disbled".
    void GetPath();
    void PutPath();
    static std::string GetTempFolder();

    // Opens the tables in the fixed order; a table that fails shows "Problem opening %s
    // table." and stays closed, and the next one is tried. The quick-entry sheet is made
    // first when its file is missing. Every open after the first is made in the data folder
    // the first one opened, never in another folder put under its name: when the settings'
    // path leads elsewhere now, the user is told, the program is asked to stop
    // (onFolderMoved) and false is returned.
    bool OpenDatabases();
    // The same, showing nothing: the tables that failed.
    std::vector<OpenProblem> OpenTables();
    // The data folder the tables were first opened in, kept to the end of the run (nullptr
    // before). Files of the folder beside the tables are reached through it.
    const std::shared_ptr<XbDataFolder>& Folder() const { return folder_; }
    // Lets the next open take the folder the settings name now, as a new start of the program
    // does (the office put a new disk under the folder's name with the tables closed).
    void ForgetFolder() { folder_.reset(); }
    // Whether the settings' path leads to another folder (or to none) than Folder().
    bool FolderMoved() const;
    // When FolderMoved: tells the user, asks the program to stop, and returns true.
    bool RefuseMovedFolder();
    // Asked when the data folder was found moved; the program stops there.
    std::function<void()> onFolderMoved;
    // Closes the same tables in the same order; a failure shows "Problem closing %s table.".
    void CloseDatabases();

    // An information box with one OK button.
    static void DisplayMessage(const std::string& text);
    // Called by the record classes after their saves and inserts; nothing is kept.
    void WriteUpdateRecord(const std::string& table) { (void)table; }

    // The data folder as the user sees it ("C:\Voskard") and on this machine.
    std::string DataFolder() const { return DataDrive + ":" + DataPath; }
    std::string LocalDataFolder() const;

    // The dataset of that name ("tbOrders"); nullptr when the module has none.
    TXbDataSet* Dataset(const std::string& name);

    std::string DataDrive;  // drive letter without colon
    std::string DataPath;   // folder on that drive, with leading backslash
    // The customer screen shows the acknowledgement range only when this is "Enabled".
    std::string AckMode;
    int IniOrder = 0;
    // The tables the creation could not open, when it was asked to collect them.
    std::vector<OpenProblem> OpenProblems;
    const std::string& SettingsFile() const { return settingsFile_; }

    TXbDataSet tbAgencies, tbControl, tbCondition, tbCustomers, tbCompany, tbCCZips,
        tbCustomerInvoices, tbDefaults, tbDetail, tbDMV, tbDMVForms, tbForms, tbFData, tbInvoices,
        tbInvDetail, tbInvOrders, tbKSRs, tbModem, tbMailLog, tbNewspapers, tbOrders, tbRates,
        tbRLI, tbUsers, tbVendors, tbZips, tbSingleOrder, tbSingleRLIs, tbUpdates, tbESheets;

  private:
    void pointDatasets();
    void openStep(TXbDataSet& dataset);
    std::string esheetsFile() const;

    void keepFolder();

    std::string settingsFile_;
    std::shared_ptr<XbDataFolder> folder_;
    std::map<std::string, TXbDataSet*> byName_;
};

// The module of the run; set by the first module made, cleared when it goes.
extern TMyDataModule* MyDataModule;

// MyDataModule for the record classes; an Exception when there is none.
TMyDataModule& dataModule();
