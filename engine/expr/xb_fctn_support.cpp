/*
 * Shared helpers for the expression functions: typed argument readers that go through the shared
 * slot, result writers that set the slot and return its type, integer clamping, date-day checks, a
 * text-length limit, and decimal formatting. Every reader overwrites the slot, so a caller copies
 * out any value it needs before reading the next argument. xbFixedText carries the rounding that
 * Round and other number-to-text code depend on.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xb_error.h"
#include "xb_fctn.h"

double xbNumberArg(TxbExpFunction& call, int index, TxbExpValue& slot) {
    // Argument is asked for a Number, and the result is read straight from the slot.
    call.Argument(index, TxbValueType::Number, slot);
    return slot.Number();
}

double xbDateArg(TxbExpFunction& call, int index, TxbExpValue& slot) {
    call.Argument(index, TxbValueType::Date, slot);
    return slot.Number();
}

std::string xbTextArg(TxbExpFunction& call, int index, TxbExpValue& slot) {
    call.Argument(index, TxbValueType::Text, slot);
    // The text is moved out, so the slot's text is left in a moved-from state; it must not be read
    // again before the slot is next set.
    return std::move(slot.MutableText());
}

bool xbOptionalNumberArg(TxbExpFunction& call, int index, TxbExpValue& slot, double& out) {
    // Returns false both when the argument is absent and when it has a non-numeric type. The slot
    // is overwritten either way.
    if (!xbIsNumberFamily(call.Argument(index, TxbValueType::Any, slot))) return false;
    out = slot.Number();
    return true;
}

TxbValueType xbReturnNumber(TxbExpValue& slot, double x, const std::string& what) {
    // NaN and infinities become an overflow error that names the function.
    if (!std::isfinite(x)) throw EXbExpression(XbMsg::ArithmeticOverflow, {what});
    // -0.0 compares equal to 0.0, so this stores a positive zero.
    slot.SetNumber(x == 0.0 ? 0.0 : x);  // no negative zero
    return TxbValueType::Number;
}

TxbValueType xbReturnText(TxbExpValue& slot, std::string text) {
    slot.SetText(std::move(text));
    return TxbValueType::Text;
}

TxbValueType xbReturnLogical(TxbExpValue& slot, bool b) {
    slot.SetLogical(b);
    return TxbValueType::Boolean;
}

namespace {

// NaN gives 0, and values beyond the int range saturate at INT_MAX or INT_MIN instead of
// overflowing the cast.
int clampToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

}  // namespace

// Toward zero: 3.9 gives 3 and -3.9 gives -3.
int xbTruncated(double x) { return clampToInt(std::trunc(x)); }

int xbRounded(double x) { return clampToInt(std::nearbyint(x)); }

// Any value at or above the marker counts, not just the marker itself.
bool xbIsEmptyDateMarker(double x) { return x >= kXbEmptyDateMarker; }

int32_t xbDayOf(double x) {
    // Values that cannot truncate to an int32_t give day 0, which EMPTY treats as empty;
    // -2147483648.5 still truncates to INT32_MIN.
    if (std::isnan(x) || x >= 2147483648.0 || x <= -2147483649.0) return 0;
    return static_cast<int32_t>(std::trunc(x));
}

// Takes a double so that callers can pass sums that would overflow an int.
void xbCheckTextLength(double length, const std::string& function) {
    if (length > kXbMaxTextLength)
        throw EXbExpression(XbMsg::TextTooLong, {function, std::to_string(kXbMaxTextLength)});
}

std::string xbFixedText(double x, int decimals) {
    if (decimals < 0) decimals = 0;
    // Clamped to 0..40 decimals; the 400-byte buffer holds any %f output below 1e15 at that
    // precision.
    if (decimals > 40) decimals = 40;
    char buf[400];
    // Non-finite values, and those of 1e15 or more in magnitude, are left to printf's own
    // rounding.
    if (!std::isfinite(x) || std::fabs(x) >= 1e15) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
        return buf;
    }
    // Rounding works on the 15 significant digits that the double stands for, so that a
    // value stored as 2.67499999... rounds as the 2.675 it was written as.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    std::string digits;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    // Example: 9.996 prints as 9.99600000000000e+00, giving digits "999600000000000" and exponent
    // 0.
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    int intDigits = exponent + 1;  // digits before the point; may be 0 or negative
    // keep counts the digits up to the last decimal place. For 9.996 at 2 decimals it is 3; for
    // 0.0006 at 2 decimals it is -2, so nothing is kept and the value shows as 0.00.
    int keep = intDigits + decimals;
    std::string kept;
    if (keep >= 0) {
        kept = digits.substr(0, std::min<size_t>(keep, digits.size()));
        while (static_cast<int>(kept.size()) < keep) kept += '0';
        // Rounds half away from zero on the first digit dropped.
        char next = keep < static_cast<int>(digits.size()) ? digits[keep] : '0';
        if (next >= '5') {
            int i = static_cast<int>(kept.size()) - 1;
            while (i >= 0 && kept[i] == '9') kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept.insert(kept.begin(), '1');
                ++intDigits;
            }
        }
    }
    // kept holds the digits from the first significant one down to the last decimal.
    std::string intPart, fracPart;
    if (intDigits > 0) {
        intPart = kept.substr(0, std::min<size_t>(intDigits, kept.size()));
        fracPart = kept.size() > static_cast<size_t>(intDigits) ? kept.substr(intDigits) : "";
    } else {
        intPart = "0";
        // Leading zeros fill the gap after the point. For 0.006 at 2 decimals, the carry gives
        // kept "1" and intDigits -1, so the fraction is "01".
        fracPart = std::string(std::min(-intDigits, decimals), '0') + kept;
    }
    if (intPart.empty()) intPart = "0";
    fracPart.resize(decimals, '0');
    bool nonzero = intPart.find_first_not_of('0') != std::string::npos ||
                   fracPart.find_first_not_of('0') != std::string::npos;
    // A value that rounds to zero prints without a minus sign: -0.001 at 2 decimals gives "0.00".
    std::string out = (x < 0 && nonzero) ? "-" : "";
    out += intPart;
    if (decimals > 0) out += "." + fracPart;
    return out;
}
