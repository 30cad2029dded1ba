#pragma once

#include <string>

// Days since 30 December 1899 (day 0); the fraction is the time of day. For negative values the
// fraction still counts forward from midnight (-1.25 is 29 December 1899, 06:00).
using TDateTime = double;

// The program's one date service: calendar arithmetic and the text forms of dates. Dates are
// shown and read in the short date format set here ("mm/dd/yyyy" unless the program sets
// another), never in the machine's locale.
namespace dates {

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(int year, int month, int day);

// Proleptic Gregorian calendar, years 1 to 9999.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);  // EConvertError for an invalid date
void DecodeDate(TDateTime value, int& year, int& month, int& day);

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);  // EConvertError
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// 1 (Sunday) to 7 (Saturday).
int DayOfWeek(TDateTime value);

// The local clock.
TDateTime Now();
TDateTime Today();

// The short date format, in the letters of FormatDateTime ("mm/dd/yyyy", "M/d/yy", ...).
std::string ShortDateFormat();
void SetShortDateFormat(const std::string& format);

// Formats a value. Letters in any case: d dd (day), ddd dddd (day name), m mm (month), mmm mmmm
// (month name), yy yyyy (year), h hh, n nn (minute; also m mm right after an hour), s ss, z zzz,
// am/pm and a/p (12-hour clock); "/" and ":" are themselves; text in quotes is copied.
std::string FormatDateTime(const std::string& format, TDateTime value);
// The date in the short date format.
std::string DateToStr(TDateTime value);

// Reads a date written in the order of the short date format (month, day, year for
// "mm/dd/yyyy"), its numbers separated by the format's separator. A missing year is the current
// one; a year of one or two digits falls within 50 years of the current year.
bool TryStrToDate(const std::string& text, TDateTime& result);
TDateTime StrToDate(const std::string& text);  // EConvertError "'%s' is not a valid date"

}  // namespace dates
