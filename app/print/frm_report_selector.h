#pragma once

#include <string>

#include "app/dialogs/dated_dialog.h"
#include "platform/core/date_format.h"

class QLabel;
class QLineEdit;

// "Report Selector": a mail date and a certified mail number, read by the caller after OK.
class TfrmReportSelector : public TDatedDialog {
    Q_OBJECT
  public:
    explicit TfrmReportSelector(QWidget* owner = nullptr);

    TDateTime mailDate() const;
    std::string certNumber() const;

    TDateBox* edMailDate;
    QLineEdit* edCertNumber;
    // Nothing fills them; they stay hidden.
    QLabel* lbPrinting;
    QLineEdit* FormCount;
};
