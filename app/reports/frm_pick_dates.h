#pragma once

#include <QDialog>
#include <functional>

#include "platform/core/date_format.h"

class QCalendarWidget;

// "Pcik Dates": the period of the Sales Report on two calendars, preset to the previous
// calendar month of the clock's date.
class TfrmPickDates : public QDialog {
    Q_OBJECT

  public:
    using Clock = std::function<TDateTime()>;
    explicit TfrmPickDates(QWidget* owner = nullptr, Clock clock = dates::Today);

    // StartDate on the first and EndDate on the last day of the month before the clock's.
    void FormCreate();
    TDateTime startDate() const;
    TDateTime endDate() const;

    QCalendarWidget* StartDate;
    QCalendarWidget* EndDate;

  private:
    Clock clock_;
};
