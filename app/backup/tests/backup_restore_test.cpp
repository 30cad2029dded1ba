#include "app/backup/backup_restore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/backup/backup_error.h"
#include "app/backup/backup_report.h"
#include "app/backup/backup_writer.h"
#include "app/backup/exclusive_files.h"
#include "app/backup/leftovers.h"
#include "app/backup/restore_archive.h"
#include "app/backup/restore_question.h"
#include "app/backup/table_check.h"
#include "app/backup/table_files.h"
#include "data/customer.h"
#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/dataset_settings.h"
#include "data/index_tags.h"
#include "data/invoices.h"
#include "data/order.h"
#include "data/table_dictionary.h"
#include "platform/paths/windows_path.h"
#include "platform/tests/support/scratch_dir.h"
#include "platform/tests/support/test_shards.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/run_tool.h"
#include "xb_bytes.h"
#include "xb_cdx.h"
#include "xb_disk.h"
#include "xb_fault.h"
#include "xb_journal.h"
#include "xb_table_indexes.h"

namespace backup_restore_test {

// The backup dialog end to end: real archives read and written with libzip, the data module's
// tables closed and opened around the work, the user played by the scripted dialogs.

namespace {

namespace fs = std::filesystem;
using ui::MessageKind;
using ui::ScriptedUserDialogs;

const QDate kToday(2026, 3, 5);
constexpr const char* kProposed = "20260305.zip";
// The backup box proposes its name in the data folder.
QString proposedFile() {
    return QString::fromStdString(paths::mapWindowsPath("Q:\\Voskard\\") + kProposed);
}
constexpr int kBackup = 0;
constexpr int kRestore = 1;

struct Member {
    std::string name;
    std::string data;
};

void writeZip(const std::string& path, const std::vector<Member>& members) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const Member& m : members) {
        zip_source_t* source = zip_source_buffer(zip, m.data.data(), m.data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, m.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << m.name;
        // Stored, so that a changed byte of the data reaches the CRC check unchanged.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

std::vector<Member> readZip(const std::string& path) {
    std::vector<Member> members;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        ADD_FAILURE() << "cannot open " << path;
        return members;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(file, data.data(), data.size()), static_cast<zip_int64_t>(st.size));
        zip_fclose(file);
        members.push_back({st.name, data});
    }
    zip_discard(zip);
    return members;
}

// Every file and folder below `folder` with its bytes ("<folder>" for a folder).
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& folder) {
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        files[name] = entry.is_directory() ? "<folder>" : readFile(entry.path().string());
    }
    return files;
}

void expectTablesOpen(TMyDataModule& module) {
    for (const datadict::OpenStep& step : datadict::openOrder())
        EXPECT_TRUE(module.Dataset(step.dataset)->Active()) << step.dataset;
}

// The user in the backup dialog: "Backup" is selected when it opens; picks `task`, presses OK;
// afterwards only Close is left, or OK too when the task was `refused`.
ScriptedUserDialogs::DialogAnswer runTask(int task, bool refused = false) {
    return [task, refused](QDialog& dialog) {
        auto* cbTask = dialog.findChild<QComboBox*>("cbTask");
        auto* btOk = dialog.findChild<QPushButton*>("btOk");
        auto* btClose = dialog.findChild<QPushButton*>("btClose");
        // They show the data folder every task works in, and take no typing.
        for (const char* box : {"edDrive", "edPath"})
            EXPECT_TRUE(dialog.findChild<QLineEdit*>(box)->isReadOnly()) << box;
        EXPECT_EQ(cbTask->currentText(), "Backup");
        EXPECT_TRUE(btClose->isHidden());
        cbTask->setCurrentIndex(task);
        btOk->click();
        EXPECT_EQ(btOk->isHidden(), !refused);
        EXPECT_FALSE(btClose->isHidden());
        return int(QDialog::Accepted);
    };
}

void runDialog(TMyDataModule& module) {
    runBackupRestore(nullptr, module, [] { return kToday; });
}

// What a backup says when it is done.
QString written(const std::string& archive) {
    return QString::fromStdString("The backup " + archive + " was written.");
}

// The question before restoring `archive` into the fixture's folder as it stands.
QString restoreQuestion(const DataFolderFixture& fx, const std::string& archive) {
    std::vector<std::string> members;
    for (const Member& m : readZip(archive)) members.push_back(m.name);
    return QString::fromStdString(backup::RestoreQuestion("Q:\\Voskard", archive, members,
                                                          backup::listTableFiles(fx.dataFolder())));
}

// Backs the folder up into `archive` through the dialog, which says `said` when done.
void backUp(TMyDataModule& module, const std::string& archive, const QString& said) {
    ScriptedUserDialogs user;
    user.expectDialog("TfrmQorBackup", runTask(kBackup))
        .expectSaveFile(proposedFile(), QString::fromStdString(archive))
        .expectMessage(MessageKind::Information, said);
    runDialog(module);
}

// Restores `archive` through the dialog, the user saying yes, as it is done.
void restoreWhole(const DataFolderFixture& fx, TMyDataModule& module, const std::string& archive) {
    ScriptedUserDialogs user;
    user.expectDialog("TfrmQorBackup", runTask(kRestore))
        .expectOpenFile(QString::fromStdString(archive))
        .expectQuestion(restoreQuestion(fx, archive), true)
        .expectMessage(MessageKind::Information, "The tables of Q:\\Voskard were restored from " +
                                                     QString::fromStdString(archive) + ".");
    runDialog(module);
}

ToolRun xbtool(const DataFolderFixture& fx, std::vector<std::string> args) {
    args.insert(args.begin() + 1, fx.dataFolder() + "JOB.DBF");
    ToolRun run = RunXbtool(args);
    EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
    return run;
}

TEST(BackupRestore, ABackupHoldsEveryTableIndexAndMemoFileOfTheFolderByItsName) {
    DataFolderFixture fx;
    const std::string folder = fx.dataFolder();
    std::set<std::string> expected;
    for (const auto& [name, bytes] : snapshot(folder)) expected.insert(name);
    ASSERT_TRUE(expected.count("JOB.DBF") && expected.count("JOB.CDX"));
    for (const char* name : {"extra.Dbf", "Extra.CDX", "notes.fPt"}) {
        writeFile(folder + name, std::string("bytes of ") + name);
        expected.insert(name);
    }
    // A memo file without its table would spoil the archive for a restore: named, not stored.
    expected.erase("notes.fPt");
    for (const char* name : {"Reasons.txt", "JOB.DBF.bak", "JOB.DBT", "old/JOB.DBF"}) {
        fs::create_directories(fs::path(folder + name).parent_path());
        writeFile(folder + name, name);
    }
    auto module = fx.openModule();
    ScratchDir out;
    const std::string archive = out.file("monday.qor");
    QString lastShown;
    ScriptedUserDialogs user;
    user.expectDialog("TfrmQorBackup",
                      [&](QDialog& dialog) {
                          const int result = runTask(kBackup)(dialog);
                          // The meters ran to the end and are hidden again.
                          for (const char* name : {"AbFileMeter", "AbArchiveMeter"}) {
                              auto* meter = dialog.findChild<QProgressBar*>(name);
                              EXPECT_EQ(meter->value(), 100) << name;
                              EXPECT_TRUE(meter->isHidden()) << name;
                          }
                          lastShown = dialog.findChild<QLabel*>("rzlFileName")->text();
                          return result;
                      })
        .expectSaveFile(proposedFile(), QString::fromStdString(archive))
        .expectMessage(MessageKind::Information,
                       written(archive) +
                           "\r\n\r\nLeft out, as a restore would not take them: notes.fPt "
                           "(without notes.DBF).");
    runDialog(*module);

    std::set<std::string> names;
    int lastRank = 0;
    for (const Member& m : readZip(archive)) {
        names.insert(m.name);
        EXPECT_EQ(m.data, readFile(folder + m.name)) << m.name;
        // Tables first, then indexes, then memo files.
        const std::string ext = QString::fromStdString(m.name).right(4).toLower().toStdString();
        const int rank = ext == ".fpt" ? 2 : ext == ".cdx" ? 1 : 0;
        EXPECT_GE(rank, lastRank) << m.name;
        lastRank = rank;
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(lastShown.toStdString(), readZip(archive).back().name);
    expectTablesOpen(*module);
}

// Links, a folder and a device named like table files: the backup reads nothing through them,
// stores none of them, and names them.
TEST(BackupRestore, ABackupStoresNoLinkOrOtherNonFileAndNamesThem) {
    DataFolderFixture fx;
    const std::string folder = fx.dataFolder();
    const ScratchDir outside;
    writeFile(outside.file("key.pem"), "SECRET KEY");
    ASSERT_EQ(::symlink(outside.file("key.pem").c_str(), (folder + "KEY.DBF").c_str()), 0);
    ASSERT_EQ(::symlink(outside.file("gone").c_str(), (folder + "gone.fpt").c_str()), 0);
    fs::create_directory(folder + "dir.cdx");
    ASSERT_EQ(::mkfifo((folder + "pipe.dbf").c_str(), 0600), 0);
    const Snapshot outsideBefore = snapshot(outside.path());
    auto module = fx.openModule();
    ScratchDir out;
    const std::string archive = out.file("links.zip");
    backUp(*module, archive,
           written(archive) +
               "\r\n\r\nLeft out, as links, folders or devices rather than files: KEY.DBF, "
               "pipe.dbf, dir.cdx, gone.fpt.");
    const std::vector<Member> members = readZip(archive);
    EXPECT_FALSE(members.empty());
    for (const Member& m : members) {
        EXPECT_TRUE(m.name != "KEY.DBF" && m.name != "pipe.dbf" && m.name != "dir.cdx" &&
                    m.name != "gone.fpt")
            << m.name;
        EXPECT_EQ(m.data.find("SECRET KEY"), std::string::npos) << m.name;
    }
    EXPECT_EQ(snapshot(outside.path()), outsideBefore);
    expectTablesOpen(*module);
}

TEST(BackupRestore, ARestoreBringsBackTheRowsAndIndexesOfTheBackup) {
    DataFolderFixture fx;
    auto module = fx.openModule();
    xbtool(fx, {"append", "ORDER=1001", "CUSTOMER=ACME", "COLOR=RED", "VIN=1HGCM82633A004352"});
    xbtool(fx, {"append", "ORDER=1002", "CUSTOMER=BAYTOW", "COLOR=BLUE", "VIN=2FTRX18W1XCA01234"});
    xbtool(fx, {"append", "ORDER=1003", "CUSTOMER=ACME", "COLOR=GREEN", "VIN=3VWFE21C04M000001"});
    const Snapshot before = snapshot(fx.dataFolder());

    ScratchDir out;
    const std::string archive = out.file(kProposed);
    {
        ScriptedUserDialogs user;
        user.expectDialog("TfrmQorBackup", runTask(kBackup))
            .expectSaveFile(proposedFile(), QString::fromStdString(archive))
            .expectMessage(MessageKind::Information, written(archive));
        runDialog(*module);
    }
    // An archive of older spelling: the member replaces the folder's file of that name in
    // another letter case, which keeps its spelling.
    {
        int error = 0;
        zip_t* zip = zip_open(archive.c_str(), 0, &error);
        ASSERT_NE(zip, nullptr);
        ASSERT_EQ(zip_file_rename(zip, zip_name_locate(zip, "JOB.CDX", 0), "job.cdx", 0), 0);
        ASSERT_EQ(zip_close(zip), 0);
    }

    xbtool(fx, {"set", "1", "COLOR=BLACK", "CUSTOMER=ZED"});
    xbtool(fx, {"delete", "2"});
    xbtool(fx, {"append", "ORDER=1004", "CUSTOMER=ACME", "COLOR=WHITE"});
    ASSERT_NE(snapshot(fx.dataFolder()), before);

    restoreWhole(fx, *module, archive);
    EXPECT_EQ(snapshot(fx.dataFolder()), before);
    EXPECT_EQ(xbtool(fx, {"check"}).status, 0);
    EXPECT_EQ(xbtool(fx, {"walk", "CUSTJB"}).out.find("ZED"), std::string::npos);
    expectTablesOpen(*module);
    module->tbOrders.First();
    EXPECT_EQ(module->tbOrders.FieldByName("COLOR").AsString(), "RED");
}

enum class Damage { None, FlipByte, Cut };

// A member as the zip archive describes it: a plain file, or a symbolic link.
enum class Kind { File, Link };

struct Entry {
    std::string name;
    std::string data;
    Kind kind = Kind::File;
};

void writeZipEntries(const std::string& path, const std::vector<Entry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const Entry& e : entries) {
        zip_source_t* source = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name;
        const auto i = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(zip, i, ZIP_CM_STORE, 0);
        const zip_uint32_t mode = (e.kind == Kind::Link ? 0120777u : 0100644u) << 16;
        ASSERT_EQ(zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, mode), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// What an archive holds for a crafted case; `today` is the data folder as the fixture made it.
using Craft = std::function<std::vector<Entry>(const Snapshot& today)>;

std::vector<Entry> tableSet(const Snapshot& today, const std::string& stem) {
    std::vector<Entry> set;
    for (const char* ext : {".DBF", ".CDX", ".FPT"})
        if (today.count(stem + ext)) set.push_back({stem + ext, today.at(stem + ext)});
    return set;
}

// A table's bytes with a blank row more than its header counts, or (`counted`) with its header
// counting it too (its index files then lack it).
std::string withBlankRow(std::string dbf, bool counted) {
    auto* head = reinterpret_cast<uint8_t*>(dbf.data());
    const uint32_t rows = xbbytes::getLE32(head + 4), start = xbbytes::getLE16(head + 8),
                   length = xbbytes::getLE16(head + 10);
    if (counted) xbbytes::putLE32(head + 4, rows + 1);
    dbf.insert(start + rows * length, std::string(length, ' '));
    return dbf;
}

// How a tag orders and keeps its keys; the program makes every tag ascending, each row in it.
struct TagOrder {
    bool ascending = true, unique = false;
};

// The files of a table of the program made anew with `change` applied to its description,
// and `tags` (by default the program's) in its index file, each ordered as `orders` says
// (by default as the program does); a tag whose key does not fit the changed fields is left
// out.
std::vector<Entry> madeTable(const std::string& fileName,
                             const std::function<void(datadict::TableDef&)>& change,
                             std::optional<std::vector<datadict::IndexTagDef>> tags = {},
                             const std::map<std::string, TagOrder>& orders = {}) {
    datadict::TableDef def = *datadict::findTable(fileName);
    change(def);
    const ScratchDir scratch;
    datadict::CreateTableFile(def, scratch.path());
    {
        GSO_dBHandler dbf(scratch.file(def.fileName), false, true);
        GSobjCDXFile cdx(dbf.IndexLink(), scratch.file(def.indexFile), true, true, false, true);
        for (const datadict::IndexTagDef& tag : tags ? *tags : datadict::tagsOf(def.tagSet)) {
            try {
                const auto order = orders.find(tag.name);
                const TagOrder how = order == orders.end() ? TagOrder{} : order->second;
                cdx.AddTag(tag.name, tag.key, tag.forExpr, how.ascending, how.unique);
            } catch (const std::exception&) {
            }
        }
        cdx.Close();
    }
    std::vector<Entry> set;
    for (const std::string& name : {def.fileName, def.indexFile, def.memoFile()})
        if (!name.empty()) set.push_back({name, readFile(scratch.file(name))});
    return set;
}

// The program's tags of a table, changed by `change`.
std::vector<datadict::IndexTagDef> tagsChanged(
    const std::string& tagSet,
    const std::function<void(std::vector<datadict::IndexTagDef>&)>& change) {
    std::vector<datadict::IndexTagDef> tags = datadict::tagsOf(tagSet);
    change(tags);
    return tags;
}

void setColumn(datadict::TableDef& def, const std::string& name,
               const std::function<void(datadict::ColumnDef&)>& change) {
    for (datadict::ColumnDef& column : def.columns)
        if (column.name == name) change(column);
}

// Files people keep in the data folder, and files a restore could not take: the backup leaves
// out and names only the latter, and what it writes the restore takes whole, into the folder
// it came from and into a new one.
TEST(BackupRestore, EveryBackupOfAFolderWithStrayFilesRestoresWhole) {
    ScratchDir out;
    const std::string archive = out.file("strays.zip");
    {
        DataFolderFixture fx;
        const std::string folder = fx.dataFolder();
        fs::copy_file(folder + "JOB.FPT", folder + "OLDJOB.FPT");  // a memo without its table
        for (const char* ext : {".DBF", ".CDX", ".FPT"})  // a copy kept: a table of its own
            fs::copy_file(folder + "JOB" + ext, folder + "COPYJOB" + ext);
        fs::copy_file(folder + "JOB.FPT", folder + "copyjob.fpt");  // one name twice
        writeFile(folder + "NOTES.CDX", "no table has it");
        writeFile(folder + "scratch.dbf", "no table at all");
        // A table kept beside a link under its memo file's name: a restore here would refuse it.
        fs::copy_file(folder + "RATES.DBF", folder + "KEPT.DBF");
        ASSERT_EQ(::symlink((folder + "JOB.FPT").c_str(), (folder + "kept.fpt").c_str()), 0);
        auto module = fx.openModule();
        xbtool(fx, {"append", "ORDER=1001", "CUSTOMER=ACME", "COLOR=RED"});
        backUp(*module, archive,
               written(archive) +
                   "\r\n\r\nLeft out, as links, folders or devices rather than files: "
                   "kept.fpt.\r\n\r\nLeft out, as a restore would not take them: KEPT.DBF "
                   "(without KEPT.FPT), NOTES.CDX (without NOTES.DBF), OLDJOB.FPT (without "
                   "OLDJOB.DBF), copyjob.fpt (another spelling of COPYJOB.FPT).");
        std::set<std::string> names;
        for (const Member& m : readZip(archive)) names.insert(m.name);
        for (const char* name : {"COPYJOB.DBF", "COPYJOB.CDX", "COPYJOB.FPT", "scratch.dbf"})
            EXPECT_TRUE(names.count(name)) << name;
        for (const char* name : {"OLDJOB.FPT", "copyjob.fpt", "NOTES.CDX", "KEPT.DBF"})
            EXPECT_FALSE(names.count(name)) << name;

        xbtool(fx, {"append", "ORDER=1002", "CUSTOMER=ACME", "COLOR=BLUE"});
        restoreWhole(fx, *module, archive);
        for (const Member& m : readZip(archive))
            EXPECT_EQ(readFile(folder + m.name), m.data) << m.name;
    }
    DataFolderFixture fresh;
    auto module = fresh.openModule();
    restoreWhole(fresh, *module, archive);
    for (const Member& m : readZip(archive))
        EXPECT_EQ(readFile(fresh.dataFolder() + m.name), m.data) << m.name;
    expectTablesOpen(*module);
}

// A restore that runs out of room says why, once, and leaves the folder as it was.
TEST(BackupRestore, ARestoreOnAFullDiskSaysTheDiskIsFull) {
    DataFolderFixture fx;
    const std::string folder = fx.dataFolder();
    ScratchDir out;
    const std::string archive = out.file("control.zip");
    writeZipEntries(archive, {{"CONTROL.DBF", readFile(folder + "CONTROL.DBF")}});
    const Snapshot before = snapshot(folder);
    {
        backup::RestoreArchive members(archive, folder);
        // The record is the first write, the member the second.
        xbfault::SetPlan({xbfault::kWrite, 2, xbfault::Action::Fail});
        try {
            members.stage({});
            ADD_FAILURE() << "staged on a full disk";
        } catch (const BackupError& e) {
            EXPECT_STREQ(e.what(),
                         "The disk is full: CONTROL.DBF could not be written. Nothing was "
                         "restored.");
        }
        xbfault::ClearPlan();
    }
    EXPECT_EQ(snapshot(folder), before);
}

// An archive of some tables says which it replaces and which it leaves as they are.
TEST(BackupRestore, TheQuestionListsTheTablesReplacedAndThoseLeft) {
    EXPECT_EQ(backup::RestoreQuestion("Q:\\Voskard", "/b/x.zip", {"JOB.DBF", "JOB.CDX", "job.fpt"},
                                      {"CONTROL.DBF", "CUSTOMER.DBF", "job.dbf", "CUSTOMER.CDX"}),
              "Tables of Q:\\Voskard will be replaced, with their indexes and memo files, by those "
              "in /b/x.zip.\r\n\r\nReplaced: JOB.DBF\r\n\r\nLeft as they are: CONTROL.DBF, "
              "CUSTOMER.DBF\r\n\r\nContinue?");
    EXPECT_NE(backup::RestoreQuestion("Q:", "a.zip", {"CONTROL.DBF"}, {"CONTROL.DBF"})
                  .find("Left as they are: (none)"),
              std::string::npos);
}

// Archives a restore refuses, or one it is cancelled on, with what it says.
struct RefusalCase {
    const char* label;
    Craft craft;
    Damage damage;
    std::optional<bool> answer;  // to the question, when it is asked
    std::string message;         // the error shown, if any
};

std::vector<RefusalCase> refusalCases() {
    const std::string changed(4000, 'n');
    const auto members = [](std::vector<Entry> entries) {
        return Craft([entries](const Snapshot&) { return entries; });
    };
    return {
        {"parent folder",
         members({{"CONTROL.DBF", changed}, {"../x.dbf", "x"}}),
         Damage::None,
         {},
         "The archive holds \"../x.dbf\", which is not a table, index or memo file. Nothing was "
         "restored."},
        {"root",
         members({{"/etc/x.dbf", "x"}}),
         Damage::None,
         {},
         "The archive holds \"/etc/x.dbf\", which is not a table, index or memo file. Nothing "
         "was restored."},
        {"drive",
         members({{"CONTROL.DBF", changed}, {"C:\\x.dbf", "x"}}),
         Damage::None,
         {},
         "The archive holds \"C:\\x.dbf\", which is not a table, index or memo file. Nothing "
         "was restored."},
        {"subfolder",
         members({{"a/b.dbf", "x"}, {"CONTROL.DBF", changed}}),
         Damage::None,
         {},
         "The archive holds \"a/b.dbf\", which is not a table, index or memo file. Nothing was "
         "restored."},
        {"other file",
         members({{"CONTROL.DBF", changed}, {"notes.txt", "x"}}),
         Damage::None,
         {},
         "The archive holds \"notes.txt\", which is not a table, index or memo file. Nothing "
         "was restored."},
        {"twice",
         members({{"CONTROL.DBF", changed}, {"control.dbf", changed}}),
         Damage::None,
         {},
         "The archive holds \"control.dbf\" more than once. Nothing was restored."},
        {"corrupt member",
         members({{"DEFAULTS.DBF", changed}, {"CONTROL.DBF", changed + "CORRUPT-ME"}}),
         Damage::FlipByte,
         {},
         "\"CONTROL.DBF\" in the archive is damaged. Nothing was restored."},
        {"truncated",
         members({{"CONTROL.DBF", changed}, {"DEFAULTS.DBF", changed}}),
         Damage::Cut,
         {},
         "cut.zip is not a backup archive, or it is damaged."},
        {"only an older JOB.DBF",
         [](const Snapshot& today) {
             return std::vector<Entry>{{"JOB.DBF", today.at("JOB.DBF")}};
         },
         Damage::None,
         {},
         "The archive holds JOB.DBF without JOB.CDX, which belongs with it. Nothing was "
         "restored."},
        {"a table without its memo file",
         [](const Snapshot& today) {
             auto set = tableSet(today, "JOB");
             set.pop_back();
             return set;
         },
         Damage::None,
         {},
         "The archive holds JOB.DBF without JOB.FPT, which belongs with it. Nothing was "
         "restored."},
        {"an index without its table",
         [](const Snapshot& today) {
             return std::vector<Entry>{{"JOB.CDX", today.at("JOB.CDX")}};
         },
         Damage::None,
         {},
         "The archive holds JOB.CDX without JOB.DBF, which belongs with it. Nothing was "
         "restored."},
        {"RATES.DBF without its row",
         [](const Snapshot&) { return madeTable("RATES.DBF", [](datadict::TableDef&) {}); },
         Damage::None,
         {},
         "\"RATES.DBF\" in the archive is not a sound table: it holds no row, and the program "
         "reads the fees every line is priced with from its row. Nothing was restored."},
        {"CONTROL.DBF without its row",
         [](const Snapshot&) { return madeTable("CONTROL.DBF", [](datadict::TableDef&) {}); },
         Damage::None,
         {},
         "\"CONTROL.DBF\" in the archive is not a sound table: it holds no row, and the "
         "program reads the last order, invoice and receipt numbers from its row. Nothing was "
         "restored."},
        {"a text file named JOB.DBF",
         [](const Snapshot& today) {
             auto set = tableSet(today, "JOB");
             set[0].data = "This is not a table.\n";
             return set;
         },
         Damage::None,
         {},
         "\"JOB.DBF\" in the archive is not a sound table: Error on Read of file JOB.DBF. "
         "Nothing was restored."},
        {"the customers' table as NEWSPAPE.DBF",
         [](const Snapshot& today) {
             auto set = tableSet(today, "NEWSPAPE");
             set[0].data = today.at("CUSTOMER.DBF");
             return set;
         },
         Damage::None,
         {},
         "\"NEWSPAPE.DBF\" in the archive is not a sound table: it has no field ADDRESS1. "
         "Nothing was restored."},
        {"the customers' table as JOB.DBF",
         [](const Snapshot& today) {
             auto set = tableSet(today, "JOB");
             set[0].data = today.at("CUSTOMER.DBF");
             return set;
         },
         Damage::None,
         {},
         "\"JOB.DBF\" in the archive is not a sound table: it has no field ORDER. Nothing was "
         "restored."},
        {"a ledger without INVNO",
         [](const Snapshot&) {
             return madeTable("STATMENT.DBF", [](datadict::TableDef& def) {
                 std::erase_if(def.columns, [](const auto& c) { return c.name == "INVNO"; });
             });
         },
         Damage::None,
         {},
         "\"STATMENT.DBF\" in the archive is not a sound table: it has no field INVNO. Nothing "
         "was restored."},
        {"AMOUNT of type C",
         [](const Snapshot&) {
             return madeTable("STATMENT.DBF", [](datadict::TableDef& def) {
                 setColumn(def, "AMOUNT", [](auto& c) { c.kind = datadict::ColumnKind::Text; });
             });
         },
         Damage::None,
         {},
         "\"STATMENT.DBF\" in the archive is not a sound table: field AMOUNT is of type C, not "
         "N. Nothing was restored."},
        {"money columns without decimals",
         [](const Snapshot&) {
             return madeTable("CUSTOMER.DBF", [](datadict::TableDef& def) {
                 for (auto& c : def.columns)
                     if (c.kind == datadict::ColumnKind::Money) c.decimals = 0;
             });
         },
         Damage::None,
         {},
         "\"CUSTOMER.DBF\" in the archive is not a sound table: field SHORT has 0 decimals, not "
         "2. Nothing was restored."},
        {"more decimals in the same width",
         [](const Snapshot&) {
             // An amount the program stores (123,456.78) would no longer fit.
             return madeTable("STATMENT.DBF", [](datadict::TableDef& def) {
                 setColumn(def, "AMOUNT", [](auto& c) { c.decimals += 4; });
             });
         },
         Damage::None,
         {},
         "\"STATMENT.DBF\" in the archive is not a sound table: field AMOUNT holds 5 digits "
         "before the point, not 9. Nothing was restored."},
        {"a narrower column",
         [](const Snapshot&) {
             return madeTable("CUSTOMER.DBF", [](datadict::TableDef& def) {
                 setColumn(def, "CUSCODE", [](auto& c) { c.width -= 1; });
             });
         },
         Damage::None,
         {},
         "\"CUSTOMER.DBF\" in the archive is not a sound table: field CUSCODE is 9 characters "
         "wide, not 10. Nothing was restored."},
        {"JOB.CDX without the tag JB",
         [](const Snapshot&) {
             return madeTable(
                 "JOB.DBF", [](datadict::TableDef&) {}, tagsChanged("JOB", [](auto& tags) {
                     std::erase_if(tags, [](const auto& t) { return t.name == "JB"; });
                 }));
         },
         Damage::None,
         {},
         "\"JOB.DBF\" in the archive is not a sound table: JOB.CDX has no index tag JB. Nothing "
         "was restored."},
        {"JB with a FOR condition",
         [](const Snapshot&) {
             return madeTable(
                 "JOB.DBF", [](datadict::TableDef&) {}, tagsChanged("JOB", [](auto& tags) {
                     for (auto& t : tags)
                         if (t.name == "JB") t.forExpr = "ORDER > 5000";
                 }));
         },
         Damage::None,
         {},
         "\"JOB.DBF\" in the archive is not a sound table: index tag JB has the FOR condition "
         "ORDER > 5000. Nothing was restored."},
        {"JB on another key",
         [](const Snapshot&) {
             return madeTable(
                 "JOB.DBF", [](datadict::TableDef&) {}, tagsChanged("JOB", [](auto& tags) {
                     for (auto& t : tags)
                         if (t.name == "JB") t.key = "CUSTOMER";
                 }));
         },
         Damage::None,
         {},
         "\"JOB.DBF\" in the archive is not a sound table: index tag JB has the key CUSTOMER, "
         "not ORDER. Nothing was restored."},
        {"JB descending",
         [](const Snapshot&) {
             return madeTable("JOB.DBF", [](datadict::TableDef&) {}, {}, {{"JB", {false, false}}});
         },
         Damage::None,
         {},
         "\"JOB.DBF\" in the archive is not a sound table: index tag JB is descending. Nothing "
         "was restored."},
        {"JB unique",
         [](const Snapshot&) {
             return madeTable("JOB.DBF", [](datadict::TableDef&) {}, {}, {{"JB", {true, true}}});
         },
         Damage::None,
         {},
         "\"JOB.DBF\" in the archive is not a sound table: index tag JB is UNIQUE. Nothing was "
         "restored."},
        {"a symbolic link",
         [](const Snapshot&) {
             return std::vector<Entry>{{"CONTROL.DBF", "/etc/passwd", Kind::Link}};
         },
         Damage::None,
         {},
         "The archive holds \"CONTROL.DBF\" as a link or folder, not as a file. Nothing was "
         "restored."},
        {"20,000 members",
         [](const Snapshot&) {
             std::vector<Entry> many;
             for (int i = 0; i < 20000; ++i) many.push_back({"t" + std::to_string(i) + ".dbf", ""});
             return many;
         },
         Damage::None,
         {},
         "The archive holds more than 1000 members, more than a data folder has. Nothing was "
         "restored."},
        {"cancelled at the question",
         [](const Snapshot& today) { return tableSet(today, "CONTROL"); }, Damage::None, false, ""},
        {"only JOB's files, cancelled",
         [](const Snapshot& today) { return tableSet(today, "JOB"); }, Damage::None, false, ""},
        {"cancelled at the file box", nullptr, Damage::None, {}, ""},
    };
}

// Archives a restore takes though the program reads some of their tables wrongly: the rows
// past a header's count, an index lacking a row (built anew), memos another generation of the
// memo file cannot give. Each comes back as it is, named in a warning.
TEST(BackupRestore, ATableTheProgramOpensIsRestoredAndWhatIsWrongIsNamed) {
    const struct {
        const char* label;
        Craft craft;
        std::string said;  // after the restore's own sentence
    } cases[] = {
        {"a row past the header's count",
         [](const Snapshot& today) {
             auto set = tableSet(today, "JOB");
             set[0].data = withBlankRow(set[0].data, false);
             return set;
         },
         "\r\n\r\nKept as they are, though damaged: JOB.DBF (it counts 0 records; the file "
         "holds 1 rows, 1 past the count).\r\n\r\nBuilt anew, as those of the backup did not "
         "hold every row's key: JOB.CDX (tag CREFER: record 1 is missing)."},
        {"a row its index lacks",
         [](const Snapshot& today) {
             auto set = tableSet(today, "JOB");
             set[0].data = withBlankRow(set[0].data, true);
             return set;
         },
         "\r\n\r\nBuilt anew, as those of the backup did not hold every row's key: JOB.CDX "
         "(tag CREFER: record 1 is missing)."},
        {"a memo file of another generation",
         [](const Snapshot& today) {
             // A later JOB.DBF, whose first row has a memo, beside today's empty memo file.
             const ScratchDir later;
             auto set = tableSet(today, "JOB");
             for (const Entry& e : set) writeFile(later.file(e.name), e.data);
             const ToolRun run = RunXbtool(
                 {"append", later.file("JOB.DBF"), "ORDER=1001", "FACTS=towed from the harbor"});
             EXPECT_EQ(run.status, 0) << run.err;
             set[0].data = readFile(later.file("JOB.DBF"));
             set[1].data = readFile(later.file("JOB.CDX"));
             return set;
         },
         "\r\n\r\nKept as they are, though damaged: JOB.DBF (the memo of record 1 does not "
         "read: Memo record is bad in JOB.FPT)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DataFolderFixture fx;
        ScratchDir out;
        const std::string archive = out.file("backup.zip");
        const std::vector<Entry> set = c.craft(snapshot(fx.dataFolder()));
        writeZipEntries(archive, set);
        auto module = fx.openModule();
        {
            ScriptedUserDialogs user;
            user.expectDialog("TfrmQorBackup", runTask(kRestore))
                .expectOpenFile(QString::fromStdString(archive))
                .expectQuestion(restoreQuestion(fx, archive), true)
                .expectMessage(MessageKind::Warning,
                               QString::fromStdString("The tables of Q:\\Voskard were restored "
                                                      "from " +
                                                      archive + "." + c.said));
            runDialog(*module);
        }
        expectTablesOpen(*module);
        module.reset();
        for (const Entry& e : set) {
            if (e.name == "JOB.CDX") continue;  // built anew
            EXPECT_EQ(readFile(fx.dataFolder() + e.name), e.data) << e.name;
        }
        EXPECT_EQ(backup::judgeTable(fx.dataFolder() + "JOB.DBF", "JOB.DBF").staleIndex, "");
    }
}

TEST(BackupRestore, AnArchiveThatIsRefusedOrACancelChangesNothing) {
    for (const RefusalCase& c : refusalCases()) {
        SCOPED_TRACE(c.label);
        DataFolderFixture fx;
        ScratchDir out;
        std::string archive;
        if (c.craft) {
            archive = out.file(c.damage == Damage::Cut ? "cut.zip" : "backup.zip");
            writeZipEntries(archive, c.craft(snapshot(fx.dataFolder())));
            std::string bytes = readFile(archive);
            if (c.damage == Damage::FlipByte) bytes[bytes.find("CORRUPT-ME")] = 'X';
            if (c.damage == Damage::Cut) bytes.resize(bytes.size() / 2);
            writeFile(archive, bytes);
        }
        auto module = fx.openModule();
        const Snapshot before = snapshot(fx.dataFolder());
        {
            ScriptedUserDialogs user;
            user.expectDialog("TfrmQorBackup", runTask(kRestore, !c.message.empty()))
                .expectOpenFile(QString::fromStdString(archive));
            if (c.answer) user.expectQuestion(restoreQuestion(fx, archive), *c.answer);
            if (!c.message.empty())
                user.expectMessage(MessageKind::Error, QString::fromStdString(c.message));
            runDialog(*module);
        }
        EXPECT_EQ(snapshot(fx.dataFolder()), before);
        expectTablesOpen(*module);
    }
}

// The table, index and memo files of a folder with their bytes; staging folders left aside.
Snapshot tableFiles(const std::string& folder) {
    Snapshot files;
    for (const std::string& name : backup::listTableFiles(folder))
        files[name] = readFile(folder + name);
    return files;
}

// Every table a restore refuses as one the program could not use, found in the folder at
// backup: the backup leaves it out and says why in the restore's words, and what it wrote
// restores into a new folder.
TEST(BackupRestore, ABackupNamesAndLeavesOutEveryTableTheRestoreWouldRefuse) {
    const std::string unsound = "\" in the archive is not a sound table: ";
    int judged = 0;
    for (const RefusalCase& c : refusalCases()) {
        const size_t cut = c.message.find(unsound);
        if (c.message.rfind('"', 0) != 0 || cut == std::string::npos) continue;
        SCOPED_TRACE(c.label);
        ++judged;
        const std::string table = c.message.substr(1, cut - 1);
        std::string why = c.message.substr(cut + unsound.size());
        why = why.substr(0, why.rfind(". Nothing was restored."));

        DataFolderFixture fx;
        const std::string folder = fx.dataFolder();
        for (const Entry& e : c.craft(snapshot(folder))) writeFile(folder + e.name, e.data);
        ScratchDir out;
        const std::string archive = out.file("judged.zip");
        std::vector<backup::RefusedFile> refused;
        {
            const std::vector<std::string> names =
                backup::listTableFiles(folder, nullptr, &refused);
            backup::ExclusiveFiles files(folder, names, refused, {});
            backup::writeBackupArchive(files, archive, {});
        }
        const std::string said = backup::refusedList(refused);
        EXPECT_NE(said.find(table + " (" + why + ")"), std::string::npos) << said;
        for (const Member& m : readZip(archive)) EXPECT_NE(m.name, table);

        DataFolderFixture fresh;
        const std::string into = fresh.dataFolder();
        try {
            backup::RestoreArchive members(archive, into);
            backup::ExclusiveFiles files(into, backup::listTableFiles(into));
            members.stage({});
            members.commit();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the backup does not restore: " << e.what();
        }
    }
    EXPECT_GE(judged, 10);
}

// A folder another program has been at: a column added to the customers' table, and an empty
// table under the billing lines' name in capitals beside the live one. The backup takes the
// file the program opens and names the other; restored into the folder it came from and into
// a new one, every live row comes back, the added column with its values too, and the program
// opens every table.
TEST(BackupRestore, AnAddedColumnAndAStraySpellingComeBackWholeFromABackup) {
    ScratchDir out;
    const std::string archive = out.file("touched.zip");
    Snapshot live;
    {
        DataFolderFixture fx;
        const std::string folder = fx.dataFolder();
        for (const Entry& e : madeTable("CUSTOMER.DBF", [](datadict::TableDef& def) {
                 def.columns.push_back({"H7NOTE", datadict::ColumnKind::Text, 20, 0});
             }))
            writeFile(folder + e.name, e.data);
        const auto append = [&folder](const std::string& table, std::vector<std::string> args) {
            args.insert(args.begin(), {"append", folder + table});
            const ToolRun run = RunXbtool(args);
            EXPECT_EQ(run.status, 0) << run.err;
        };
        append("CUSTOMER.DBF", {"CUSCODE=ACME", "CNAME=Acme Towing", "H7NOTE=gate code 4411"});
        append("CUSTOMER.DBF", {"CUSCODE=BAYTOW", "H7NOTE=call first"});
        for (const char* invoice : {"INVNO=7061", "INVNO=7062", "INVNO=7063"})
            append("detail.DBF", {"CUSCODE=ACME", invoice});
        live = tableFiles(folder);
        writeFile(folder + "DETAIL.DBF",
                  madeTable("detail.DBF", [](datadict::TableDef&) {})[0].data);
        auto module = fx.openModule();
        backUp(*module, archive,
               written(archive) +
                   "\r\n\r\nLeft out, as a restore would not take them: DETAIL.DBF (another "
                   "spelling of detail.DBF).");
        // Into the folder it came from, the stray still beside the live table.
        append("detail.DBF", {"CUSCODE=LATER", "INVNO=7064"});
        restoreWhole(fx, *module, archive);
        for (const auto& [name, bytes] : live) EXPECT_EQ(readFile(folder + name), bytes) << name;
    }
    DataFolderFixture fresh;
    const std::string folder = fresh.dataFolder();
    auto module = fresh.openModule();
    restoreWhole(fresh, *module, archive);
    expectTablesOpen(*module);
    for (const auto& [name, bytes] : live) EXPECT_EQ(readFile(folder + name), bytes) << name;
    TableWithIndexes detail(folder + "detail.DBF", true, false);
    EXPECT_EQ(detail.RecordCount(), 3);
    TableWithIndexes customers(folder + "CUSTOMER.DBF", true, false);
    ASSERT_EQ(customers.RecordCount(), 2);
    customers.GotoRecord(1);
    std::string note = customers.GetText("H7NOTE");
    note.erase(note.find_last_not_of(' ') + 1);
    EXPECT_EQ(note, "gate code 4411");
}

// Restores `archive` into `folder` as the dialog does, after its question; what it said.
backup::DoneReport restoreInto(const std::string& folder, const std::string& archive) {
    backup::RestoreArchive members(archive, folder);
    backup::ExclusiveFiles files(folder, backup::listTableFiles(folder));
    members.stage({});
    members.commit();
    return backup::restoreReport("Q:\\Voskard", archive, members.damaged(), members.rebuilt());
}

// A folder of an earlier version: customers without the four columns the program does without,
// and a ledger without NOTES, or with NOTES as a memo. The backup holds every table; restored
// into an empty folder they come back byte for byte, and the program opens that folder and
// reads its customer and ledger row.
TEST(BackupRestore, AnOlderFoldersCustomersAndLedgerComeBackWholeIntoAnEmptyFolder) {
    for (const bool notesAsMemo : {false, true}) {
        SCOPED_TRACE(notesAsMemo ? "NOTES a memo" : "without NOTES");
        ScratchDir out;
        const std::string archive = out.file("older.zip");
        Snapshot live;
        {
            DataFolderFixture fx;
            const std::string folder = fx.dataFolder();
            for (const Entry& e : madeTable("CUSTOMER.DBF", [](datadict::TableDef& def) {
                     std::erase_if(def.columns, [](const datadict::ColumnDef& c) {
                         return c.need == datadict::ColumnNeed::Optional;
                     });
                 }))
                writeFile(folder + e.name, e.data);
            for (const Entry& e : madeTable("STATMENT.DBF", [&](datadict::TableDef& def) {
                     std::erase_if(def.columns, [](const auto& c) { return c.name == "NOTES"; });
                     if (notesAsMemo)
                         def.columns.push_back({"NOTES", datadict::ColumnKind::Memo, 10, 0});
                 }))
                writeFile(folder + e.name, e.data);
            const auto append = [&folder](std::vector<std::string> args) {
                args[1] = folder + args[1];
                const ToolRun run = RunXbtool(args);
                EXPECT_EQ(run.status, 0) << run.err;
            };
            append({"append", "CUSTOMER.DBF", "CUSCODE=ACME", "CNAME=Acme Towing", "LONG=125"});
            append({"append", "JOB.DBF", "ORDER=1001", "CUSTOMER=ACME"});
            if (notesAsMemo)
                append({"append", "STATMENT.DBF", "INVNO=74", "CUSCODE=ACME", "AMOUNT=30",
                        "NOTES=paid by check"});
            else
                append({"append", "STATMENT.DBF", "INVNO=74", "CUSCODE=ACME", "AMOUNT=30"});
            live = tableFiles(folder);
            auto module = fx.openModule();
            backUp(*module, archive, written(archive));
        }
        Snapshot stored;
        for (const Member& m : readZip(archive)) stored[m.name] = m.data;
        EXPECT_EQ(stored, live);

        DataFolderFixture empty(/*makeDataFolder=*/false);
        fs::create_directories(empty.dataFolder());
        EXPECT_EQ(restoreInto(empty.dataFolder(), archive).text,
                  "The tables of Q:\\Voskard were restored from " + archive + ".");
        EXPECT_EQ(tableFiles(empty.dataFolder()), live);
        ScriptedUserDialogs user;  // the tables open without a word
        auto module = empty.openModule();
        expectTablesOpen(*module);
        user.expectMessage(MessageKind::Information,
                           "(ACKFEE) Issues with Record: 1\r\nCustomer ACME, column ACKFEE: the "
                           "table has no such column; 0 is used.");
        TCustomer customer;
        customer.LoadByRecNo(1);
        EXPECT_EQ(customer.CName, "Acme Towing");
        EXPECT_EQ(customer.Long, Currency::fromInt(125));
        EXPECT_EQ(customer.Dismantler, "Not Installed");
        TInvoice invoice;
        invoice.LoadByRecNo(1);
        EXPECT_EQ(invoice.InvNo, 74);
        EXPECT_EQ(invoice.Notes, notesAsMemo ? "paid by check" : "");
        TOrder order;
        order.LoadByOrderNo(1001);
        EXPECT_EQ(order.CustName, "Acme Towing");
        EXPECT_FALSE(order.CustUseNotice);
    }
}

// The last order's memo cut off its memo file, and one ledger row's customer code changed
// behind its index: the program opens and works with that folder, so the backup holds every
// table. It keeps the memo file as it is and names it, builds the ledger's index anew in the
// archive and names it, in a warning; the folder's own files stay as they were. Restored into
// an empty folder, the program opens it, with the ledger's index sound.
TEST(BackupRestore, ADamagedMemoAndAStaleIndexKeyAreBackedUpWithTheirTables) {
    ScratchDir out;
    const std::string archive = out.file("damaged.zip");
    Snapshot live;
    {
        DataFolderFixture fx;
        const std::string folder = fx.dataFolder();
        xbtool(fx, {"append", "ORDER=1001", "FACTS=towed from the harbor"});
        const auto memoEnd = fs::file_size(folder + "JOB.FPT");
        xbtool(fx, {"append", "ORDER=1002", "FACTS=towed from the airport"});
        fs::resize_file(folder + "JOB.FPT", memoEnd);
        const ToolRun run =
            RunXbtool({"append", folder + "STATMENT.DBF", "INVNO=74", "CUSCODE=ACME", "AMOUNT=30"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string ledger = readFile(folder + "STATMENT.DBF");
        ledger.replace(ledger.find("ACME"), 4, "BAYT");
        writeFile(folder + "STATMENT.DBF", ledger);
        live = tableFiles(folder);

        auto module = fx.openModule();
        ScriptedUserDialogs user;
        user.expectDialog("TfrmQorBackup", runTask(kBackup))
            .expectSaveFile(proposedFile(), QString::fromStdString(archive))
            .expectMessage(
                MessageKind::Warning,
                written(archive) +
                    "\r\n\r\nKept as they are, though damaged: JOB.DBF (the memo of record 2 "
                    "does not read: Memo record is bad in JOB.FPT).\r\n\r\nBuilt anew in the "
                    "backup, as they do not hold every row's key: STATMENT.CDX (tag CUSCODE: "
                    "record 1: stored key differs from its value). In the data folder each is "
                    "mended by \"xbtool reindex\" of its table while no workstation has the table "
                    "open.");
        runDialog(*module);
        EXPECT_EQ(tableFiles(folder), live);
        // The index built for the archive is gone with the backup.
        for (const auto& entry : fs::directory_iterator(out.path()))
            EXPECT_EQ(entry.path().string(), archive);
    }
    Snapshot stored;
    for (const Member& m : readZip(archive)) stored[m.name] = m.data;
    EXPECT_EQ(stored.size(), live.size());
    for (const auto& [name, bytes] : live) {
        if (name == "STATMENT.CDX")
            EXPECT_NE(stored[name], bytes);
        else
            EXPECT_EQ(stored[name], bytes) << name;
    }

    DataFolderFixture empty(/*makeDataFolder=*/false);
    const std::string folder = empty.dataFolder();
    fs::create_directories(folder);
    const backup::DoneReport said = restoreInto(folder, archive);
    EXPECT_TRUE(said.warning);
    EXPECT_NE(said.text.find("Kept as they are, though damaged: JOB.DBF (the memo of record 2"),
              std::string::npos)
        << said.text;
    EXPECT_EQ(said.text.find("Built anew"), std::string::npos) << said.text;
    EXPECT_EQ(tableFiles(folder), stored);
    EXPECT_EQ(backup::judgeTable(folder + "STATMENT.DBF", "STATMENT.DBF").staleIndex, "");
    ScriptedUserDialogs user;
    auto module = empty.openModule();
    expectTablesOpen(*module);
}

// A copy the office keeps as a hard link of the live orders table is one file under two
// names: backup and restore each hold it once, not refusing it as open on another workstation.
TEST(BackupRestore, AHardLinkedCopyOfATableIsBackedUpAndRestoredOver) {
    DataFolderFixture fx;
    const std::string folder = fx.dataFolder();
    ASSERT_EQ(::link((folder + "JOB.DBF").c_str(), (folder + "COPYJOB.DBF").c_str()), 0);
    const Snapshot before = tableFiles(folder);
    auto module = fx.openModule();
    ScratchDir out;
    const std::string archive = out.file("linked.zip");
    backUp(*module, archive, written(archive));
    Snapshot stored;
    for (const Member& m : readZip(archive)) stored[m.name] = m.data;
    EXPECT_EQ(stored, before);
    restoreWhole(fx, *module, archive);
    EXPECT_EQ(tableFiles(folder), before);
    expectTablesOpen(*module);
}

// Another program indexed the counters' table, which the program opens without an index and
// so never keeps that index up to date: the counters are backed up and restored all the same.
TEST(BackupRestore, AnIndexAnotherProgramMadeOnATableTheProgramOpensWithoutOneIsNotJudged) {
    ScratchDir out;
    const std::string archive = out.file("counters.zip");
    std::string counters;
    {
        DataFolderFixture fx;
        const ToolRun run =
            RunXbtool({"index", fx.dataFolder() + "CONTROL.DBF", "BYORDER", "ORDER"});
        ASSERT_EQ(run.status, 0) << run.err;
        auto module = fx.openModule();
        TXbDataSet& control = *module->Dataset("tbControl");
        control.First();
        control.Edit();
        control.FieldByName("ORDER").SetAsInteger(4243);
        control.Post();
        counters = readFile(fx.dataFolder() + "CONTROL.DBF");
        backUp(*module, archive, written(archive));
    }
    DataFolderFixture fresh;
    auto module = fresh.openModule();
    restoreWhole(fresh, *module, archive);
    expectTablesOpen(*module);
    EXPECT_EQ(readFile(fresh.dataFolder() + "CONTROL.DBF"), counters);
    EXPECT_EQ(storedColumn(fresh.dataFolder(), "CONTROL.DBF", 1, "ORDER"), "      4243");
}

namespace {

struct RestoreKillCase {
    std::string label;
    unsigned ops;
    int64_t at;  // 0: the last operation of that kind the restore makes
    xbfault::Action action;
    bool restored;            // the next start finds the archive's files, else today's
    bool atQuestion = false;  // killed once staged, while the user is asked
};

// The instants a restore is killed at: a few of its writes, and before each of its renames.
std::vector<RestoreKillCase> restoreKillCases() {
    std::vector<RestoreKillCase> cases = {
        {"as the record is written", xbfault::kWrite, 1, xbfault::Action::KillBefore, false},
        {"after the record is written", xbfault::kWrite, 1, xbfault::Action::KillAfter, false},
        {"while a member is staged", xbfault::kWrite, 3, xbfault::Action::KillBefore, false},
        {"while the question is asked", xbfault::kWrite, 1L << 40, xbfault::Action::KillBefore,
         false, true},
        {"after the last rename", xbfault::kRename, 0, xbfault::Action::KillAfter, true},
    };
    // Before each rename: one member of a table in place, its others not yet.
    const size_t renames = [] {
        DataFolderFixture probe;
        return tableFiles(probe.dataFolder()).size();
    }();
    for (size_t at = 1; at <= renames; ++at)
        cases.push_back({"at rename " + std::to_string(at), xbfault::kRename,
                         static_cast<int64_t>(at), xbfault::Action::KillBefore, true});
    return cases;
}

// About fifty kills, each a restore of its own: six shards run side by side.
constexpr int kRestoreKillShards = 6;
using BackupRestoreKill = ShardTest;

}  // namespace

// Killed at any instant (at each of its renames among them), a restore is finished or rolled
// back by the first open of a table of the folder, here an xbtool append: the append goes into
// the old set or the new one, never a mix, and is kept; nothing of the restore is left behind:
// no staged file, no staging folder, no record.
TEST_P(BackupRestoreKill, ARestoreKilledOnItsWayIsFinishedOrRolledBackAtTheNextStart) {
    for (const RestoreKillCase& c :
         ShardCases(restoreKillCases(), GetParam(), kRestoreKillShards)) {
        SCOPED_TRACE(c.label);
        DataFolderFixture fx;
        const std::string folder = fx.dataFolder();
        ScratchDir out;
        const std::string archive = out.file("older.zip");
        const Snapshot older = tableFiles(folder);
        std::vector<Entry> entries;
        for (const auto& [name, bytes] : older) entries.push_back({name, bytes});
        writeZipEntries(archive, entries);
        xbtool(fx, {"append", "ORDER=1001", "CUSTOMER=TODAYCO", "COLOR=RED"});
        const Snapshot today = tableFiles(folder);
        ASSERT_NE(today, older);
        ASSERT_GT(older.size(), 20u);
        std::set<std::string> names;
        for (const auto& [name, bytes] : snapshot(folder)) names.insert(name);

        const pid_t child = ::fork();
        if (child == 0) {
            xbfault::SetPlan(
                {c.ops, c.at == 0 ? static_cast<int64_t>(older.size()) : c.at, c.action});
            try {
                backup::RestoreArchive members(archive, folder);
                backup::ExclusiveFiles files(folder, backup::listTableFiles(folder));
                members.stage({});
                if (c.atQuestion) ::raise(SIGKILL);
                members.commit();
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // Another user of the engine comes first: its open finishes or undoes the restore, so
        // its order goes into one whole set of files and stays there.
        xbtool(fx, {"append", "ORDER=1002", "CUSTOMER=LATECO", "COLOR=RED"});
        EXPECT_EQ(xbtool(fx, {"check"}).status, 0);
        const std::string orders = xbtool(fx, {"walk", "CUSTJB"}).out;
        EXPECT_NE(orders.find("LATECO"), std::string::npos);
        EXPECT_EQ(orders.find("TODAYCO") == std::string::npos, c.restored);
        // The next start finds nothing left to settle; every other table is one set.
        auto module = fx.openModule();
        expectTablesOpen(*module);
        Snapshot now = tableFiles(folder), expected = c.restored ? older : today;
        for (const char* name : {"JOB.DBF", "JOB.CDX", "JOB.FPT"}) {
            now.erase(name);
            expected.erase(name);
        }
        EXPECT_EQ(now, expected);
        std::set<std::string> after;
        for (const auto& [name, bytes] : snapshot(folder)) after.insert(name);
        EXPECT_EQ(after, names);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, BackupRestoreKill, ::testing::Range(0, kRestoreKillShards),
                         ShardName);

TEST(BackupRestore, TheNextBackupRemovesWhatKilledBackupsLeft) {
    DataFolderFixture fx;
    const std::string folder = fx.dataFolder();
    ScratchDir out;
    const std::string archive = out.file("friday.zip");
    const std::vector<std::string> leftovers = {folder + "bk.zip.a1B2c3", folder + "x.QOR.Zz9yY8",
                                                out.file("friday.zip.Q1w2E3")};
    for (const std::string& name : leftovers) writeFile(name, "half an archive");
    // Files of the same look that no backup wrote stay.
    const std::vector<std::string> kept = {folder + "Reasons.txt", folder + "bk.zip.notes",
                                           out.file("other.zip.Q1w2E3")};
    for (const std::string& name : kept) writeFile(name, "keep");
    fs::create_directories(folder + ".restore-AbC123/deep");
    writeFile(folder + ".restore-AbC123/deep/JOB.DBF", "staged");

    auto module = fx.openModule();
    {
        ScriptedUserDialogs user;
        user.expectDialog("TfrmQorBackup", runTask(kBackup))
            .expectSaveFile(proposedFile(), QString::fromStdString(archive))
            .expectMessage(MessageKind::Information, written(archive));
        runDialog(*module);
    }
    EXPECT_TRUE(fs::exists(archive));
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_FALSE(fs::exists(folder + ".restore-AbC123"));
}

// Holds JOB.DBF open in another process until the object goes.
class OtherWorkstation {
  public:
    explicit OtherWorkstation(const std::string& table) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            char c = 'r';
            try {
                GSO_DiskFile file(table, /*shared=*/true, /*readWrite=*/true);
                file.OpenExisting();
                if (::write(ready[1], &c, 1) != 1) ::_exit(2);
                if (::read(release_[0], &c, 1) < 0) ::_exit(3);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char c = 0;
        opened_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~OtherWorkstation() {
        ::close(release_[1]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    bool opened() const { return opened_; }

  private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool opened_ = false;
};

TEST(BackupRestore, ATableOpenOnAnotherWorkstationStopsBackupAndRestore) {
    DataFolderFixture fx;
    // Before this process opens anything, so the other one inherits none of its files.
    OtherWorkstation other(fx.dataFolder() + "JOB.DBF");
    ASSERT_TRUE(other.opened());
    ScratchDir out;
    const std::string archive = out.file("restore.zip");
    writeZip(archive, {{"JOB.DBF", "new"}, {"JOB.CDX", "new"}, {"JOB.FPT", "new"}});
    auto module = fx.openModule();
    const Snapshot before = snapshot(fx.dataFolder());
    const QString inUse =
        "JOB.DBF is in use on another workstation.\r\nClose it there and try again.";
    {
        ScriptedUserDialogs user;
        user.expectDialog("TfrmQorBackup", runTask(kBackup, true))
            .expectSaveFile(proposedFile(), QString::fromStdString(out.file(kProposed)))
            .expectMessage(MessageKind::Error, inUse)
            .expectDialog("TfrmQorBackup", runTask(kRestore, true))
            .expectOpenFile(QString::fromStdString(archive))
            .expectMessage(MessageKind::Error, inUse);
        runDialog(*module);
        runDialog(*module);
    }
    EXPECT_FALSE(fs::exists(out.file(kProposed)));
    EXPECT_EQ(snapshot(fx.dataFolder()), before);
    expectTablesOpen(*module);
}

TEST(BackupRestore, ARefusedBackupCanBeTriedAgainInTheSameDialog) {
    DataFolderFixture fx;
    auto other = std::make_unique<OtherWorkstation>(fx.dataFolder() + "JOB.DBF");
    ASSERT_TRUE(other->opened());
    ScratchDir out;
    const QString archive = QString::fromStdString(out.file(kProposed));
    auto module = fx.openModule();
    ScriptedUserDialogs user;
    user.expectDialog("TfrmQorBackup",
                      [&](QDialog& dialog) {
                          auto* btOk = dialog.findChild<QPushButton*>("btOk");
                          btOk->click();
                          EXPECT_FALSE(btOk->isHidden());
                          other.reset();  // closed there
                          btOk->click();
                          EXPECT_TRUE(btOk->isHidden());
                          return int(QDialog::Accepted);
                      })
        .expectSaveFile(proposedFile(), archive)
        .expectMessage(MessageKind::Error,
                       "JOB.DBF is in use on another workstation.\r\nClose it there and try again.")
        .expectSaveFile(proposedFile(), archive)
        .expectMessage(MessageKind::Information, written(archive.toStdString()));
    runDialog(*module);
    EXPECT_TRUE(fs::exists(archive.toStdString()));
    expectTablesOpen(*module);
}

// A writer rewriting JOB's last order, killed half-way: its journal lies beside the table.
void killWriterHalfWay(const std::string& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            TableWithIndexes t(folder + "JOB.DBF", true, true);
            t.OpenProductionIndex();
            const int32_t last = t.RecordCount();
            t.GotoRecord(last);
            t.PutText("CUSTOMER", "HALFWAY");
            t.PutText("COLOR", "PURPLE");
            xbfault::SetPlan({xbfault::kWrite, 3, xbfault::Action::KillAfter});
            t.UpdateRecord(last);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_TRUE(xbJournalLeftBehind(folder + "JOB.DBF"));
}

TEST(BackupRestore, ADeadWritersHalfChangeReachesNeitherABackupNorARestoredTable) {
    DataFolderFixture fx;
    const std::string folder = fx.dataFolder();
    xbtool(fx, {"append", "ORDER=1001", "CUSTOMER=ACME", "COLOR=RED"});
    const Snapshot whole = tableFiles(folder);
    killWriterHalfWay(folder);
    ASSERT_NE(tableFiles(folder), whole);

    // The backup takes the half change back first and holds the table as it was.
    ScratchDir out;
    const std::string archive = out.file("after-kill.zip");
    {
        backup::ExclusiveFiles files(folder, backup::listTableFiles(folder));
        backup::writeBackupArchive(files, archive, {});
    }
    Snapshot archived;
    for (const Member& m : readZip(archive)) archived[m.name] = m.data;
    EXPECT_EQ(archived, whole);
    EXPECT_FALSE(fs::exists(folder + "JOB.jnl"));

    // Later rows, another writer killed, then the archive restored: its rows stay.
    xbtool(fx, {"append", "ORDER=1002", "CUSTOMER=BAYTOW", "COLOR=BLUE"});
    killWriterHalfWay(folder);
    {
        backup::RestoreArchive members(archive, folder);
        backup::ExclusiveFiles files(folder, backup::listTableFiles(folder));
        members.stage({});
        members.commit();
    }
    auto module = fx.openModule();
    expectTablesOpen(*module);
    module->CloseDatabases();
    EXPECT_EQ(tableFiles(folder), whole);
    EXPECT_EQ(xbtool(fx, {"check"}).status, 0);
}

// `archive`, made a backup of the folder's table files.
std::string backupOf(const std::string& folder, const std::string& archive) {
    backup::ExclusiveFiles files(folder, backup::listTableFiles(folder));
    backup::writeBackupArchive(files, archive, {});
    return archive;
}

}  // namespace

// A staged member put back as a link to a file outside the folder while the restore writes it:
// the restore stops, and neither the time nor the mode of the outside file is set through it.
TEST(BackupRestore, AStagedFileSwappedForALinkIsNeverChangedThroughIt) {
    DataFolderFixture fx;
    const std::string folder = fx.dataFolder();
    const Snapshot whole = tableFiles(folder);
    ScratchDir out;
    const std::string archive = backupOf(folder, out.file("set.zip"));
    const std::string victim = out.file("victim.txt");
    std::ofstream(victim) << "precious";
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
    const auto longAgo = fs::last_write_time(victim) - std::chrono::hours(24 * 365);
    fs::last_write_time(victim, longAgo);

    // The member being written is the one name the folder did not have when it was started.
    std::set<std::string> before;
    bool swapped = false;
    backup::ArchiveProgress progress;
    progress.itemStarted = [&](const std::string&) {
        before.clear();
        for (const auto& e : fs::directory_iterator(folder))
            before.insert(e.path().filename().string());
    };
    progress.itemPercent = [&](int percent) {
        if (swapped || percent == 0) return;
        for (const auto& e : fs::directory_iterator(folder))
            if (!before.count(e.path().filename().string())) {
                const fs::path staged = e.path();
                fs::remove(staged);
                fs::create_symlink(victim, staged);
                swapped = true;
                return;
            }
    };
    {
        backup::RestoreArchive members(archive, folder);
        backup::ExclusiveFiles files(folder, backup::listTableFiles(folder));
        EXPECT_THROW(members.stage(progress), BackupError);
    }
    ASSERT_TRUE(swapped);
    EXPECT_EQ(fs::last_write_time(victim), longAgo);
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(tableFiles(folder), whole);
}

// A file put in the folder under a staged name just before the restore makes it, here a
// second name of a file outside the folder: the restore makes only new files, so it stops
// and leaves that file as it was.
TEST(BackupRestore, AFilePlantedUnderAStagedNameIsNeverWrittenThrough) {
    DataFolderFixture fx;
    const std::string folder = fx.dataFolder();
    const Snapshot whole = tableFiles(folder);
    ScratchDir out;
    const std::string archive = backupOf(folder, out.file("set.zip"));
    const std::string victim = out.file("victim.txt");
    std::ofstream(victim) << "precious";

    const auto stemOf = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
    const auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    // Each table's new stem, learnt from the first of its members that is staged.
    std::map<std::string, std::string> stems;
    std::set<std::string> seen;
    for (const auto& e : fs::directory_iterator(folder)) seen.insert(e.path().filename().string());
    std::string last;
    bool planted = false;
    backup::ArchiveProgress progress;
    progress.itemStarted = [&](const std::string& member) {
        for (const auto& e : fs::directory_iterator(folder))
            if (seen.insert(e.path().filename().string()).second && !last.empty())
                stems.emplace(upper(stemOf(last)), stemOf(e.path().filename().string()));
        last = member;
        const auto stem = stems.find(upper(stemOf(member)));
        if (planted || stem == stems.end()) return;
        const std::string name = stem->second + member.substr(member.rfind('.'));
        fs::create_hard_link(victim, fs::path(folder) / name);
        seen.insert(name);
        planted = true;
    };
    {
        backup::RestoreArchive members(archive, folder);
        backup::ExclusiveFiles files(folder, backup::listTableFiles(folder));
        EXPECT_THROW(members.stage(progress), BackupError);
    }
    ASSERT_TRUE(planted);
    EXPECT_TRUE(readFile(victim) == "precious") << "the file outside the folder was written";
    EXPECT_EQ(tableFiles(folder), whole);
}

namespace {

// Backs `folder` up into `archive` as the dialog does; what it says when done.
backup::DoneReport backupOfFolder(const std::string& folder, const std::string& archive) {
    std::vector<std::string> notFiles;
    std::vector<backup::RefusedFile> refused;
    const std::vector<std::string> names = backup::listTableFiles(folder, &notFiles, &refused);
    backup::ExclusiveFiles files(folder, names, refused, {});
    backup::clearLeftovers(folder, archive);
    const std::vector<std::string> rebuilt = files.rebuildStaleIndexes(archive);
    backup::writeBackupArchive(files, archive, {});
    return backup::backupReport(archive, notFiles, refused, files.damaged(), rebuilt);
}

struct OfficeFolderCase {
    const char* label;
    std::function<void(const std::string& folder)> change;
    bool warning;
    bool afterRows;  // the change damages the rows' files, made after the rows are added
    std::vector<std::string> said;  // texts the closing box holds
    std::string leftOut;            // the table the backup lacks, or empty
    bool ackFeeMissing = false;
    bool orderMemoBad = false;  // the order's memo does not read, here as in the office
};

void replaceTable(const std::string& folder, const std::string& name,
                  const std::function<void(datadict::TableDef&)>& change) {
    for (const Entry& e : madeTable(name, change)) writeFile(folder + e.name, e.data);
}

std::function<void(datadict::TableDef&)> without(std::set<std::string> names) {
    return [names](datadict::TableDef& def) {
        std::erase_if(def.columns,
                      [&](const datadict::ColumnDef& c) { return names.count(c.name); });
    };
}

// JOB.DBF's header made to count `by` rows more (or fewer) than the file holds.
std::function<void(const std::string&)> rowCountOff(int by) {
    return [by](const std::string& f) {
        std::string dbf = readFile(f + "JOB.DBF");
        auto* count = reinterpret_cast<uint8_t*>(dbf.data()) + 4;
        xbbytes::putLE32(count, xbbytes::getLE32(count) + by);
        writeFile(f + "JOB.DBF", dbf);
    };
}

void patchByte(const std::string& path, size_t at, uint8_t value) {
    std::string bytes = readFile(path);
    bytes[at] = static_cast<char>(value);
    writeFile(path, bytes);
}

// The folders of the next test, one for each kind an office may hold.
std::vector<OfficeFolderCase> officeFolderCases() {
    return {
        {"no ACKFEE",
         [](const std::string& f) { replaceTable(f, "CUSTOMER.DBF", without({"ACKFEE"})); },
         false,
         false,
         {},
         "",
         true},
        {"no DISMANTLER",
         [](const std::string& f) { replaceTable(f, "CUSTOMER.DBF", without({"DISMANTLER"})); },
         false,
         false,
         {},
         ""},
        {"no USENEWBS, USENOTICE",
         [](const std::string& f) {
             replaceTable(f, "CUSTOMER.DBF", without({"USENEWBS", "USENOTICE"}));
         },
         false,
         false,
         {},
         ""},
        {"an added column and a wider name",
         [](const std::string& f) {
             replaceTable(f, "CUSTOMER.DBF", [](datadict::TableDef& def) {
                 def.columns.push_back({"EXTRA", datadict::ColumnKind::Text, 7, 0});
                 setColumn(def, "CNAME", [](datadict::ColumnDef& c) { c.width += 10; });
             });
         },
         false,
         false,
         {},
         ""},
        {"no NOTES",
         [](const std::string& f) { replaceTable(f, "STATMENT.DBF", without({"NOTES"})); },
         false,
         false,
         {},
         ""},
        {"no BLOCKSTR",
         [](const std::string& f) { replaceTable(f, "CUSTOMER.DBF", without({"BLOCKSTR"})); },
         true,
         false,
         {"This backup lacks CUSTOMER.DBF (it has no field BLOCKSTR)"},
         "CUSTOMER.DBF"},
        {"a header counting a row more",
         rowCountOff(1),
         true,
         true,
         {"Kept as they are, though damaged: JOB.DBF ("},
         ""},
        {"a header counting a row less",
         rowCountOff(-1),
         true,
         true,
         {"Kept as they are, though damaged: JOB.DBF ("},
         ""},
        {"a memo file cut inside its header",
         [](const std::string& f) { fs::resize_file(f + "JOB.FPT", 100); },
         true,
         true,
         {"JOB.DBF ("},
         "",
         false,
         true},
        {"a memo file of another block size",
         [](const std::string& f) { patchByte(f + "JOB.FPT", 7, 32); },
         true,
         true,
         {"JOB.DBF ("},
         "",
         false,
         true},
        {"NOTES a number",
         [](const std::string& f) {
             replaceTable(f, "STATMENT.DBF", [](datadict::TableDef& def) {
                 setColumn(def, "NOTES", [](datadict::ColumnDef& c) {
                     c.kind = datadict::ColumnKind::Int;
                     c.width = 10;
                 });
             });
         },
         true,
         false,
         {"This backup lacks STATMENT.DBF (field NOTES is of type N, not C)"},
         "STATMENT.DBF"},
        {"an orders table no program opens",
         [](const std::string& f) { writeFile(f + "JOB.DBF", "not a table"); },
         true,
         true,
         {"This backup lacks JOB.DBF ("},
         "JOB.DBF"},
    };
}

// A dozen folders, each backed up and restored: three shards run side by side.
constexpr int kOfficeFolderShards = 3;
using BackupRestoreOfficeFolder = ShardTest;

}  // namespace

// Folders an office of an earlier version, or one another program has been at, keeps: each is
// backed up, the box says what it must, and restored into an empty folder the program opens it
// and reads its customer, its order with the customer, and its ledger row.
TEST_P(BackupRestoreOfficeFolder,
       EveryFolderTheProgramWorksWithBacksUpAndRestoresIntoAnEmptyFolder) {
    for (const OfficeFolderCase& c :
         ShardCases(officeFolderCases(), GetParam(), kOfficeFolderShards)) {
        SCOPED_TRACE(c.label);
        ScratchDir out;
        const std::string archive = out.file("office.zip");
        Snapshot live;
        {
            DataFolderFixture fx;
            const std::string folder = fx.dataFolder();
            if (!c.afterRows) c.change(folder);
            for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
                     {"append", "CUSTOMER.DBF", "CUSCODE=ACME", "CNAME=Acme Towing"},
                     {"append", "JOB.DBF", "ORDER=1001", "CUSTOMER=ACME", "FACTS=towed"},
                     {"append", "STATMENT.DBF", "INVNO=74", "CUSCODE=ACME", "AMOUNT=30"}}) {
                args[1] = folder + args[1];
                const ToolRun run = RunXbtool(args);
                ASSERT_EQ(run.status, 0) << run.err;
            }
            if (c.afterRows) c.change(folder);
            live = tableFiles(folder);
            const Snapshot before = snapshot(folder);
            const backup::DoneReport said = backupOfFolder(folder, archive);
            EXPECT_EQ(said.warning, c.warning) << said.text;
            EXPECT_EQ(said.text.rfind(written(archive).toStdString(), 0), 0u) << said.text;
            for (const std::string& text : c.said)
                EXPECT_NE(said.text.find(text), std::string::npos) << said.text;
            EXPECT_EQ(snapshot(folder), before);
        }
        Snapshot stored;
        for (const Member& m : readZip(archive)) stored[m.name] = m.data;
        for (const auto& [name, bytes] : live) {
            if (!c.leftOut.empty() && backup::stemOf(name) == backup::stemOf(c.leftOut))
                EXPECT_EQ(stored.count(name), 0u) << name;
            else
                EXPECT_EQ(stored[name], bytes) << name;
        }
        if (!c.leftOut.empty()) continue;
        DataFolderFixture empty(/*makeDataFolder=*/false);
        fs::create_directories(empty.dataFolder());
        try {
            restoreInto(empty.dataFolder(), archive);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not restored: " << e.what();
            continue;
        }
        EXPECT_EQ(tableFiles(empty.dataFolder()), live);
        ScriptedUserDialogs user;
        auto module = empty.openModule();
        expectTablesOpen(*module);
        if (c.ackFeeMissing)
            user.expectMessage(
                MessageKind::Information,
                "(ACKFEE) Issues with Record: 1\r\nCustomer ACME, column ACKFEE: the "
                "table has no such column; 0 is used.");
        TCustomer customer;
        customer.LoadByRecNo(1);
        EXPECT_EQ(customer.CName, "Acme Towing");
        if (!c.orderMemoBad) {
            TOrder order;
            order.LoadByOrderNo(1001);
            EXPECT_EQ(order.CustName, "Acme Towing");
        }
        TInvoice invoice;
        invoice.LoadByRecNo(1);
        EXPECT_EQ(invoice.InvNo, 74);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, BackupRestoreOfficeFolder,
                         ::testing::Range(0, kOfficeFolderShards), ShardName);

}  // namespace backup_restore_test
