#pragma once

#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TMyDataModule;

namespace backup {
struct ArchiveProgress;
struct DoneReport;
}  // namespace backup

// The backup dialog: backs the data folder's tables, indexes and memo files up into one zip
// archive, or restores them from one. One task per dialog: after it only Close is left, unless
// it was refused, when OK may run it again. The data module's tables are closed for the task
// and opened again on every way out.
class TfrmQorBackup : public QDialog {
    Q_OBJECT
  public:
    // `today` gives the date the proposed backup name is made from.
    TfrmQorBackup(TMyDataModule& dataModule, std::function<QDate()> today,
                  QWidget* parent = nullptr);

    // Selects "Backup" and shows the data folder.
    void FormActivate();
    // The data folder's drive and path, as the data module read them from the settings file.
    void GetPath();

    QLineEdit* edDrive;
    QLineEdit* edPath;
    QComboBox* cbTask;
    QPushButton* btOk;
    // Leaves before a task has run; Close takes its place after one.
    QPushButton* btCancel;
    QPushButton* btClose;
    QLabel* lbWorking;
    QLabel* rzlFileName;
    QProgressBar* AbFileMeter;
    QProgressBar* AbArchiveMeter;

  public slots:
    void btOkClick();
    void btCloseClick();
    // The member being archived or extracted.
    void ZipArchiveItemProgress(const QString& name);

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The task chosen, with the tables closed meanwhile; what it did, empty when the user
    // stopped it, nothing when it failed (the failure shown).
    std::optional<backup::DoneReport> runTask(const std::string& folder);
    // Each returns what it did; empty when the user stopped it.
    backup::DoneReport runBackup(const std::string& folder,
                                 const backup::ArchiveProgress& progress);
    backup::DoneReport runRestore(const std::string& folder,
                                  const backup::ArchiveProgress& progress);
    void showWork(bool on);
    // Lets the window repaint without taking user input, a few times a second at most
    // unless `now`.
    void keepPainted(bool now = false);

    TMyDataModule& dataModule_;
    std::function<QDate()> today_;
    std::string drive_;
    std::string path_;
    bool working_ = false;
    bool busyCursor_ = false;  // the meters and the hourglass are shown
    QElapsedTimer sincePaint_;
};
