#pragma once

#include <cstdint>
#include <string>

#include "platform/core/date_format.h"

// The native value formats of date fields. A date field holds the day count of a time stamp
// (1 January of year 1 is day 1); a date-and-time field holds milliseconds since the start of
// that day count's day 0.
namespace datenative {
inline constexpr int32_t kDateDelta = 693594;  // time-stamp day of 30 December 1899
inline constexpr double kMSecsPerDay = 86400000.0;

int32_t DateTimeToStampDate(TDateTime value);
TDateTime StampDateToDateTime(int32_t day);
double DateTimeToMSecs(TDateTime value);
TDateTime MSecsToDateTime(double msecs);

// The text of a date-and-time value: the short date, and " hh:nn:ss" when there is a time of
// day.
std::string DateTimeToText(TDateTime value);
// A short date, optionally followed by "h:n" or "h:n:s"; false when the text is none.
bool TextToDateTime(const std::string& text, TDateTime& value);
}  // namespace datenative
