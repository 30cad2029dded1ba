#pragma once

#include "app/dialogs/dated_dialog.h"
#include "platform/core/date_format.h"

class QLabel;
class QLineEdit;
class TRadioGroup;

// "Lien Sale Print Job Setup": which job a batch is (full batch, mailing copies, customer
// copies) and, for customer copies, the batch's number and mailing date. The caller reads the
// job, the number and the date after OK.
class TfrmPrintJobSelection : public TDatedDialog {
    Q_OBJECT

  public:
    enum Job { FullBatch = 0, MailingCopiesOnly = 1, CustomerCopiesOnly = 2 };

    explicit TfrmPrintJobSelection(QWidget* owner = nullptr);

    // Hides the number and the date with their labels.
    void FormCreate();
    // Shows the number and the date for "Customer Copies Only", hides them otherwise.
    void RzRadioGroup1Click();

    int job() const;
    std::string certNumber() const;
    // The date in the box; the present moment while the box is hidden, as a hidden box keeps
    // the value it was made with.
    TDateTime mailDate() const;

    TRadioGroup* RzRadioGroup1;
    QLineEdit* edCertNumber;
    TDateBox* edMailDate;
    QLabel *lbCertNumber, *lbMailDate;
};
