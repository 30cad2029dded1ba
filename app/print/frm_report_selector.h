#pragma once

#include <QDialog>
#include <string>

#include "platform/core/date_format.h"

class QDateEdit;
class QLabel;
class QLineEdit;

// "Report Selector": a mail date and a certified mail number, read by the caller after OK.
class TfrmReportSelector : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmReportSelector(QWidget* owner = nullptr);

    TDateTime mailDate() const;
    std::string certNumber() const;

    QDateEdit* edMailDate;
    QLineEdit* edCertNumber;
    // Nothing fills them; they stay hidden.
    QLabel* lbPrinting;
    QLineEdit* FormCount;
};
