#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "dmv/merge_tables.h"
#include "dmv/vendor_exchange.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RunDisplay;
class TMyDataModule;

// The controls both answer merge dialogs show.
class MergeDialogBase : public QDialog {
    Q_OBJECT
  public:
    MergeDialogBase(QWidget* parent, const QString& objectName, const QString& label1,
                    const QString& version);

    QLabel* Label1;
    QLineEdit* MergeDate;
    QCheckBox* cbOSDMV;
    QCheckBox* cbMerge;
    QCheckBox* cbKSRs;
    QLabel* RzLabel1;
    QLabel* Label2;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Where the merge's progress over the answers shows (the status bar); none by default.
    void setDisplay(RunDisplay* display) { display_ = display; }

    // Esc and the window's close box: while the merge runs they are its Cancel (the window
    // stays until the merge has stopped); before, they close the dialog.
    void reject() override;

  protected:
    // Runs the merge with the options hidden and the progress labels shown; Cancel then stops
    // it between answers, and no other click or key reaches the program meanwhile.
    void runMerge(const std::function<void(const MergeProgress&)>& merge);

  private:
    void cancelClicked();
    MergeProgress progress();
    // Sets a label and paints it; only Cancel takes input meanwhile.
    static void showText(QLabel* label, const std::string& text);

    RunDisplay* display_ = nullptr;
    bool running_ = false;
    bool stopRequested_ = false;
};

// "Merge Incomming Data" for the SRS answer files: the file chosen among "*." + the company
// code in the data folder, its three options, and the merge on OK.
class TfrmMerge : public MergeDialogBase {
    Q_OBJECT
  public:
    TfrmMerge(QWidget* parent, TMyDataModule& dm, std::string cst,
              dmvx::Clock clock = dmvx::systemClock());

    // The file choice; false when the user cancelled it (the dialog is then not shown).
    bool FormCreate();

  public slots:
    void btnOkClick();

  private:
    TMyDataModule& dm_;
    std::string cst_;
    dmvx::Clock clock_;
};

// "Merge Incomming Data" for the RR response file of the vendor folder.
class TfrmMergeRR : public MergeDialogBase {
    Q_OBJECT
  public:
    TfrmMergeRR(QWidget* parent, TMyDataModule& dm, dmvx::VendorSettings vendor,
                dmvx::Clock clock = dmvx::systemClock());

  public slots:
    void btnOkClick();

  private:
    TMyDataModule& dm_;
    dmvx::VendorSettings vendor_;
    dmvx::Clock clock_;
};
