/*
 * Formats a double with a picture of up to three ";"-separated sections, for positive, negative
 * and zero values. The value is first rounded with the first section's decimals to decide whether
 * it is zero or negative. That choice picks the section, whose Layout sets the rounding again and
 * the padding. render then places the whole and fraction digits into the section's literal text.
 * Infinite, huge or pictureless values fall back to FloatToStr.
 */
#include "platform/core/format_float.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/number_format.h"

namespace numbers {
namespace {

// Splits at ";" outside quotes.
std::vector<std::string> sections(const std::string& picture) {
    // Starts with one empty section so a picture without ";" yields exactly one.
    // "#,##0.00;(#,##0.00);Zero" gives three sections, and quote characters stay in the text for
    // later passes.
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : picture) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

struct Layout {
    int minWhole = 0;     // "0"s before the point
    int minFraction = 0;  // "0"s after the point
    int maxFraction = 0;  // "0"s and "#"s after the point
    bool thousands = false;
};

Layout layoutOf(const std::string& section) {
    Layout l;
    bool afterPoint = false;
    char quote = 0;
    for (char c : section) {
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            // A comma after the point never turns grouping on.
            l.thousands = l.thousands || !afterPoint;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++l.maxFraction;
                // minFraction becomes the position of the last "0" after the point, so ".0#" gives
                // a minimum of 1 and a maximum of 2.
                if (c == '0') l.minFraction = l.maxFraction;
            } else if (c == '0') {
                ++l.minWhole;
            }
        }
    }
    return l;
}

// |value| rounded to `decimals` places, halves away from zero, as whole and fraction digits.
// 15 significant digits are taken first, so 1.005 rounds as the decimal it was written as.
void roundedDigits(double value, int decimals, std::string& whole, std::string& fraction) {
    char buffer[64];
    // %.14e prints one digit, the point, fourteen digits and the exponent. The loop keeps the 15
    // digits without the point, and the exponent is read after the 'e'.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = std::atoi(p + 1);  // the first digit stands for 10^exponent
    if (std::fabs(value) == 0) exponent = 0;

    // Example: 0.006 at 2 decimals has exponent -3, so keep is 0. digits[0] is '6', so it rounds
    // up into a new leading '1' with exponent -2, giving fraction "01".
    int keep = exponent + 1 + decimals;  // digits up to the last decimal kept
    // The first digit lies beyond the last kept decimal, so the value rounds to zero.
    if (keep < 0) {
        digits.assign(1, '0');
        keep = 0;
        exponent = 0;
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // All nines carry into a new leading digit: 9.996 at two decimals becomes whole
                // "10" and fraction "00".
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Place the point: pad with zeros on either side as needed.
    const int wholeCount = exponent + 1;
    if (wholeCount <= 0) {
        whole.clear();
        fraction = std::string(-wholeCount, '0') + digits;
    } else {
        if (static_cast<int>(digits.size()) < wholeCount) digits.resize(wholeCount, '0');
        whole = digits.substr(0, wholeCount);
        fraction = digits.substr(wholeCount);
    }
    fraction.resize(decimals, '0');
    const size_t nonZero = whole.find_first_not_of('0');
    // Leading zeros are dropped; an empty whole means no whole digits, left for the section's "0"s
    // to supply.
    whole = nonZero == std::string::npos ? std::string() : whole.substr(nonZero);
}

// Puts a comma before every third digit from the right: "1234567" becomes "1,234,567".
std::string withThousands(const std::string& whole) {
    std::string out;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

std::string render(const std::string& section, const Layout& l, const std::string& wholeDigits,
                   std::string fraction) {
    std::string whole = wholeDigits;
    if (static_cast<int>(whole.size()) < l.minWhole)
        whole.insert(0, l.minWhole - whole.size(), '0');
    if (l.thousands) whole = withThousands(whole);
    // Trailing zeros are removed only down to the count of required "0"s: "0.0#" shows 2.50 as
    // "2.5".
    while (static_cast<int>(fraction.size()) > l.minFraction && fraction.back() == '0')
        fraction.pop_back();

    std::string out;
    bool wholeDone = false, fractionDone = false, afterPoint = false;
    char quote = 0;
    for (char c : section) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '0' || c == '#' || c == ',') {
            // Whole digits are written once, at the first placeholder or comma before the point,
            // and the fraction once at the first "0" or "#" after it; later placeholders add
            // nothing.
            if (!afterPoint && !wholeDone) {
                out += whole;
                wholeDone = true;
            } else if (afterPoint && !fractionDone && c != ',') {
                out += fraction;
                fractionDone = true;
            }
        } else if (c == '.' && !afterPoint) {
            if (!wholeDone) {
                out += whole;
                wholeDone = true;
            }
            afterPoint = true;
            // The point is written only with fraction digits: "0.##" shows 2 as "2" and 2.5 as
            // "2.5".
            if (!fraction.empty()) out += '.';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FormatFloat(const std::string& picture, double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e18) return FloatToStr(value);
    std::vector<std::string> parts = sections(picture);
    if (parts.front().empty() && parts.size() == 1) return FloatToStr(value);

    // Round with the first section's decimals to tell zero from a sign.
    std::string whole, fraction;
    roundedDigits(value, layoutOf(parts[0]).maxFraction, whole, fraction);
    const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    size_t pick = 0;
    // With "0.00;(0.00);Zero", -0.004 rounds to 0.00 and takes the third section, while -1 takes
    // the second. An empty section falls back to the first.
    if (zero && parts.size() >= 3 && !parts[2].empty())
        pick = 2;
    else if (!zero && value < 0 && parts.size() >= 2 && !parts[1].empty())
        pick = 1;
    const std::string& section = parts[pick];
    const Layout layout = layoutOf(section);
    // Rounds again because the chosen section may keep a different number of decimals.
    roundedDigits(value, layout.maxFraction, whole, fraction);

    // A minus is added only when the first section serves a negative value; a chosen negative
    // section prints the digits unsigned, leaving any marks to its own text.
    const std::string sign = !zero && value < 0 && pick == 0 ? "-" : "";
    return sign + render(section, layout, whole, fraction);
}

}  // namespace numbers
