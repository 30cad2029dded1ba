#pragma once

#include <QDialog>

#include "platform/core/date_format.h"

class QDateEdit;
class QLineEdit;

// "Select Batch": the mail date and certified-mail number of a printed batch.
class TfrmSelectBatch : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmSelectBatch(QWidget* owner = nullptr);

    TDateTime date() const;
    std::string certNumber() const;

    QDateEdit* dSelectDate;
    QLineEdit* edCertNo;
};
