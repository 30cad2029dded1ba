#pragma once

#include <cstdint>
#include <string>

// Engine dates are Julian day numbers in signed 32-bit integers; 0 (or less) means no date.
// A platform date-and-time value d is the Julian day d + 2415019.
class TxbDBFDate {
  public:
    static constexpr int32_t kDayOffset = 2415019;  // Julian day of 30 December 1899

    // Year, month and day of a Julian day.
    void DayToParts(int32_t day, int& year, int& month, int& dayOfMonth) const;
    // Julian day of a calendar date; 0 when the date is not valid.
    int32_t PartsToDay(int year, int month, int dayOfMonth) const;
    int32_t TodayDay() const;
    // 1 (Sunday) to 7 (Saturday); 0 for a day of 0 or less.
    int DayOfWeekOf(int32_t day) const;
    // "yyyymmdd"; 8 blanks for a day of 0 or less.
    std::string DayToStored(int32_t day) const;
    // The same 8 bytes into `out`; false (nothing written) for a year outside 1 to 9999.
    bool DayToDigits(int32_t day, char* out) const;
    // The short date format ("mm/dd/yyyy") with a four-digit year; blanks for no date.
    std::string DayToLocal(int32_t day) const;
    // "yyyymmdd" or a local date text to a day; see the engine's date rules. A text that is no
    // date raises EConvertError.
    int32_t TextToDay(const std::string& text) const;
    // True for eight digits that form no calendar date ("20230230", "99999999").
    bool ImpossibleDigits(const std::string& text) const;
};

// The engine's one date converter.
const TxbDBFDate& xbDate();
