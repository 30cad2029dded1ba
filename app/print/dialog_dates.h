#pragma once

#include <QDate>
#include <cmath>

#include "platform/core/date_format.h"

// The whole day of a date box as the program's date value, and back; day 0 is 30 December 1899.
inline TDateTime dayOfDate(const QDate& date) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

inline QDate dateOfDay(TDateTime day) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(day)));
}

// The program's own day, from its date service, for the day a set-up dialog proposes.
inline QDate programDay() { return dateOfDay(dates::Now()); }
