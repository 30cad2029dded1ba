#include "xb_date.h"

#include <cctype>
#include <cstring>

#include "platform/core/date_format.h"
#include "xb_text.h"

namespace {

// The short date format in capitals, its year widened to four digits (M/D/YY -> M/D/YYYY).
std::string widenedShortFormat() {
    std::string f = xbUpperCase(dates::ShortDateFormat());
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
    if (!dates::TryEncodeDate(year, month, dayOfMonth, d)) return 0;
    return static_cast<int32_t>(d) + kDayOffset;
}

int32_t TxbDBFDate::TodayDay() const { return static_cast<int32_t>(dates::Today()) + kDayOffset; }

int TxbDBFDate::DayOfWeekOf(int32_t day) const {
    if (day <= 0) return 0;
    return dates::DayOfWeek(static_cast<double>(day) - kDayOffset);
}

std::string TxbDBFDate::DayToStored(int32_t day) const {
    std::string out(8, ' ');
    if (DayToDigits(day, out.data())) return out;
    return dates::FormatDateTime("yyyymmdd", static_cast<double>(day) - kDayOffset);
}

bool TxbDBFDate::DayToDigits(int32_t day, char* out) const {
    if (day <= 0) {
        std::memset(out, ' ', 8);
        return true;
    }
    // 1 January of year 1 to 31 December 9999; the rest goes the general way.
    if (day < 1721426 || day > 5373484) return false;
    // Julian day to the Gregorian calendar in whole numbers (every stored date of an append
    // passes here); every step stays within 32 unsigned bits for these days.
    uint32_t l = static_cast<uint32_t>(day) + 68569;
    const uint32_t n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const uint32_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const uint32_t j = 80 * l / 2447;
    const uint32_t dayOfMonth = l - 2447 * j / 80;
    l = j / 11;
    const uint32_t month = j + 2 - 12 * l;
    uint32_t year = 100 * (n - 49) + i + l;
    for (int k = 3; k >= 0; --k, year /= 10) out[k] = static_cast<char>('0' + year % 10);
    out[4] = static_cast<char>('0' + month / 10);
    out[5] = static_cast<char>('0' + month % 10);
    out[6] = static_cast<char>('0' + dayOfMonth / 10);
    out[7] = static_cast<char>('0' + dayOfMonth % 10);
    return true;
}

std::string TxbDBFDate::DayToLocal(int32_t day) const {
    const std::string format = widenedShortFormat();
    if (day <= 0) return std::string(format.size(), ' ');
    return dates::FormatDateTime(format, static_cast<double>(day) - kDayOffset);
}

bool TxbDBFDate::ImpossibleDigits(const std::string& text) const {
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
    return static_cast<int32_t>(dates::StrToDate(t)) + kDayOffset;
}

const TxbDBFDate& xbDate() {
    static const TxbDBFDate instance;
    return instance;
}
