/*
 * Builds the merge dialog shared by two variants: TfrmMerge merges an SRS answer file the user
 * picks, and TfrmMergeRR merges the RR response file of the vendor folder. Each variant's OK
 * handler copies the path and check boxes into an options struct and passes runMerge a closure
 * that runs the merge. runMerge hides the options, marks the dialog as running and calls the
 * closure with a MergeProgress whose callbacks write to the labels and the optional display. While
 * the merge runs, reject only raises a flag that stopRequested reports back to the merge. The
 * dialog closes with accept once the closure returns.
 */
#include "dmv/frm_merge.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "data/data_module.h"
#include "dmv/answer_file.h"
#include "dmv/request_run.h"
#include "dmv/rr_merge.h"
#include "dmv/srs_merge.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/long_run.h"
#include "platform/ui/named.h"
#include "platform/ui/user_dialogs.h"
#include "xb_scope.h"

using ui::named;

MergeDialogBase::MergeDialogBase(QWidget* parent, const QString& objectName, const QString& label1,
                                 const QString& version)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle("Merge Incomming Data");
    Label1 = named(new QLabel(label1, this), "Label1");
    MergeDate = named(new QLineEdit(this), "MergeDate");
    cbOSDMV = named(new QCheckBox("Notify OS DMVs", this), "cbOSDMV");
    cbMerge = named(new QCheckBox("Merge DMV Data", this), "cbMerge");
    cbKSRs = named(new QCheckBox("Replace KSR Records", this), "cbKSRs");
    RzLabel1 = named(new QLabel(version, this), "RzLabel1");
    Label2 = named(new QLabel(this), "Label2");
    // Stays hidden until runMerge shows it as the label the merge writes its progress to.
    Label2->hide();
    btnOk = named(new QPushButton("OK", this), "btnOk");
    btnCancel = named(new QPushButton("Cancel", this), "btnCancel");
    btnOk->setDefault(true);

    // Passing `this` makes the grid the dialog's layout. The label and path span both columns, the
    // version label sits beside the last option, and the buttons share the bottom row.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(MergeDate, 1, 0, 1, 2);
    grid->addWidget(cbOSDMV, 2, 0);
    grid->addWidget(cbMerge, 3, 0);
    grid->addWidget(cbKSRs, 4, 0);
    grid->addWidget(RzLabel1, 4, 1);
    grid->addWidget(Label2, 5, 0, 1, 2);
    grid->addWidget(btnOk, 6, 0);
    grid->addWidget(btnCancel, 6, 1);
    // Only Cancel is connected here; each subclass connects OK to its own handler.
    connect(btnCancel, &QPushButton::clicked, this, &MergeDialogBase::cancelClicked);
}

void MergeDialogBase::cancelClicked() { reject(); }

// During a run, Esc, the close box and Cancel only set the flag, and the merge sees it at its next
// stopRequested poll. runMerge then closes the dialog with accept, so a stopped merge also ends
// accepted.
void MergeDialogBase::reject() {
    if (running_)
        stopRequested_ = true;
    else
        QDialog::reject();
}

void MergeDialogBase::runMerge(const std::function<void(const MergeProgress&)>& merge) {
    // A second OK while a merge runs is ignored, so merges never nest.
    if (running_) return;
    for (QWidget* w : {static_cast<QWidget*>(MergeDate), static_cast<QWidget*>(cbOSDMV),
                       static_cast<QWidget*>(cbMerge), static_cast<QWidget*>(cbKSRs),
                       static_cast<QWidget*>(btnOk)})
        w->hide();
    Label2->show();
    running_ = true;
    // Cleared so that a run starts with no stop pending.
    stopRequested_ = false;
    {
        const ui::LongRun longRun(btnCancel);
        // The guard clears running_ and ends the display's progress even when merge throws. The
        // exception then skips accept and leaves the dialog open, and reject closes it normally
        // again.
        XbOnExit done([&] {
            running_ = false;
            if (display_) display_->endProgress();
        });
        merge(progress());
    }
    accept();
}

MergeProgress MergeDialogBase::progress() {
    MergeProgress p;
    // Progress text goes to two places: reading text into Label1, which held the file prompt, and
    // merging text into Label2.
    p.reading = [this](const std::string& t) { showText(Label1, t); };
    p.merging = [this](const std::string& t) { showText(Label2, t); };
    // The flag is read after keepResponsive, so a Cancel handled there is seen by this same poll.
    p.stopRequested = [this] {
        ui::LongRun::keepResponsive();
        return stopRequested_;
    };
    // With no display set, start, step and end are left unset in the MergeProgress.
    if (display_) {
        p.start = [this](int answers) { display_->startProgress(answers); };
        p.step = [this] { display_->stepProgress(); };
        p.end = [this] { display_->endProgress(); };
    }
    return p;
}

void MergeDialogBase::showText(QLabel* label, const std::string& text) {
    label->setText(ui::fromAnsi(text));
    ui::LongRun::keepResponsive();
}

TfrmMerge::TfrmMerge(QWidget* parent, TMyDataModule& dm, std::string cst, dmvx::Clock clock)
    : MergeDialogBase(parent, "TfrmMerge", "Enter File to Merge:", "SRS-Version"),
      dm_(dm),
      cst_(std::move(cst)),
      clock_(std::move(clock)) {
    connect(btnOk, &QPushButton::clicked, this, &TfrmMerge::btnOkClick);
}

bool TfrmMerge::FormCreate() {
    // Only answer files are offered; the request file waiting to be sent is not.
    const std::vector<std::string> names = dmvmerge::srsAnswerFiles(dm_.LocalDataFolder(), cst_);
    // A name the filter cannot carry gives the plain pattern; a request chosen is refused.
    std::string filter;
    // Qt reads the filter as space-separated patterns inside parentheses, so a name holding a
    // space or parenthesis would break it. For names {"A.ABC","B.ABC"} the filter is "Answer files
    // (A.ABC B.ABC)". Adding "B C.ABC" to them gives "Answer files (*.ABC)", and so does an empty
    // list.
    bool plain = names.empty();
    for (const std::string& n : names) {
        plain = plain || n.find_first_of(" ()") != std::string::npos;
        filter += (filter.empty() ? "" : " ") + n;
    }
    if (plain) filter = "*." + cst_;
    const QString chosen = ui::userDialogs().openFileName(
        "Open", ui::fromAnsi(dm_.LocalDataFolder()), ui::fromAnsi("Answer files (" + filter + ")"));
    // An empty result is the cancelled file dialog, and MergeDate is then left untouched.
    if (chosen.isEmpty()) return false;
    // Shown as the program shows its paths everywhere else.
    MergeDate->setText(ui::fromAnsi(paths::windowsForm(ui::toAnsi(chosen))));
    return true;
}

void TfrmMerge::btnOkClick() {
    SrsMergeOptions o;
    // Named in the box as the program names every path, whatever was typed.
    o.MergeDate = paths::mapWindowsPath(ui::toAnsi(MergeDate->text()));
    o.NotifyOsDmvs = cbOSDMV->isChecked();
    o.MergeDmvData = cbMerge->isChecked();
    o.ReplaceKsrs = cbKSRs->isChecked();
    o.Cst = cst_;
    o.Clock = clock_;
    // runMerge calls the closure before it returns, so the reference capture of the local `o`
    // stays valid. running_ blocks a second call, so `o` is moved only once.
    runMerge([&](const MergeProgress& p) { SrsMerge(dm_, std::move(o), p).Run(); });
}

namespace {

// The response file under the name the program gives it.
std::string responseAsSpelt(const dmvx::VendorSettings& vendor) {
    // The filesystem path join inserts the separator between the folder and the fixed file name.
    return (std::filesystem::path(vendor.localFolder()) / "RESPONSE.MVR").string();
}

}  // namespace

TfrmMergeRR::TfrmMergeRR(QWidget* parent, TMyDataModule& dm, dmvx::VendorSettings vendor,
                         dmvx::Clock clock)
    : MergeDialogBase(parent, "TfrmMergeRR", "Enter File to Merge (Do not Change):", "RR-Version"),
      dm_(dm),
      vendor_(std::move(vendor)),
      clock_(std::move(clock)) {
    // The box only displays the file; btnOkClick never reads it and rebuilds the path from
    // vendor_.
    MergeDate->setText(ui::fromAnsi(paths::windowsForm(responseAsSpelt(vendor_))));
    connect(btnOk, &QPushButton::clicked, this, &TfrmMergeRR::btnOkClick);
}

void TfrmMergeRR::btnOkClick() {
    RrMergeOptions o;
    // The file actually opened comes from peerFile, while Shown is only the spelling used in
    // messages.
    o.ResponseFile = dmvx::peerFile(vendor_.localFolder(), "RESPONSE.MVR");
    // Named by the program's spelling, found in any letter case.
    o.Shown = paths::windowsForm(responseAsSpelt(vendor_));
    o.ArchiveFolder = vendor_.localArchive();
    o.MergeDmvData = cbMerge->isChecked();
    o.Clock = clock_;
    runMerge([&](const MergeProgress& p) { RrMerge(dm_, std::move(o), p).Run(); });
}
