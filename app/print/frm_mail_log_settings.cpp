/*
 * Builds the "Mail Log Setup" dialog: a date box starting on programDay, a cert-number box, eight
 * check boxes (four of them hidden), and OK and Cancel, all in one grid. settings() copies every
 * control into a MailLogSettings value. btnOkClick first returns if TDateBox::checkShown refuses.
 * Unless LabelMode is set or PostingSheet is ticked, it then hands those settings to StartMailLog,
 * and it closes the dialog only when no callback is set or the callback returns true. showEvent
 * gives the number box the focus whenever that box is visible.
 */
#include "app/print/frm_mail_log_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/cert_box.h"
#include "app/print/dialog_dates.h"
#include "documents/cert_numbers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"

TfrmMailLogSettings::TfrmMailLogSettings(QWidget* owner) : TDatedDialog(owner) {
    setObjectName("frmMailLogSettings");
    setWindowTitle("Mail Log Setup");
    resize(365, 213);

    msLabel1 = ui::named(new QLabel("Mail Date:", this), "msLabel1");
    MailingDate = ui::named(new TDateBox(this), "MailingDate");
    MailingDate->setDate(programDay());
    msLabel2 = ui::named(new QLabel("Cert Number:", this), "msLabel2");
    edCertNumber = ui::named(new QLineEdit(this), "edCertNumber");
    makeCertBox(edCertNumber);
    const auto box = [this](const char* caption, const char* name) {
        return ui::named(new QCheckBox(caption, this), name);
    };
    LegalNotice = box("Send Legal Notice Certified", "LegalNotice");
    ckReceiptFee = box("Add Return Receipt Fee", "ckReceiptFee");
    cbkDOJAddress = box("Include DOJ Address", "cbkDOJAddress");
    cbkReNumberCerts = box("Renumber Certs", "cbkReNumberCerts");
    LienHolderReport = box("LienHolderReport", "LienHolderReport");
    PostingSheet = box("Posting Sheet", "PostingSheet");
    Boats = box("Boats", "Boats");
    cbTransmittals = box("Transmittals", "cbTransmittals");
    // These four still get grid rows below, so a caller that shows one finds it in place.
    for (QCheckBox* hidden : {LienHolderReport, PostingSheet, Boats, cbTransmittals})
        hidden->hide();
    btnOk = ui::named(new QPushButton("OK", this), "btnOk");
    btnOk->setDefault(true);
    msCancel = ui::named(new QPushButton("Cancel", this), "msCancel");
    connect(btnOk, &QPushButton::clicked, this, &TfrmMailLogSettings::btnOkClick);
    connect(msCancel, &QPushButton::clicked, this, &TfrmMailLogSettings::msCancelClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(msLabel1, 0, 0);
    grid->addWidget(MailingDate, 0, 1);
    grid->addWidget(msLabel2, 1, 0);
    grid->addWidget(edCertNumber, 1, 1);
    // Rows 0 and 1 hold the date and the number, so the eight boxes fill rows 2 to 9 and the
    // buttons land on row 10.
    int row = 2;
    for (QCheckBox* choice : {LegalNotice, ckReceiptFee, cbkDOJAddress, cbkReNumberCerts,
                              LienHolderReport, PostingSheet, Boats, cbTransmittals})
        grid->addWidget(choice, row++, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(msCancel);
    grid->addLayout(buttons, row, 0, 1, 2);
}

MailLogSettings TfrmMailLogSettings::settings() const {
    MailLogSettings s;
    s.mailDate = dayOfDate(MailingDate->date());
    s.certNumber = ui::toAnsi(edCertNumber->text());
    s.legalNotice = LegalNotice->isChecked();
    s.receiptFee = ckReceiptFee->isChecked();
    s.dojAddress = cbkDOJAddress->isChecked();
    s.renumberCerts = cbkReNumberCerts->isChecked();
    s.lienHolderReport = LienHolderReport->isChecked();
    s.postingSheet = PostingSheet->isChecked();
    s.boats = Boats->isChecked();
    s.transmittals = cbTransmittals->isChecked();
    return s;
}

void TfrmMailLogSettings::btnOkClick() {
    if (!TDateBox::checkShown(this)) return;
    // The checks short-circuit, so StartMailLog is called only when LabelMode is false,
    // PostingSheet is unticked and a callback is set. Calling an empty std::function would throw,
    // and the StartMailLog test prevents that. A false result returns before accept(), leaving the
    // dialog open.
    if (!LabelMode && !PostingSheet->isChecked() && StartMailLog && !StartMailLog(settings()))
        return;
    accept();
}

void TfrmMailLogSettings::msCancelClick() { reject(); }

void TfrmMailLogSettings::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A caller reusing the dialog may hide the number box, so the focus moves there only while the
    // box is shown.
    if (edCertNumber->isVisible()) edCertNumber->setFocus();
}
