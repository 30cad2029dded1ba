#include "app/backup/frm_qor_backup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "app/backup/archive_progress.h"
#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "app/backup/backup_report.h"
#include "app/backup/backup_writer.h"
#include "app/backup/exclusive_files.h"
#include "app/backup/leftovers.h"
#include "app/backup/restore_archive.h"
#include "app/backup/restore_question.h"
#include "app/backup/table_files.h"
#include "data/data_module.h"
#include "platform/core/text_fill.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/long_run.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr const char* kSaveTitle = "Telvora Backup";
constexpr const char* kDefaultSuffix = "qor";
constexpr int kPaintEveryMs = 50;

QProgressBar* makeMeter(const char* name, QWidget* parent) {
    auto* meter = new QProgressBar(parent);
    meter->setObjectName(name);
    meter->setRange(0, 100);
    meter->setTextVisible(false);
    meter->setStyleSheet(
        "QProgressBar { background: palette(button); }"
        "QProgressBar::chunk { background: navy; }");
    meter->hide();
    return meter;
}

QLabel* makeWorkingLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel("Working......", parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

// Runs `action` when the scope ends, however it ends.
template <typename F>
struct OnExit {
    F action;
    ~OnExit() { action(); }
};
template <typename F>
OnExit(F) -> OnExit<F>;

}  // namespace

TfrmQorBackup::TfrmQorBackup(TMyDataModule& dataModule, std::function<QDate()> today,
                             QWidget* parent)
    : QDialog(parent), dataModule_(dataModule), today_(std::move(today)) {
    setObjectName("TfrmQorBackup");
    setWindowTitle("Backup/Restore");

    // They show the data folder the settings file names; a task always works there, so they
    // take no typing (another folder is chosen by a settings file of its own).
    edDrive = new QLineEdit(this);
    edDrive->setObjectName("edDrive");
    edDrive->setReadOnly(true);
    edPath = new QLineEdit(this);
    edPath->setObjectName("edPath");
    edPath->setReadOnly(true);
    cbTask = new QComboBox(this);
    cbTask->setObjectName("cbTask");
    cbTask->addItems({"Backup", "Restore"});
    btOk = new QPushButton("OK", this);
    btOk->setObjectName("btOk");
    btOk->setDefault(true);
    btCancel = new QPushButton("Cancel", this);
    btCancel->setObjectName("btCancel");
    btClose = new QPushButton("Close", this);
    btClose->setObjectName("btClose");
    btClose->hide();
    lbWorking = makeWorkingLabel("lbWorking", this);
    rzlFileName = makeWorkingLabel("rzlFileName", this);
    AbFileMeter = makeMeter("AbFileMeter", this);
    AbArchiveMeter = makeMeter("AbArchiveMeter", this);

    auto* form = new QFormLayout;
    form->addRow("Drive:", edDrive);
    form->addRow("Path:", edPath);
    form->addRow("Task:", cbTask);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lbWorking);
    layout->addWidget(rzlFileName);
    layout->addWidget(AbFileMeter);
    layout->addWidget(AbArchiveMeter);
    layout->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, &TfrmQorBackup::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btClose, &QPushButton::clicked, this, &TfrmQorBackup::btCloseClick);
}

void TfrmQorBackup::FormActivate() {
    cbTask->setCurrentIndex(0);
    GetPath();
    edDrive->setText(QString::fromStdString(drive_));
    edPath->setText(QString::fromStdString(path_));
}

void TfrmQorBackup::GetPath() {
    drive_ = dataModule_.DataDrive;
    path_ = dataModule_.DataPath;
}

void TfrmQorBackup::btCloseClick() { close(); }

void TfrmQorBackup::ZipArchiveItemProgress(const QString& name) { rzlFileName->setText(name); }

void TfrmQorBackup::reject() {
    if (!working_) QDialog::reject();
}

void TfrmQorBackup::closeEvent(QCloseEvent* event) {
    if (working_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmQorBackup::btOkClick() {
    if (working_) return;
    working_ = true;
    btOk->hide();
    btCancel->hide();
    // The folder read at activation, not what may have been typed into the boxes since.
    const std::string folder = paths::mapWindowsPath(drive_ + ":" + path_ + "\\");
    // What the run did, said once the tables are open again.
    const std::optional<backup::DoneReport> done = runTask(folder);
    // A data folder moved away meanwhile was said instead, and the program stops: what the run
    // did was not done in the folder the settings now name.
    if (dataModule_.FolderMoved()) {
        QDialog::reject();
        return;
    }
    if (!done) {
        // A refused task may be tried again (another file, once the other workstation closed).
        btOk->show();
        return;
    }
    if (done->text.empty()) return;
    const QString text = QString::fromStdString(done->text);
    if (done->warning)
        ui::warning(text);
    else
        ui::information(text);
}

std::optional<backup::DoneReport> TfrmQorBackup::runTask(const std::string& folder) {
    if (dataModule_.RefuseMovedFolder()) return std::nullopt;
    dataModule_.CloseDatabases();
    OnExit reopen{[this] {
        showWork(false);
        btClose->show();
        dataModule_.OpenDatabases();
        working_ = false;
    }};

    backup::ArchiveProgress progress;
    progress.itemStarted = [this](const std::string& name) {
        ZipArchiveItemProgress(QString::fromStdString(name));
        keepPainted();
    };
    progress.itemPercent = [this](int percent) {
        AbFileMeter->setValue(percent);
        keepPainted();
    };
    progress.archivePercent = [this](int percent) {
        AbArchiveMeter->setValue(percent);
        keepPainted();
    };
    try {
        const ui::LongRun longRun;
        if (cbTask->currentIndex() == 0) return runBackup(folder, progress);
        return runRestore(folder, progress);
    } catch (const std::exception& e) {
        // The tables are closed: the message comes before they open again.
        showWork(false);
        ui::error(QString::fromStdString(e.what()));
    }
    return std::nullopt;
}

backup::DoneReport TfrmQorBackup::runBackup(const std::string& folder,
                                            const backup::ArchiveProgress& progress) {
    // In the data folder, where Restore looks first; never the program's working folder.
    const QString proposed = QString::fromStdString(folder + backup::proposedBackupName(today_()));
    const QString archive = ui::userDialogs().saveFileName(kSaveTitle, proposed,
                                                           backup::kArchiveFilter, kDefaultSuffix);
    if (archive.isEmpty()) return {};
    showWork(true);
    std::vector<std::string> notFiles;
    std::vector<backup::RefusedFile> refused;
    const std::vector<std::string> names = backup::listTableFiles(folder, &notFiles, &refused);
    if (names.empty())
        throw BackupError(FillPlaceholders(backup::msg::kNothingToBackUp, {drive_ + ":" + path_}));
    // Every table is judged as a restore would judge it, and held as it was judged.
    backup::ExclusiveFiles files(folder, names, refused, progress);
    if (files.size() == 0)
        throw BackupError(FillPlaceholders(backup::msg::kNoneRestorable,
                                           {drive_ + ":" + path_, backup::refusedList(refused)}));
    backup::clearLeftovers(folder, archive.toStdString());
    // After the leftovers are cleared: the index files built anew lie beside the archive.
    const std::vector<std::string> rebuilt = files.rebuildStaleIndexes(archive.toStdString());
    backup::writeBackupArchive(files, archive.toStdString(), progress);
    return backup::backupReport(archive.toStdString(), notFiles, refused, files.damaged(), rebuilt);
}

backup::DoneReport TfrmQorBackup::runRestore(const std::string& folder,
                                             const backup::ArchiveProgress& progress) {
    const QString archive =
        ui::userDialogs().openFileName({}, QString::fromStdString(folder), backup::kArchiveFilter);
    if (archive.isEmpty()) return {};
    backup::RestoreArchive members(archive.toStdString(), folder);
    // The whole archive is staged and checked before the question: only one that would
    // restore is offered to it.
    showWork(true);
    const std::vector<std::string> tables = backup::listTableFiles(folder);
    backup::ExclusiveFiles files(folder, tables);
    backup::clearLeftovers(folder);
    members.stage(progress);
    showWork(false);
    const std::string question = backup::RestoreQuestion(
        drive_ + ":" + path_, archive.toStdString(), members.members(), tables);
    if (!ui::askYesNo(QString::fromStdString(question))) return {};
    showWork(true);
    members.commit();
    return backup::restoreReport(drive_ + ":" + path_, archive.toStdString(), members.damaged(),
                                 members.rebuilt());
}

void TfrmQorBackup::showWork(bool on) {
    if (on == busyCursor_) return;
    busyCursor_ = on;
    if (on) {
        AbFileMeter->setValue(0);
        AbArchiveMeter->setValue(0);
        rzlFileName->clear();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    lbWorking->setVisible(on);
    rzlFileName->setVisible(on);
    AbFileMeter->setVisible(on);
    AbArchiveMeter->setVisible(on);
    keepPainted(true);
}

void TfrmQorBackup::keepPainted(bool now) {
    if (!now && sincePaint_.isValid() && sincePaint_.elapsed() < kPaintEveryMs) return;
    sincePaint_.start();
    ui::LongRun::keepResponsive();
}
