#include "platform/dataset/date_native.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace datenative {

namespace {
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}
// Day number of a proleptic Gregorian date, 1 January of year 1 being day 1.
int64_t stampDay(int y, int m, int d) {
    int64_t yy = y - 1;
    int64_t n = yy * 365 + yy / 4 - yy / 100 + yy / 400;
    for (int i = 1; i < m; ++i) n += daysInMonth(y, i);
    return n + d;
}
}  // namespace

int32_t DateTimeToStampDate(TDateTime value) {
    return static_cast<int32_t>(std::floor(value)) + kDateDelta;
}

TDateTime StampDateToDateTime(int32_t day) { return static_cast<double>(day - kDateDelta); }

double DateTimeToMSecs(TDateTime value) {
    double day = std::floor(value);
    double frac = value - day;
    return std::round((day + kDateDelta) * kMSecsPerDay + frac * kMSecsPerDay);
}

TDateTime MSecsToDateTime(double msecs) {
    double day = std::floor(msecs / kMSecsPerDay);
    double rest = msecs - day * kMSecsPerDay;
    return (day - kDateDelta) + rest / kMSecsPerDay;
}

bool DecodeDate(TDateTime value, int& year, int& month, int& day) {
    int64_t n = static_cast<int64_t>(std::floor(value)) + kDateDelta;  // day 1 = 1 Jan 0001
    if (n < 1) return false;
    int64_t d = n - 1;
    int64_t y400 = d / 146097;
    d %= 146097;
    int64_t y100 = d / 36524;
    if (y100 == 4) y100 = 3;
    d -= y100 * 36524;
    int64_t y4 = d / 1461;
    d %= 1461;
    int64_t y1 = d / 365;
    if (y1 == 4) y1 = 3;
    d -= y1 * 365;
    int y = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    int m = 1;
    while (d >= daysInMonth(y, m)) d -= daysInMonth(y, m++);
    year = y;
    month = m;
    day = static_cast<int>(d) + 1;
    return true;
}

bool EncodeDate(int year, int month, int day, TDateTime& value) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month)) {
        return false;
    }
    value = static_cast<double>(stampDay(year, month, day) - kDateDelta);
    return true;
}

std::string DateToText(TDateTime value) {
    int y, m, d;
    if (!DecodeDate(value, y, m, d)) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
    return buf;
}

std::string DateTimeToText(TDateTime value) {
    std::string text = DateToText(value);
    long long ms = static_cast<long long>(std::llround((value - std::floor(value)) * kMSecsPerDay));
    long long secs = ms / 1000;
    if (secs == 0 || text.empty()) return text;
    char buf[48];
    std::snprintf(buf, sizeof buf, " %02lld:%02lld:%02lld", secs / 3600, secs / 60 % 60, secs % 60);
    return text + buf;
}

bool TextToDateTime(const std::string& text, TDateTime& value) {
    int m = 0, d = 0, y = 0, h = 0, n = 0, s = 0, used = 0;
    const char* p = text.c_str();
    while (*p == ' ') ++p;
    if (std::sscanf(p, "%d/%d/%d%n", &m, &d, &y, &used) != 3) return false;
    const char* yearText = p;
    p += used;
    // A year written with two digits.
    const char* slash = yearText;
    for (int i = 0; i < 2; ++i) slash = std::strchr(slash, '/') + 1;
    if (p - slash <= 2) y += y >= 50 ? 1900 : 2000;
    while (*p == ' ') ++p;
    if (*p) {
        int got = std::sscanf(p, "%d:%d%n", &h, &n, &used);
        if (got != 2) return false;
        p += used;
        if (*p == ':') {
            if (std::sscanf(p + 1, "%d%n", &s, &used) != 1) return false;
            p += 1 + used;
        }
        while (*p == ' ') ++p;
        if (*p || h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59) return false;
    }
    TDateTime date;
    if (!EncodeDate(y, m, d, date)) return false;
    value = date + (h * 3600 + n * 60 + s) / 86400.0;
    return true;
}

}  // namespace datenative
