#pragma once

#include <QDialog>

#include "platform/core/date_format.h"

class QComboBox;
class QSpinBox;

// "Select Report Data": the month and year of the Sales Journal, preset to the month of
// `today`. The caller reads them after OK.
class TfrmSelectMonthYear : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmSelectMonthYear(QWidget* owner = nullptr, TDateTime today = dates::Today());

    // 1 to 12, and the year.
    int month() const;
    int year() const;

    QComboBox* cbMonth;
    QSpinBox* edYear;
};
