// Typed field values: the stored form, text form and limits of each field type.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/core/number_format.h"
#include "xb_bytes.h"
#include "xb_constants.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_field.h"
#include "xb_text.h"

namespace {

// Julian day number of 1 January of year 1 minus one: T fields count days from there.
constexpr double kTimeDayBase = 1721425;
// The second 4-byte integer of a T field counts milliseconds within the day.
constexpr double kMsPerDay = 86400000;

// The digits of "%.*f" for values whose scaled form rounds without doubt: value × 10^decimals
// below 2^40 is off by at most 2^-13 from the exact product, so a fraction at least 0.001 away
// from one half rounds to the same whole number as printf rounds the exact value.
// Returns the length of the text written to `out` (32 bytes at least), 0 when the value needs
// the general way.
size_t fixedTextQuick(double value, int decimals, char* out) {
    // Only 0 to 9 decimals take this path; more return 0 and use the general way.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9) return 0;
    const double scaled = value * kPowers[decimals];
    // 2^40; NaN fails the comparison and returns 0 too.
    if (!(std::fabs(scaled) < 1099511627776.0)) return 0;  // also NaN
    const double whole = std::nearbyint(scaled);
    // Fractions within 0.001 of one half give up: a scaled 12.4995 differs from 12 by 0.4995, so
    // the general way decides.
    if (std::fabs(scaled - whole) > 0.499) return 0;
    // Below 2^40 in size, the whole number fits int64 exactly.
    const auto n = static_cast<int64_t>(whole);
    // The digits from the last, at least one before the point.
    char digits[24];
    char* const stop = digits + sizeof digits;
    char* first = stop;
    uint64_t v = static_cast<uint64_t>(n < 0 ? -n : n);
    do {
        *--first = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 || stop - first <= decimals);
    const size_t before = static_cast<size_t>(stop - first) - static_cast<size_t>(decimals);
    char* o = out;
    // The sign comes from the rounded whole number, so -0.001 with 2 decimals rounds to 0 and
    // gives "0.00" without "-".
    if (n < 0) *o++ = '-';
    std::memcpy(o, first, before);
    o += before;
    if (decimals > 0) {
        *o++ = '.';
        std::memcpy(o, first + before, static_cast<size_t>(decimals));
        o += decimals;
    }
    return static_cast<size_t>(o - out);
}

// The value as fixed-point text with `decimals` places; no "-" in front of a zero.
std::string fixedText(double value, int decimals) {
    char quick[32];
    if (const size_t length = fixedTextQuick(value, decimals, quick))
        return std::string(quick, length);
    std::string out;
    // to_chars gives exactly the digits of printf's "%.*f", without its parsing and locking.
    char buf[400];
    // If 400 bytes cannot hold the text, as with a huge value and many decimals, snprintf measures
    // it and then fills it.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) {
        out.assign(buf, r.ptr);
    } else {
        const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
        // The extra byte takes snprintf's terminator and is popped afterwards.
        out.assign(static_cast<size_t>(size) + 1, '\0');
        std::snprintf(out.data(), out.size(), "%.*f", decimals, value);
        out.pop_back();
    }
    // Text made only of "-", "0" and "." after the minus is a zero: "-0.00" becomes "0.00".
    if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1);
    return out;
}

int32_t getInt32(const char* p) {
    // Read as unsigned little-endian and reinterpreted, so 0xFFFFFFFF gives -1.
    return static_cast<int32_t>(xbbytes::getLE32(reinterpret_cast<const uint8_t*>(p)));
}
void putInt32(char* p, int32_t v) {
    xbbytes::putLE32(reinterpret_cast<uint8_t*>(p), static_cast<uint32_t>(v));
}

}  // namespace

int32_t GSO_dBaseFld::GetDate(const std::string& name) {
    // Raises unless the field is of type D.
    return GetDateAt(TypedFieldDesc(name, 'D'));
}

int32_t GSO_dBaseFld::GetDateAt(int n) {
    if (!inRange(n)) return 0;
    const std::string raw = GetRawAt(n);
    try {
        // A conversion error becomes a message naming the file, the field and the raw text;
        // invalidStored never returns.
        return xbDate().TextToDay(raw);
    } catch (const EConvertError&) {
        invalidStored(XbMsg::InvalidDateInField, n, raw);
    }
}

void GSO_dBaseFld::PutDate(const std::string& name, int32_t day) {
    PutDateAt(TypedFieldDesc(name, 'D'), day);
}

void GSO_dBaseFld::PutDateAt(int n, int32_t day) {
    if (!inRange(n) || at(n).Type() != 'D') return;
    // -1 is refused as a day value.
    if (day == -1) throw EXbError(XbMsg::InvalidFieldValue, {"Date", at(n).Name()});
    char digits[8];
    // When DayToDigits gives eight digits they go straight into the field; otherwise the text from
    // DayToStored is written.
    if (xbDate().DayToDigits(day, digits))
        putField(n, digits, sizeof digits);
    else
        PutRawAt(n, xbDate().DayToStored(day));
}

bool GSO_dBaseFld::GetLogical(const std::string& name) {
    return GetLogicalAt(TypedFieldDesc(name, 'L'));
}

bool GSO_dBaseFld::GetLogicalAt(int n) {
    if (!inRange(n)) return false;
    // Only the field's first byte is read.
    const char c = CurrentRecord()[at(n).Offset()];
    // The c != 0 test is needed because strchr matches the terminator for '\0'.
    return c != 0 && std::strchr(xb::kTrueChars, c) != nullptr;
}

void GSO_dBaseFld::PutLogical(const std::string& name, bool value) {
    PutLogicalAt(TypedFieldDesc(name, 'L'), value);
}

void GSO_dBaseFld::PutLogicalAt(int n, bool value) {
    if (!inRange(n)) return;
    // Unlike PutDateAt, a field of another type raises here rather than being skipped.
    if (at(n).Type() != 'L') throw EXbError(XbMsg::InvalidFieldValue, {"Logical", at(n).Name()});
    PutRawAt(n, value ? "T" : "F");
}

double GSO_dBaseFld::GetNumber(const std::string& name) {
    return GetNumberAt(TypedFieldDesc(name, 'N'));
}

double GSO_dBaseFld::GetNumberAt(int n) {
    if (!inRange(n)) return 0;
    const TxbDBFFields& f = at(n);
    const char* p = CurrentRecord() + f.Offset();
    if (isBinary(f.Type())) {
        switch (f.Type()) {
            case 'B': {
                double d;
                // B: the 8 bytes are copied as a double in host byte order.
                std::memcpy(&d, p, sizeof d);
                return d;
            }
            case 'Y': {
                int64_t v;
                std::memcpy(&v, p, sizeof v);
                // Y: a 64-bit integer in ten-thousandths: 123456 reads as 12.3456.
                return static_cast<double>(v) / 10000.0;
            }
            case 'T': {
                const int32_t day = getInt32(p);
                const int32_t ms = getInt32(p + 4);
                if (day == 0 && ms == 0) return 0;
                // T: (day − base) × ms per day + ms; day 1721426 with ms 1000 reads as 86401000.
                // Both zero read as 0.
                return (day - kTimeDayBase) * kMsPerDay + ms;
            }
            default:  // G, I, M: a 4-byte integer, four blanks read as 0
                // Four blanks are what WriteMemoAt's PutRawAt(n, "") leaves in a non-binary
                // pointer field.
                if (std::memcmp(p, "    ", 4) == 0) return 0;
                return getInt32(p);
        }
    }
    // Read in place: a scan reads this for every record.
    std::string_view text(p, static_cast<size_t>(f.Width()));
    const size_t first = text.find_first_not_of(' ');
    // A field of only blanks reads as 0.
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    double value;
    // Text that does not parse raises with the file, field and trimmed text.
    if (!numbers::TryStrToFloat(text, value))
        invalidStored(XbMsg::InvalidNumericInField, n, std::string(text));
    return value;
}

void GSO_dBaseFld::PutNumber(const std::string& name, double value) {
    PutNumberAt(TypedFieldDesc(name, 'N'), value);
}

void GSO_dBaseFld::PutNumberAt(int n, double value) {
    if (!inRange(n)) return;
    const TxbDBFFields& f = at(n);
    const char t = f.Type();
    // Most numbers of most tables: digits straight into the record.
    if (t == 'N' || t == 'F') {
        char quick[32];
        const size_t length = fixedTextQuick(value, f.Decimals(), quick);
        // 3.14159 with 2 decimals gives "3.14" (4 bytes); in a width-5 field putField right-aligns
        // it to " 3.14".
        if (length > 0 && length <= static_cast<size_t>(f.Width())) {
            putField(n, quick, length);
            return;
        }
    }
    // I, T and Y count only in Visual tables; C, D and L are always refused.
    const bool numeric = std::strchr("BFGMN", t) != nullptr ||
                         (Version() == xbver::kVisual && std::strchr("ITY", t) != nullptr);
    if (t == 0 || !numeric) throw EXbError(XbMsg::FieldIncorrectType, {f.Name()});
    // Infinities and NaN are refused before any byte changes.
    if (!std::isfinite(value)) throw EXbError(XbMsg::InvalidFieldValue, {"Number", f.Name()});
    if (isBinary(t)) {
        char* p = CurrentRecord() + f.Offset();
        const auto tooBig = [&] {
            throw EXbError(XbMsg::NumericTooBig, {f.Name() + " - " + numbers::FloatToStr(value)});
        };
        switch (t) {
            case 'B':
                std::memcpy(p, &value, sizeof value);
                break;
            case 'Y': {
                const double scaled = std::nearbyint(value * 10000.0);  // halves to even
                // 9.2e18 stays below the int64 limit, so the cast is defined.
                if (std::fabs(scaled) >= 9.2e18) tooBig();
                const int64_t v = static_cast<int64_t>(scaled);
                std::memcpy(p, &v, sizeof v);
                break;
            }
            case 'T': {
                // A zero stores all-zero bytes, which GetNumberAt reads back as 0.
                if (value == 0) {
                    std::memset(p, 0, 8);
                    break;
                }
                // The day is truncated toward zero and the rest is milliseconds: 86401000 gives
                // day 1, stored as 1721426, and ms 1000.
                const double day = std::trunc(value / kMsPerDay);
                // The bound keeps day plus the base within int32.
                if (std::fabs(day) > 2.0e9) tooBig();
                putInt32(p, static_cast<int32_t>(day + kTimeDayBase));
                putInt32(p + 4, static_cast<int32_t>(std::trunc(value - day * kMsPerDay)));
                break;
            }
            default: {  // G, I, M
                const double whole = std::trunc(value);
                if (whole < -2147483648.0 || whole > 2147483647.0) tooBig();
                putInt32(p, static_cast<int32_t>(whole));
            }
        }
        // The binary cases write bytes directly, so the change flags are set here.
        touch(n);
        return;
    }
    // The general way never cuts digits: 12345.6 with 2 decimals gives "12345.60", 8 characters,
    // which a width-7 field refuses.
    const std::string text = fixedText(value, f.Decimals());
    if (static_cast<int>(text.size()) > f.Width())
        throw EXbError(XbMsg::NumericTooBig, {f.Name() + " - " + text});
    PutRawAt(n, text);
}

std::string GSO_dBaseFld::GetText(const std::string& name) {
    // Any field type is accepted; each gets its own text form.
    return GetTextAt(numberOrThrow(name));
}

std::string GSO_dBaseFld::GetTextAt(int n) {
    if (!inRange(n)) return std::string();
    const TxbDBFFields& f = at(n);
    const char t = f.Type();
    if (IsMemoField(n)) {
        // M fields give their text; G and B give a marker, upper-case when a memo is attached or
        // waiting.
        if (t == 'M') return MemoTextAt(n);
        const bool attached =
            pendingMemo(n) ||
            (isBinary(t) ? MemoBlockAt(n) > 0 : xbTrimSpaces(GetRawAt(n)).compare("0") > 0);
        if (t == 'G') return attached ? "-GENERAL--" : "-general--";
        return attached ? "--BINARY--" : "--binary--";
    }
    // Binary numbers of version 0x30 tables have no text of their own: show the value.
    if (isBinary(t)) return numbers::FloatToStr(GetNumberAt(n));
    switch (t) {
        case 'D': {
            const std::string raw = GetRawAt(n);
            return xbTrimSpacesRight(xbDate().DayToLocal(xbDate().TextToDay(raw)));
        }
        case 'N':
        case 'F': {
            const std::string text = xbTrimSpaces(GetRawAt(n));
            // A blank N field shows zero with the field's decimals: "0.00" for 2.
            return text.empty() ? fixedText(0, f.Decimals()) : text;
        }
        case 'L':
            return GetLogicalAt(n) ? "T" : "F";
        default:
            // Trailing blanks are trimmed; leading ones stay.
            return xbTrimSpacesRight(GetRawAt(n));
    }
}

void GSO_dBaseFld::PutText(const std::string& name, const std::string& text) {
    PutTextAt(numberOrThrow(name), text);
}

void GSO_dBaseFld::putNumberText(int n, const std::string& text) {
    // Only trailing blanks are trimmed; empty text stores 0.
    const std::string t = xbTrimSpacesRight(text);
    double value = 0;
    if (!t.empty() && !numbers::TryStrToFloat(t, value))
        throw EXbError(XbMsg::InvalidFieldValue, {"Number", at(n).Name()});
    PutNumberAt(n, value);
}

void GSO_dBaseFld::PutTextAt(int n, const std::string& text) {
    if (!inRange(n)) return;
    const TxbDBFFields& f = at(n);
    const char t = f.Type();
    if (IsMemoField(n)) {
        // Memo text waits for the record's write; empty text clears the field at once.
        WriteMemoAt(n, text.data(), static_cast<uint32_t>(text.size()));
        return;
    }
    if (t == 'N' || t == 'F' || isBinary(t)) {
        putNumberText(n, text);
        return;
    }
    switch (t) {
        case 'D': {
            // An impossible date is refused, never stored as another day.
            const std::string t = xbTrimSpacesRight(text);
            int32_t day = 0;
            try {
                // Blank text stores day 0.
                if (xbDate().ImpossibleDigits(t)) invalidStored(XbMsg::InvalidDateInField, n, t);
                day = t.empty() ? 0 : xbDate().TextToDay(t);
            } catch (const EConvertError&) {
                invalidStored(XbMsg::InvalidDateInField, n, t);
            }
            PutDateAt(n, day);
            return;
        }
        case 'L': {
            // Empty text counts as false.
            const char c = text.empty() ? 'F' : text[0];
            bool value;
            // The c != 0 tests are needed because strchr matches the terminator.
            if (std::strchr(xb::kTrueChars, c) && c != 0) {
                value = true;
            } else if (std::strchr(xb::kFalseChars, c) && c != 0) {
                value = false;
            } else {
                double number;
                // Text whose first character is in neither list is read as a number; a nonzero
                // whole part means true.
                if (!numbers::TryStrToFloat(text, number))
                    throw EXbError(XbMsg::InvalidFieldValue, {"Logical", f.Name()});
                value = std::trunc(number) != 0;
            }
            PutLogicalAt(n, value);
            return;
        }
        default:
            // Nothing is cut silently: only blanks may stand beyond the field's width.
            if (text.size() > static_cast<size_t>(f.Width()) &&
                text.find_first_not_of(' ', static_cast<size_t>(f.Width())) != std::string::npos)
                throw EXbError(XbMsg::ValueTooLongForField, {f.Name()});
            // Text longer than the width reaches here only with blanks beyond it, which putField
            // cuts off: "AB   " in a width-2 field stores "AB".
            PutRawAt(n, text);
    }
}
