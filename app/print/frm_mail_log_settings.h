#pragma once

#include <functional>

#include "app/dialogs/dated_dialog.h"
#include "documents/mail_log.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Mail Log Setup": the mail date and batch number of a mail log, with its choices. The labels,
// the long lien transmittal and the lien-holder report reuse it under captions of their own,
// hiding what they do not ask for; with PostingSheet ticked or LabelMode set its OK only
// collects the values, which the caller reads through settings() after it closes.
class TfrmMailLogSettings : public TDatedDialog {
    Q_OBJECT
  public:
    explicit TfrmMailLogSettings(QWidget* owner = nullptr);

    MailLogSettings settings() const;

    // Set by the invoice labels: OK starts nothing.
    bool LabelMode = false;
    // What OK starts unless LabelMode is set or PostingSheet ticked; false keeps the dialog open
    // so that the user can mend what was refused.
    std::function<bool(const MailLogSettings&)> StartMailLog;

    QLabel* msLabel1;
    TDateBox* MailingDate;
    QLabel* msLabel2;
    QLineEdit* edCertNumber;
    QCheckBox* LegalNotice;
    QCheckBox* ckReceiptFee;
    QCheckBox* cbkDOJAddress;
    QCheckBox* cbkReNumberCerts;
    QCheckBox* LienHolderReport;
    QCheckBox* PostingSheet;
    QCheckBox* Boats;
    QCheckBox* cbTransmittals;
    QPushButton* btnOk;
    QPushButton* msCancel;

  public slots:
    void btnOkClick();
    void msCancelClick();

  protected:
    // The number is what the user types; the date starts on today.
    void showEvent(QShowEvent* event) override;
};
