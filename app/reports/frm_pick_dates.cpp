/*
 * Builds the two-calendar period dialog and presets it from the injected clock; the dates read
 * back are the calendars' selections turned into day values.
 */
#include "app/reports/frm_pick_dates.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/print/dialog_dates.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"

TfrmPickDates::TfrmPickDates(QWidget* owner, Clock clock) : QDialog(owner), clock_(clock) {
    setObjectName("frmPickDates");
    setWindowTitle("Pcik Dates");
    StartDate = ui::named(new QCalendarWidget(this), "StartDate");
    EndDate = ui::named(new QCalendarWidget(this), "EndDate");
    QDialogButtonBox* buttons = ui::okCancelButtons(this);
    auto* calendars = new QHBoxLayout;
    calendars->addWidget(StartDate);
    calendars->addWidget(EndDate);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(calendars);
    layout->addWidget(buttons);
    FormCreate();
}

void TfrmPickDates::FormCreate() {
    const QDate today = dateOfDay(clock_());
    // The first of the clock's month, moved one month back; in January this lands on 1 December of
    // the year before.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    StartDate->setSelectedDate(first);
    // The last day is the first plus the month's length less one: a 30-day month starting on the
    // 1st ends on the 30th.
    EndDate->setSelectedDate(first.addDays(first.daysInMonth() - 1));
}

TDateTime TfrmPickDates::startDate() const { return dayOfDate(StartDate->selectedDate()); }

TDateTime TfrmPickDates::endDate() const { return dayOfDate(EndDate->selectedDate()); }
