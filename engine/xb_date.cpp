/*
 * Converts between whole day numbers and dates as stored text, local text or year, month and day.
 * A day number is the date library's serial day shifted by kDayOffset, and any day of 0 or below
 * stands for no date. xbDate hands out one shared converter.
 */
#include "engine/xb_date.h"

#include <cctype>

#include "engine/xb_system.h"
#include "platform/core/date_format.h"

namespace {

// The short date format in capitals, its year widened to four digits (M/D/YY -> M/D/YYYY).
std::string widenedShortFormat() {
    std::string f = xbUpperCase(dates::ShortDateFormat());
    // Adds a Y before the first Y until four stand together: "M/D/YY" becomes "M/D/YYY", then
    // "M/D/YYYY". A format without any Y is left as it is.
    while (f.find("YYYY") == std::string::npos) {
        const size_t y = f.find('Y');
        if (y == std::string::npos) break;
        f.insert(y, 1, 'Y');
    }
    return f;
}

bool allDigits(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void TxbDBFDate::DayToParts(int32_t day, int& year, int& month, int& dayOfMonth) const {
    if (day <= 0) {
        year = month = dayOfMonth = 0;
        return;
    }
    dates::DecodeDate(static_cast<double>(day) - kDayOffset, year, month, dayOfMonth);
}

int32_t TxbDBFDate::PartsToDay(int year, int month, int dayOfMonth) const {
    TDateTime d = 0;
    // A date the library refuses, such as month 13, gives day 0, the no-date value.
    if (!dates::TryEncodeDate(year, month, dayOfMonth, d)) return 0;
    return static_cast<int32_t>(d) + kDayOffset;
}

int32_t TxbDBFDate::TodayDay() const { return static_cast<int32_t>(dates::Today()) + kDayOffset; }

int TxbDBFDate::DayOfWeekOf(int32_t day) const {
    if (day <= 0) return 0;
    return dates::DayOfWeek(static_cast<double>(day) - kDayOffset);
}

std::string TxbDBFDate::DayToStored(int32_t day) const {
    if (day <= 0) return std::string(8, ' ');
    return dates::FormatDateTime("yyyymmdd", static_cast<double>(day) - kDayOffset);
}

std::string TxbDBFDate::DayToLocal(int32_t day) const {
    const std::string format = widenedShortFormat();
    // No date prints as blanks, as many as the widened format has characters.
    if (day <= 0) return std::string(format.size(), ' ');
    return dates::FormatDateTime(format, static_cast<double>(day) - kDayOffset);
}

bool TxbDBFDate::ImpossibleDigits(const std::string& text) const {
    // True only for eight digits, other than all zeros, that make no valid date, e.g. "19991301".
    // Blanks and the zero date are not impossible.
    return text.size() == 8 && allDigits(text) && text != "00000000" &&
           PartsToDay(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                      std::stoi(text.substr(6, 2))) <= 0;
}

int32_t TxbDBFDate::TextToDay(const std::string& text) const {
    std::string t = text;
    // Some writers fill an empty date with zero bytes instead of blanks.
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
    if (t.empty() || t == "00000000") return 0;
    if (t.size() == 8 && allDigits(t)) {
        const int32_t day = PartsToDay(std::stoi(t.substr(0, 4)), std::stoi(t.substr(4, 2)),
                                       std::stoi(t.substr(6, 2)));
        // An impossible stored date (month 13, 30 February) reads as 30 December 1899.
        return day > 0 ? day : kDayOffset;
    }
    // Any other text is parsed by the date library in the local format and shifted into a day
    // number the same way.
    return static_cast<int32_t>(dates::StrToDate(t)) + kDayOffset;
}

const TxbDBFDate& xbDate() {
    static const TxbDBFDate instance;
    return instance;
}
