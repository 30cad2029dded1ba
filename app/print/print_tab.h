#pragma once

#include <QWidget>

#include "platform/core/date_format.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;

// The Print tab: the mail date and the choices of a print batch.
class TPrintTab : public QWidget {
    Q_OBJECT

  public:
    explicit TPrintTab(QWidget* owner = nullptr);

    // The mail date box as a date-and-time value, and set from one.
    TDateTime mailDate() const;
    void setMailDate(TDateTime value);

    QDateTimeEdit* edMailDate;
    // The batch certified-mail number.
    QLineEdit* edCertNumber;
    QLabel* Label19;
    QCheckBox* ckCoverSheet;
    // The progress text of the billing commands; hidden until one shows it.
    QLabel* lbInvoices;

  signals:
    void shown();

  protected:
    void showEvent(QShowEvent* event) override;
};
