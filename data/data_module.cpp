#include "data/data_module.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>

#include "data/data_folder_maker.h"
#include "data/dataset_settings.h"
#include "data/table_dictionary.h"
#include "platform/core/exception.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/held_messages.h"
#include "platform/ui/user_dialogs.h"
#include "xb_data_folder.h"
#include "xb_dbfobject.h"
#include "xb_disk.h"
#include "xb_failure.h"
#include "xb_restore_record.h"

TMyDataModule* MyDataModule = nullptr;

namespace {

constexpr const char* kOpenFailed = "Problem opening %s table.";
constexpr const char* kCloseFailed = "Problem closing %s table.";

std::string withWord(const char* format, const std::string& word) {
    std::string text = format;
    text.replace(text.find("%s"), 2, word);
    return text;
}

}  // namespace

TMyDataModule& dataModule() {
    if (!MyDataModule) throw Exception("The data module is not open");
    return *MyDataModule;
}

TMyDataModule::TMyDataModule(const std::string& settingsFile, OpenReport report)
    : settingsFile_(settingsFile) {
    byName_ = {
        {"tbAgencies", &tbAgencies},
        {"tbControl", &tbControl},
        {"tbCondition", &tbCondition},
        {"tbCustomers", &tbCustomers},
        {"tbCompany", &tbCompany},
        {"tbCCZips", &tbCCZips},
        {"tbCustomerInvoices", &tbCustomerInvoices},
        {"tbDefaults", &tbDefaults},
        {"tbDetail", &tbDetail},
        {"tbDMV", &tbDMV},
        {"tbDMVForms", &tbDMVForms},
        {"tbForms", &tbForms},
        {"tbFData", &tbFData},
        {"tbInvoices", &tbInvoices},
        {"tbInvDetail", &tbInvDetail},
        {"tbInvOrders", &tbInvOrders},
        {"tbKSRs", &tbKSRs},
        {"tbModem", &tbModem},
        {"tbMailLog", &tbMailLog},
        {"tbNewspapers", &tbNewspapers},
        {"tbOrders", &tbOrders},
        {"tbRates", &tbRates},
        {"tbRLI", &tbRLI},
        {"tbUsers", &tbUsers},
        {"tbVendors", &tbVendors},
        {"tbZips", &tbZips},
        {"tbSingleOrder", &tbSingleOrder},
        {"tbSingleRLIs", &tbSingleRLIs},
        {"tbUpdates", &tbUpdates},
        {"tbESheets", &tbESheets},
    };
    if (!MyDataModule) MyDataModule = this;
    GetPath();
    pointDatasets();
    if (report == OpenReport::Collect)
        OpenProblems = OpenTables();
    else
        OpenDatabases();
}

TMyDataModule::~TMyDataModule() {
    if (MyDataModule == this) MyDataModule = nullptr;
    // The datasets close themselves as they go; nothing is reported on the way out.
}

void TMyDataModule::GetPath() {
    const DataPathSettings s = ::GetPath(settingsFile_);
    DataDrive = s.DataDrive;
    DataPath = s.DataPath;
    IniOrder = s.IniOrder;
    AckMode = s.AckMode;
}

void TMyDataModule::PutPath() {
    DataPathSettings s;
    s.DataDrive = DataDrive;
    s.DataPath = DataPath;
    s.IniOrder = IniOrder;
    ::PutPath(s, settingsFile_);
}

std::string TMyDataModule::GetTempFolder() { return ::GetTempFolder(); }

std::string TMyDataModule::LocalDataFolder() const { return paths::mapWindowsPath(DataFolder()); }

TXbDataSet* TMyDataModule::Dataset(const std::string& name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

void TMyDataModule::pointDatasets() {
    for (const datadict::DatasetDef& def : datadict::allDatasets()) {
        TXbDataSet& ds = *Dataset(def.name);
        // The data folder in the user's form ("C:\Voskard"); the engine maps it to this
        // machine's drive roots for the tables and their index files alike.
        ds.SetDatabaseName(def.folder == datadict::TableFolder::Temp ? GetTempFolder()
                                                                     : DataFolder());
        ds.SetTableName(def.tableName);
        // No persistent fields: the fields come from the table file, so a width declared
        // otherwise (DMV2 of tbInvOrders) can never cut or misplace the file's column.
        if (!def.indexFile.empty()) ds.SetIndexFiles({def.indexFile});
        ds.SetIndexName(def.startTag);
        ds.SetTranslateASCII(datadict::DatasetCommon::kTranslateASCII);
        ds.SetAutoFlush(datadict::DatasetCommon::kAutoFlush);
        ds.SetUserID(datadict::DatasetCommon::kUserID);
        ds.SetUseDeleted(def.useDeleted);
        ds.SetLockProtocol(def.lockProtocol);
        ds.SetExactCount(def.exactCount);
        // The quick-entry sheet is stored exclusive; every dataset opens shared.
        ds.SetExclusive(datadict::DatasetCommon::kExclusive);
    }
}

std::string TMyDataModule::esheetsFile() const {
    return paths::resolveCaseInsensitive(GetTempFolder() + tbESheets.TableName());
}

void TMyDataModule::openStep(TXbDataSet& dataset) {
    if (&dataset == &tbESheets && !std::filesystem::exists(esheetsFile()))
        datadict::CreateTableFile(*datadict::findTable(tbESheets.TableName()), GetTempFolder());
    dataset.Open();
    // The engine opens a memo file, and looks for a production index, only on first use: a
    // missing one is found now, so that the start-up names it rather than a later write.
    if (DBFObject* table = dataset.Handler()) {
        table->MemoFile();
        table->CheckWritable();
        // A table without a column the program needs is named now, not at the first row read;
        // Backup and Restore judge its fields by the same rule, and also their width.
        const datadict::TableDef* def = datadict::findTable(dataset.TableName());
        const std::string fields =
            def ? datadict::fieldDifference(*def, datadict::fieldsOf(*table), false) : "";
        if (!fields.empty()) {
            dataset.Close();
            throw Exception(fields);
        }
    }
    // Boxes over form images read the row under this cursor: it rests where the start-up's
    // walk over the images ends, also after the tables were closed and opened again.
    if (&dataset == &tbDMVForms) {
        dataset.SetIndexName("NUMBER");
        dataset.Last();
    }
}

bool TMyDataModule::OpenDatabases() {
    // A move found before the opens stops them; one made while they open is found after: the
    // tables opened in the kept folder all the same, never in the other one.
    if (RefuseMovedFolder()) return false;
    for (const OpenProblem& p : OpenTables()) DisplayMessage(withWord(kOpenFailed, p.word));
    return !RefuseMovedFolder();
}

void TMyDataModule::keepFolder() {
    // The folder as the engine names it for every table of the folder, so that each later open
    // through that name reaches this folder.
    const std::string table = xbExpandFileName(tbControl.ResolveFolder() + tbControl.TableName());
    try {
        folder_ = XbDataFolder::ForFolder(xbFolderOfPath(table));
    } catch (const std::exception&) {
        return;  // no folder: each table says so, and the next open tries again
    }
    XbDataFolder::Keep(folder_);
}

bool TMyDataModule::FolderMoved() const { return folder_ && !folder_->StillNamed(); }

bool TMyDataModule::RefuseMovedFolder() {
    if (!FolderMoved()) return false;
    struct stat st;
    std::string why = "another folder has that name now";
    if (::stat(folder_->Path().c_str(), &st) != 0) {
        const int error = errno;
        const std::string cause = xbSystemErrorCause(error);
        why = error == ENOENT
                  ? "no folder has that name now"
                  : "it cannot be reached (" +
                        (cause.empty() ? std::string(std::strerror(error)) : cause) + ")";
    }
    ui::error(ui::fromAnsi("The data folder " + DataFolder() +
                           " is no longer the folder this program opened: " + why +
                           ", so the one opened was moved or removed. Nothing was done in the "
                           "folder now named " +
                           DataFolder() + ". The program stops; start it again."));
    // Asked once the word was shown: a run's boxes wait for its end, and a program that stops
    // first would take the box away unread.
    if (onFolderMoved) ui::afterHeldMessages(onFolderMoved);
    return true;
}

std::vector<TMyDataModule::OpenProblem> TMyDataModule::OpenTables() {
    if (!folder_) keepFolder();
    std::vector<OpenProblem> problems;
    // A restore that died is finished or rolled back before any of its tables is read (each
    // open would, too): a refusal is said once here.
    try {
        xbSettleRestore(xbRestoreRecordTable(LocalDataFolder()));
    } catch (const std::exception& e) {
        DisplayMessage(e.what());
    }
    for (const datadict::OpenStep& step : datadict::openOrder()) {
        TXbDataSet& ds = *Dataset(step.dataset);
        try {
            openStep(ds);
        } catch (const std::exception& e) {
            problems.push_back({step.word, ds.TableName(), e.what()});
        }
    }
    return problems;
}

void TMyDataModule::CloseDatabases() {
    // A quick-entry sheet that fails to close is reported like every other table: making it
    // anew would throw away the rows the user typed.
    for (const datadict::OpenStep& step : datadict::openOrder()) {
        try {
            Dataset(step.dataset)->Close();
        } catch (const std::exception&) {
            DisplayMessage(withWord(kCloseFailed, step.word));
        }
    }
    // Those a run opens on demand too (they hold no edits): no handle of this workstation may
    // outlive the close.
    for (const auto& [name, dataset] : byName_) {
        const auto& steps = datadict::openOrder();
        if (std::any_of(steps.begin(), steps.end(),
                        [&name = name](const datadict::OpenStep& s) { return s.dataset == name; }))
            continue;
        try {
            dataset->Close();
        } catch (const std::exception&) {
        }
    }
}

void TMyDataModule::DisplayMessage(const std::string& text) { ui::information(ui::fromAnsi(text)); }
