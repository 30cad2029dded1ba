/*
 * Converts between TDateTime values (days since the header's day 0, with the time of day as the
 * fraction) and the native formats of date fields, and between TDateTime and text. The stamp-date
 * pair and the millisecond pair each undo the other. TextToDateTime reads a date, then an optional
 * hours and minutes with optional seconds.
 */
#include "platform/dataset/date_native.h"

#include <cmath>
#include <cstdio>

namespace datenative {

int32_t DateTimeToStampDate(TDateTime value) {
    // floor, not truncation, so a time before day 0 keeps its own day: -0.25 gives day -1, stamp
    // 693593.
    return static_cast<int32_t>(std::floor(value)) + kDateDelta;
}

TDateTime StampDateToDateTime(int32_t day) { return static_cast<double>(day - kDateDelta); }

double DateTimeToMSecs(TDateTime value) {
    double day = std::floor(value);
    double frac = value - day;
    // Example: 1.5 gives (1 + 693594) * 86400000 + 43200000 milliseconds; rounding removes float
    // noise left by the fraction.
    return std::round((day + kDateDelta) * kMSecsPerDay + frac * kMSecsPerDay);
}

TDateTime MSecsToDateTime(double msecs) {
    double day = std::floor(msecs / kMSecsPerDay);
    // rest stays in [0, kMSecsPerDay), so the fraction of the result is never negative.
    double rest = msecs - day * kMSecsPerDay;
    return (day - kDateDelta) + rest / kMSecsPerDay;
}

std::string DateTimeToText(TDateTime value) {
    std::string text = dates::DateToStr(value);
    int h, n, s, ms;
    dates::DecodeTime(value, h, n, s, ms);
    // Milliseconds are ignored, so a time of 00:00:00.500 prints as the date alone.
    if (h == 0 && n == 0 && s == 0) return text;
    return text + dates::FormatDateTime(" hh:nn:ss", value);
}

bool TextToDateTime(const std::string& text, TDateTime& value) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    size_t blank = text.find(' ', b);
    TDateTime date;
    // The date part runs from the first non-blank to the next blank, or to the end; value is left
    // untouched on every false return.
    if (!dates::TryStrToDate(text.substr(b, blank == std::string::npos ? blank : blank - b),
                             date)) {
        return false;
    }
    size_t t = blank == std::string::npos ? blank : text.find_first_not_of(' ', blank);
    if (t == std::string::npos) {
        value = date;
        return true;
    }
    int h = 0, n = 0, s = 0, used = 0;
    const char* p = text.c_str() + t;
    // %n records how many characters the hours and minutes took: "9:05" sets h 9, n 5, used 4.
    if (std::sscanf(p, "%2d:%2d%n", &h, &n, &used) != 2) return false;
    p += used;
    if (*p == ':') {
        if (std::sscanf(p + 1, "%2d%n", &s, &used) != 1) return false;
        p += 1 + used;
    }
    while (*p == ' ') ++p;
    TDateTime time;
    // Anything left after trailing blanks, or a time TryEncodeTime refuses such as 25:00, fails.
    if (*p || !dates::TryEncodeTime(h, n, s, 0, time)) return false;
    value = date + time;
    return true;
}

}  // namespace datenative
