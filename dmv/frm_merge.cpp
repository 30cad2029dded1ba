#include "dmv/frm_merge.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/data_module.h"
#include "dmv/rr_merge.h"
#include "dmv/srs_merge.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/user_dialogs.h"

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
    Label2->hide();
    btnOk = named(new QPushButton("OK", this), "btnOk");
    btnCancel = named(new QPushButton("Cancel", this), "btnCancel");
    btnOk->setDefault(true);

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
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MergeDialogBase::showProgress() {
    for (QWidget* w : {static_cast<QWidget*>(MergeDate), static_cast<QWidget*>(cbOSDMV),
                       static_cast<QWidget*>(cbMerge), static_cast<QWidget*>(cbKSRs),
                       static_cast<QWidget*>(btnOk), static_cast<QWidget*>(btnCancel)})
        w->hide();
    Label2->show();
}

MergeProgress MergeDialogBase::progress() {
    return {[this](const std::string& t) { showText(Label1, t); },
            [this](const std::string& t) { showText(Label2, t); }};
}

void MergeDialogBase::showText(QLabel* label, const std::string& text) {
    label->setText(ui::fromAnsi(text));
    // Painted, but no click reaches the dialog while the merge runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TfrmMerge::TfrmMerge(QWidget* parent, TMyDataModule& dm, std::string cst, dmvx::Clock clock)
    : MergeDialogBase(parent, "TfrmMerge", "Enter Date to Merge:", "SRS-Version"),
      dm_(dm),
      cst_(std::move(cst)),
      clock_(std::move(clock)) {
    connect(btnOk, &QPushButton::clicked, this, &TfrmMerge::btnOkClick);
}

bool TfrmMerge::FormCreate() {
    const QString chosen = ui::userDialogs().openFileName(
        "Open", ui::fromAnsi(dm_.LocalDataFolder()), ui::fromAnsi("*." + cst_));
    if (chosen.isEmpty()) return false;
    MergeDate->setText(chosen);
    return true;
}

void TfrmMerge::btnOkClick() {
    showProgress();
    SrsMergeOptions o;
    o.MergeDate = ui::toAnsi(MergeDate->text());
    o.NotifyOsDmvs = cbOSDMV->isChecked();
    o.MergeDmvData = cbMerge->isChecked();
    o.ReplaceKsrs = cbKSRs->isChecked();
    o.Clock = clock_;
    SrsMerge(dm_, std::move(o), progress()).Run();
    accept();
}

TfrmMergeRR::TfrmMergeRR(QWidget* parent, TMyDataModule& dm, dmvx::VendorSettings vendor,
                         dmvx::Clock clock)
    : MergeDialogBase(parent, "TfrmMergeRR", "Enter File to Merge (Do not Change):", "RR-Version"),
      dm_(dm),
      vendor_(std::move(vendor)),
      clock_(std::move(clock)) {
    MergeDate->setText(ui::fromAnsi(vendor_.Folder + "\\RESPONSE.MVR"));
    connect(btnOk, &QPushButton::clicked, this, &TfrmMergeRR::btnOkClick);
}

void TfrmMergeRR::btnOkClick() {
    showProgress();
    RrMergeOptions o;
    o.ResponseFile = dmvx::peerFile(vendor_.localFolder(), "RESPONSE.MVR");
    o.ArchiveFolder = vendor_.localArchive();
    o.MergeDmvData = cbMerge->isChecked();
    o.Clock = clock_;
    RrMerge(dm_, std::move(o), progress()).Run();
    accept();
}
