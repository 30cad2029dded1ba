/*
 * Implements the dates service over TDateTime doubles. The whole days since 30 December 1899 are
 * turned into civil dates through a count of days since 1970, shifted by kEpochShift, and the
 * fraction into a time of day in milliseconds. FormatDateTime builds text from runs of format
 * letters. TryStrToDate and TryTypedDate read text back using the order and separator that
 * dateLayout takes from the current short date format. That format is one process-wide string,
 * read and replaced only under a mutex, so each reader gets a whole copy.
 */
#include "platform/core/date_format.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <mutex>

#include "platform/core/exception.h"
#include "platform/core/typed_date.h"

namespace dates {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days since 1 January 1970 of a civil date, and back (valid for every Gregorian date).
constexpr int64_t daysFromCivil(int64_t y, int m, int d) {
    // January and February count as months of the previous year, so a leap day always falls last
    // and the day of the year follows one formula. Each 400-year era has exactly 146097 days, and
    // the final constant makes 1 January 1970 come out as 0.
    y -= m <= 2;
    // Rounds down for negative years so that yoe stays within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: it uses the same March-based 400-year eras, then moves January and
// February back into the following civil year.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Serial = days since 1970 minus this negative shift, so EncodeDate(1970, 1, 1) gives 25569.
constexpr int64_t kEpochShift = daysFromCivil(1899, 12, 30);  // day 0 in days since 1970

// Function-local statics are built on first use, so the mutex and the format exist before any
// caller reaches them, whatever the order of static initialization.
std::mutex& formatMutex() {
    static std::mutex m;
    return m;
}

std::string& shortFormat() {
    static std::string f = "mm/dd/yyyy";
    return f;
}

const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

// The sign goes in front of the zero padding: pad(-5, 2) is "-05" and pad(7, 2) is "07". Wider
// numbers are never cut.
std::string pad(int value, int width) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return value < 0 ? "-" + s : s;
}

// Truncates toward zero, so -1.25 has date part -1 (29 December 1899) and its fraction is read
// separately by DecodeTime.
int64_t wholeDays(TDateTime value) { return static_cast<int64_t>(std::trunc(value)); }

// Compares both sides in lower case; running past the end of s counts as a mismatch.
bool startsWithNoCase(const std::string& s, size_t at, const char* word) {
    for (size_t k = 0; word[k]; ++k)
        if (at + k >= s.size() ||
            std::tolower(static_cast<unsigned char>(s[at + k])) != std::tolower(word[k]))
            return false;
    return true;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsValidDate(int year, int month, int day) {
    // A month outside 1..12 makes DaysInMonth return 0, so no day can pass.
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (!IsValidDate(year, month, day)) return false;
    // Example: 1 January 1970 is day 0 since 1970; subtracting kEpochShift gives 25569.
    result = static_cast<double>(daysFromCivil(year, month, day) - kEpochShift);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r = 0;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Invalid argument to date encode");
    return r;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    // Adding kEpochShift turns the serial back into days since 1970.
    civilFromDays(wholeDays(value) + kEpochShift, year, month, day);
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return false;
    // Example: 06:00 is 21600000 ms of 86400000, which is 0.25.
    result = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    TDateTime r = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, r))
        throw EConvertError("Invalid argument to time encode");
    return r;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    // fabs makes the time of a negative value count forward from midnight as well: -1.25 gives
    // 0.25, which is 06:00.
    const double fraction = std::fabs(value - std::trunc(value));
    int64_t ms = std::llround(fraction * kMsPerDay);
    // A fraction just under 1 can round to a whole day. The clamp holds it at 23:59:59.999 instead
    // of hour 24.
    if (ms >= kMsPerDay) ms = kMsPerDay - 1;  // never roll over into the next day
    millisecond = static_cast<int>(ms % 1000);
    second = static_cast<int>(ms / 1000 % 60);
    minute = static_cast<int>(ms / 60000 % 60);
    hour = static_cast<int>(ms / 3600000);
}

int DayOfWeek(TDateTime value) {
    // Day 0 (30 December 1899) was a Saturday.
    int64_t r = (wholeDays(value) + 6) % 7;
    if (r < 0) r += 7;
    return static_cast<int>(r) + 1;
}

TDateTime Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm carries no milliseconds, so they come from the clock's epoch count modulo 1000.
    const int ms =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // tm_sec can be 60 during a leap second, which EncodeTime rejects, so it is held at 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec < 60 ? local.tm_sec : 59, ms);
}

TDateTime Today() { return std::trunc(Now()); }

std::string ShortDateFormat() {
    std::lock_guard<std::mutex> g(formatMutex());
    // Returns a copy taken under the lock, so a concurrent SetShortDateFormat cannot change it
    // mid-use.
    return shortFormat();
}

void SetShortDateFormat(const std::string& format) {
    std::lock_guard<std::mutex> g(formatMutex());
    shortFormat() = format;
}

std::string FormatDateTime(const std::string& format, TDateTime value) {
    int year, month, day, hour, minute, second, ms;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, ms);
    // An am/pm or a/p anywhere in the format text puts every hour on the 12-hour clock: hour 0
    // shows as 12 and hour 13 as 1.
    const bool twelveHour = [&] {
        for (size_t i = 0; i < format.size(); ++i)
            if (startsWithNoCase(format, i, "am/pm") || startsWithNoCase(format, i, "a/p"))
                return true;
        return false;
    }();
    const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;

    std::string out;
    bool afterHour = false;  // "m" right after an hour means minutes
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Quoted text is copied without its quotes; an unclosed quote copies the rest of the
        // format.
        if (c == '"' || c == '\'') {
            const size_t end = format.find(c, i + 1);
            const size_t stop = end == std::string::npos ? format.size() : end;
            out += format.substr(i + 1, stop - i - 1);
            i = stop + (end == std::string::npos ? 0 : 1);
            continue;
        }
        // These markers are matched before letter runs, so their letters are not printed
        // literally; they follow the 24-hour hour.
        if (startsWithNoCase(format, i, "am/pm")) {
            out += hour < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        if (startsWithNoCase(format, i, "a/p")) {
            out += hour < 12 ? "A" : "P";
            i += 3;
            continue;
        }
        // A run counts the same letter in any case, so "MMM" and "mmm" both give a short month
        // name.
        size_t run = 1;
        while (i + run < format.size() &&
               std::tolower(static_cast<unsigned char>(format[i + run])) == lc)
            ++run;
        switch (lc) {
            case 'd':
                if (run == 1)
                    out += std::to_string(day);
                else if (run == 2)
                    out += pad(day, 2);
                else if (run == 3)
                    out += kDayShort[DayOfWeek(value) - 1];
                else
                    out += kDayLong[DayOfWeek(value) - 1];
                afterHour = false;
                break;
            case 'm':
                // "hh:mm" shows minutes, but "mm/dd" and "h:mmm" show a month, because only one or
                // two m's right after an hour mean minutes.
                if (afterHour && run <= 2) {
                    out += run == 1 ? std::to_string(minute) : pad(minute, 2);
                } else if (run == 1) {
                    out += std::to_string(month);
                } else if (run == 2) {
                    out += pad(month, 2);
                } else {
                    out += run == 3 ? kMonthShort[month - 1] : kMonthLong[month - 1];
                }
                afterHour = false;
                break;
            case 'y':
                // One or two y's give the last two digits (year 5 gives "05"); three or more give
                // four digits.
                out += run <= 2 ? pad(year % 100, 2) : pad(year, 4);
                afterHour = false;
                break;
            case 'h':
                out += run == 1 ? std::to_string(shownHour) : pad(shownHour, 2);
                afterHour = true;
                break;
            case 'n':
                out += run == 1 ? std::to_string(minute) : pad(minute, 2);
                afterHour = false;
                break;
            case 's':
                out += run == 1 ? std::to_string(second) : pad(second, 2);
                afterHour = false;
                break;
            case 'z':
                // z and zz give the bare count; zzz and longer pad it to three digits (7 gives
                // "007").
                out += run >= 3 ? pad(ms, 3) : std::to_string(ms);
                afterHour = false;
                break;
            default:
                out.append(run, c);
                // A separator between hour and minute keeps the minute meaning of "m".
                if (c != ':' && c != ' ') afterHour = false;
                break;
        }
        i += run;
    }
    return out;
}

std::string DateToStr(TDateTime value) { return FormatDateTime(ShortDateFormat(), value); }

namespace {

// The order of day, month and year ('d', 'm', 'y') and the separator of the short date format;
// no order when the format lacks one of the three.
struct DateLayout {
    char order[3] = {0, 0, 0};
    char separator = '/';
    bool complete = false;
};

// Each of d, m and y is taken at its first appearance, and the first non-letter becomes the
// separator. "dd.mm.yyyy" gives order d, m, y with '.'. A format with no such character keeps '/'.
DateLayout dateLayout() {
    const std::string format = ShortDateFormat();
    DateLayout layout;
    int found = 0;
    bool haveSeparator = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        if (lc == 'd' || lc == 'm' || lc == 'y') {
            bool seen = false;
            for (int k = 0; k < found; ++k) seen = seen || layout.order[k] == lc;
            if (!seen && found < 3) layout.order[found++] = lc;
        } else if (!haveSeparator && !std::isalpha(static_cast<unsigned char>(format[i]))) {
            layout.separator = format[i];
            haveSeparator = true;
        }
    }
    layout.complete = found == 3;
    return layout;
}

}  // namespace

bool TryStrToDate(const std::string& text, TDateTime& result) {
    const DateLayout layout = dateLayout();
    // A format lacking a day, month or year gives no order to read by, so every text fails.
    if (!layout.complete) return false;
    const char(&order)[3] = layout.order;
    const char separator = layout.separator;

    int numbers[3] = {0, 0, 0};
    int digitsOf[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    skipBlanks();
    while (count < 3) {
        int digits = 0;
        int value = 0;
        // One number has at most four digits, so "12345" fails: the fifth digit is neither a
        // separator nor the end.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0) return false;
        numbers[count] = value;
        digitsOf[count] = digits;
        ++count;
        skipBlanks();
        // A separator is consumed only before a second or third number; one after the third is
        // left behind and fails the end check.
        if (i < text.size() && text[i] == separator && count < 3) {
            ++i;
            skipBlanks();
            continue;
        }
        break;
    }
    skipBlanks();
    // A single number is never accepted as a date.
    if (i != text.size() || count < 2) return false;

    int year = 0, month = 0, day = 0, yearDigits = 0;
    int thisYear, thisMonth, thisDay;
    // Today's year is needed both for a missing year and for the two-digit window.
    DecodeDate(Today(), thisYear, thisMonth, thisDay);
    if (count == 3) {
        for (int k = 0; k < 3; ++k) {
            if (order[k] == 'y') year = numbers[k], yearDigits = digitsOf[k];
            if (order[k] == 'm') month = numbers[k];
            if (order[k] == 'd') day = numbers[k];
        }
    } else {
        // Two numbers: day and month in the format's order, this year.
        int k = 0;
        // Under "mm/dd/yyyy", "3/15" gives month 3 and day 15.
        for (char part : order) {
            if (part == 'y') continue;
            (part == 'm' ? month : day) = numbers[k++];
        }
        year = thisYear;
        yearDigits = 4;
    }
    // If the current year is 2040 the window starts at 1990: "95" becomes 1995, and "85" becomes
    // 1985, which is before 1990, so 2085. Three or four digits are taken as written.
    if (yearDigits <= 2) {
        const int windowStart = thisYear - 50;
        year += windowStart / 100 * 100;
        if (year < windowStart) year += 100;
    }
    // Month and day are checked only here, so "13/40" returns false without throwing.
    return TryEncodeDate(year, month, day, result);
}

bool TryTypedDate(const std::string& text, TDateTime& result) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    // Only spaces are trimmed; tabs or other blanks stay and make the reading fail.
    std::string day = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (day.find_first_not_of("0123456789") == std::string::npos) {
        // Digits alone: cut into the format's parts and read as if typed with separators.
        const size_t count = day.size();
        // Under "mm/dd/yyyy", "0315" becomes "03/15" (this year), "031525" becomes "03/15/25" and
        // "03152025" becomes "03/15/2025". Other lengths fail.
        if (count != 4 && count != 6 && count != 8) return false;
        const DateLayout layout = dateLayout();
        std::string cut;
        size_t at = 0;
        for (const char part : layout.order) {
            // Four digits are the day and the month of this year.
            const size_t width = part == 'y' ? count - 4 : 2;
            if (width == 0) continue;
            if (!cut.empty()) cut += layout.separator;
            cut += day.substr(at, width);
            at += width;
        }
        day = cut;
    }
    TDateTime value = 0;
    if (!TryStrToDate(day, value)) return false;
    int year, month, dayOfMonth;
    DecodeDate(value, year, month, dayOfMonth);
    // Typed dates outside 1900..2099 are refused even when TryStrToDate accepts them, such as a
    // written year 0999.
    if (year < 1900 || year > 2099) return false;
    result = value;
    return true;
}

TDateTime TypedDate(const std::string& text) {
    TDateTime r = 0;
    if (!TryTypedDate(text, r)) throw EConvertError("'" + text + "' is not a valid date");
    return r;
}

TDateTime StrToDate(const std::string& text) {
    TDateTime r = 0;
    if (!TryStrToDate(text, r)) throw EConvertError("'" + text + "' is not a valid date");
    return r;
}

}  // namespace dates
