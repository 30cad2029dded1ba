#pragma once

#include "app/dialogs/dated_dialog.h"
#include "platform/core/date_format.h"

class QLineEdit;

// "Select Batch": the mail date and certified-mail number of a printed batch.
class TfrmSelectBatch : public TDatedDialog {
    Q_OBJECT

  public:
    explicit TfrmSelectBatch(QWidget* owner = nullptr);

    TDateTime date() const;
    std::string certNumber() const;

    TDateBox* dSelectDate;
    QLineEdit* edCertNo;
};
