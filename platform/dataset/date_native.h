#pragma once

#include <cstdint>
#include <string>

// A date and time: days since 30 December 1899 (day 0), the fraction being the time of day.
using TDateTime = double;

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

// Calendar parts of a date; false for days before 1 January of year 1.
bool DecodeDate(TDateTime value, int& year, int& month, int& day);
// The date of the given calendar parts; false when the parts are no date.
bool EncodeDate(int year, int month, int day, TDateTime& value);

// Text forms of dates: "mm/dd/yyyy", and "mm/dd/yyyy hh:nn:ss" when a time of day is present.
std::string DateToText(TDateTime value);
std::string DateTimeToText(TDateTime value);
// Parses "m/d/yyyy" (a two-digit year means 19xx from 50 up, else 20xx), optionally followed
// by "h:n" or "h:n:s". False when the text is no date.
bool TextToDateTime(const std::string& text, TDateTime& value);
}  // namespace datenative
