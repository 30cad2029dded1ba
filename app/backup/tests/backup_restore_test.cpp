#include "app/backup/backup_restore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "data/data_module.h"
#include "data/dataset_settings.h"
#include "engine/xb_disk.h"
#include "platform/tests/support/scratch_dir.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/run_tool.h"

// The backup dialog end to end: real archives read and written with libzip, the data module's
// tables closed and opened around the work, the user played by the scripted dialogs.

namespace {

namespace fs = std::filesystem;
using ui::MessageKind;
using ui::ScriptedUserDialogs;

const QDate kToday(2026, 3, 5);
constexpr const char* kProposed = "20260305.zip";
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
// afterwards only Close is left.
ScriptedUserDialogs::DialogAnswer runTask(int task) {
    return [task](QDialog& dialog) {
        auto* cbTask = dialog.findChild<QComboBox*>("cbTask");
        auto* btOk = dialog.findChild<QPushButton*>("btOk");
        auto* btClose = dialog.findChild<QPushButton*>("btClose");
        EXPECT_EQ(cbTask->currentText(), "Backup");
        EXPECT_TRUE(btClose->isHidden());
        cbTask->setCurrentIndex(task);
        btOk->click();
        EXPECT_TRUE(btOk->isHidden());
        EXPECT_FALSE(btClose->isHidden());
        return int(QDialog::Accepted);
    };
}

void runDialog(TMyDataModule& module) {
    runBackupRestore(nullptr, module, [] { return kToday; });
}

QString restoreQuestion(const std::string& archive) {
    return QString::fromStdString(
        "The tables, indexes and memo files in Q:\\Voskard will be "
        "replaced with those in " +
        archive + ".\r\nContinue?");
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
        .expectSaveFile(kProposed, QString::fromStdString(archive));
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
            .expectSaveFile(kProposed, QString::fromStdString(archive));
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

    {
        ScriptedUserDialogs user;
        user.expectDialog("TfrmQorBackup", runTask(kRestore))
            .expectOpenFile(QString::fromStdString(archive))
            .expectQuestion(restoreQuestion(archive), true);
        runDialog(*module);
    }
    EXPECT_EQ(snapshot(fx.dataFolder()), before);
    EXPECT_EQ(xbtool(fx, {"check"}).status, 0);
    EXPECT_EQ(xbtool(fx, {"walk", "CUSTJB"}).out.find("ZED"), std::string::npos);
    expectTablesOpen(*module);
    module->tbOrders.First();
    EXPECT_EQ(module->tbOrders.FieldByName("COLOR").AsString(), "RED");
}

enum class Damage { None, FlipByte, Cut };

TEST(BackupRestore, AnArchiveThatIsRefusedOrACancelChangesNothing) {
    const std::string changed(4000, 'n');
    const struct Case {
        const char* label;
        std::vector<Member> members;
        Damage damage;
        std::optional<bool> answer;  // to the question, when it is asked
        const char* message;         // the error shown, if any
    } cases[] = {
        {"parent folder",
         {{"JOB.DBF", changed}, {"../x.dbf", "x"}},
         Damage::None,
         {},
         "The archive holds \"../x.dbf\", which is not a table, index or memo file. Nothing was "
         "restored."},
        {"root",
         {{"/etc/x.dbf", "x"}},
         Damage::None,
         {},
         "The archive holds \"/etc/x.dbf\", which is not a table, index or memo file. Nothing "
         "was restored."},
        {"drive",
         {{"JOB.DBF", changed}, {"C:\\x.dbf", "x"}},
         Damage::None,
         {},
         "The archive holds \"C:\\x.dbf\", which is not a table, index or memo file. Nothing "
         "was restored."},
        {"subfolder",
         {{"a/b.dbf", "x"}, {"JOB.DBF", changed}},
         Damage::None,
         {},
         "The archive holds \"a/b.dbf\", which is not a table, index or memo file. Nothing was "
         "restored."},
        {"other file",
         {{"JOB.DBF", changed}, {"notes.txt", "x"}},
         Damage::None,
         {},
         "The archive holds \"notes.txt\", which is not a table, index or memo file. Nothing "
         "was restored."},
        {"twice",
         {{"JOB.DBF", changed}, {"job.dbf", changed}},
         Damage::None,
         {},
         "The archive holds \"job.dbf\" more than once. Nothing was restored."},
        {"corrupt member",
         {{"CUSTOMER.DBF", changed}, {"JOB.DBF", changed + "CORRUPT-ME"}},
         Damage::FlipByte,
         true,
         "\"JOB.DBF\" in the archive is damaged. Nothing was restored."},
        {"truncated",
         {{"JOB.DBF", changed}, {"CUSTOMER.DBF", changed}},
         Damage::Cut,
         {},
         "cut.zip is not a backup archive, or it is damaged."},
        {"cancelled at the question", {{"JOB.DBF", changed}}, Damage::None, false, nullptr},
        {"cancelled at the file box", {}, Damage::None, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DataFolderFixture fx;
        ScratchDir out;
        std::string archive;
        if (!c.members.empty()) {
            archive = out.file(c.damage == Damage::Cut ? "cut.zip" : "backup.zip");
            writeZip(archive, c.members);
            std::string bytes = readFile(archive);
            if (c.damage == Damage::FlipByte) bytes[bytes.find("CORRUPT-ME")] = 'X';
            if (c.damage == Damage::Cut) bytes.resize(bytes.size() / 2);
            writeFile(archive, bytes);
        }
        auto module = fx.openModule();
        const Snapshot before = snapshot(fx.dataFolder());
        {
            ScriptedUserDialogs user;
            user.expectDialog("TfrmQorBackup", runTask(kRestore))
                .expectOpenFile(QString::fromStdString(archive));
            if (c.answer) user.expectQuestion(restoreQuestion(archive), *c.answer);
            if (c.message) user.expectMessage(MessageKind::Error, c.message);
            runDialog(*module);
        }
        EXPECT_EQ(snapshot(fx.dataFolder()), before);
        expectTablesOpen(*module);
    }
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
    writeZip(archive, {{"JOB.DBF", "new"}, {"JOB.CDX", "new"}});
    auto module = fx.openModule();
    const Snapshot before = snapshot(fx.dataFolder());
    const QString inUse =
        "JOB.DBF is in use on another workstation.\r\nClose it there and try again.";
    {
        ScriptedUserDialogs user;
        user.expectDialog("TfrmQorBackup", runTask(kBackup))
            .expectSaveFile(kProposed, QString::fromStdString(out.file(kProposed)))
            .expectMessage(MessageKind::Error, inUse)
            .expectDialog("TfrmQorBackup", runTask(kRestore))
            .expectOpenFile(QString::fromStdString(archive))
            .expectQuestion(restoreQuestion(archive), true)
            .expectMessage(MessageKind::Error, inUse);
        runDialog(*module);
        runDialog(*module);
    }
    EXPECT_FALSE(fs::exists(out.file(kProposed)));
    EXPECT_EQ(snapshot(fx.dataFolder()), before);
    expectTablesOpen(*module);
}

}  // namespace
