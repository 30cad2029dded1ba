/*
 * Builds the "Edit Mail Log" dialog over the shared tbMailLog table. The page boxes come from
 * PageFields. The four navigation buttons move the table's cursor, load the row under it into the
 * dialog's own TMailLog, and show that row in the boxes. movedTo hands out that object once it
 * holds a row with a RecNo above zero, so a caller can tell whether the user navigated away from
 * the page it passed to fill. OK and Cancel only accept or reject the dialog; saving is left to
 * the caller.
 */
#include "app/mail_log/frm_mail_log_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/data_module.h"
#include "data/mail_log.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"

namespace {

QPushButton* glyphButton(QWidget* parent, const char* name, const char* hint,
                         QStyle::StandardPixmap glyph) {
    auto* button = ui::named(new QPushButton(parent), name);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(hint);
    return button;
}

}  // namespace

TfrmMailLogEdit::TfrmMailLogEdit(QWidget* parent)
    : TDatedDialog(parent), mailLog_(std::make_unique<TMailLog>()) {
    // A page may have no mailing date.
    emptyDatesAllowed_ = true;
    setObjectName("frmMailLogEdit");
    setWindowTitle("Edit Mail Log");

    auto* form = new QFormLayout;
    page = PageFields::addTo(form, this);
    edRecNo = ui::named(new QLineEdit(this), "edRecNo");
    // Holds the record number that fill writes; the user never sees it.
    edRecNo->hide();
    btnFirst = glyphButton(this, "btnFirst", "First Record", QStyle::SP_MediaSkipBackward);
    btnPrior = glyphButton(this, "btnPrior", "Prior Record", QStyle::SP_MediaSeekBackward);
    btnNext = glyphButton(this, "btnNext", "Next Record", QStyle::SP_MediaSeekForward);
    btnLast = glyphButton(this, "btnLast", "Last Record", QStyle::SP_MediaSkipForward);
    btnOK = ui::named(new QPushButton("OK", this), "btnOK");
    btnOK->setDefault(true);
    btnCancel = ui::named(new QPushButton("Cancel", this), "btnCancel");

    auto* navigation = new QHBoxLayout;
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast}) navigation->addWidget(b);
    navigation->addStretch();
    navigation->addWidget(btnOK);
    navigation->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(navigation);

    connect(btnFirst, &QPushButton::clicked, this, &TfrmMailLogEdit::btnFirstClick);
    connect(btnPrior, &QPushButton::clicked, this, &TfrmMailLogEdit::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmMailLogEdit::btnNextClick);
    connect(btnLast, &QPushButton::clicked, this, &TfrmMailLogEdit::btnLastClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where TMailLog is a complete type, because the unique_ptr member needs that type
// to delete it and the header only forward-declares TMailLog.
TfrmMailLogEdit::~TfrmMailLogEdit() = default;

void TfrmMailLogEdit::fill(const TMailLog& log) {
    edRecNo->setText(QString::number(log.RecNo));
    page.show(log.CertNo, log.Page, log.MailDate);
}

TMailLog* TfrmMailLogEdit::movedTo() const {
    // Until loadCurrent has loaded a row, this gives nullptr, and the caller falls back to the
    // page it filled the dialog with.
    return mailLog_->RecNo > 0 ? mailLog_.get() : nullptr;
}

void TfrmMailLogEdit::loadCurrent() {
    reportingErrors([&] {
        TXbDataSet& logs = dataModule().tbMailLog;
        // On an empty table there is nothing to load, so the boxes keep what they show and movedTo
        // stays unchanged.
        if (logs.IsEmpty()) return;
        mailLog_->LoadByRecNo(logs.RecNo());
        fill(*mailLog_);
    });
}

// Each navigation slot moves tbMailLog's shared cursor before loading. The row the cursor lands on
// stays current after the dialog closes, and that is the row the caller saves into.
void TfrmMailLogEdit::btnFirstClick() {
    dataModule().tbMailLog.First();
    loadCurrent();
}

void TfrmMailLogEdit::btnPriorClick() {
    dataModule().tbMailLog.Prior();
    loadCurrent();
}

void TfrmMailLogEdit::btnNextClick() {
    dataModule().tbMailLog.Next();
    loadCurrent();
}

void TfrmMailLogEdit::btnLastClick() {
    dataModule().tbMailLog.Last();
    loadCurrent();
}
