/*
 * Converts between doubles and decimal text, always with "." as the separator and never using the
 * locale. FloatToStr rounds to 15 significant digits through std::to_chars, then writes the digits
 * out in plain form or with an exponent. TryStrToFloat accepts only plain signed decimals: short
 * ones it converts itself, and the rest go to std::from_chars. StrToFloat wraps TryStrToFloat and
 * throws EConvertError instead of returning false.
 */
#include "platform/core/number_format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/core/exception.h"

namespace numbers {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    // 15 significant digits: d.dddddddddddddde[+-]x
    char buf[40];
    // Scientific form with 14 decimals gives 15 significant digits, so 1234.5 becomes
    // "1.23450000000000e+03"; the 40-byte buffer holds the sign, the digits, the point and the
    // exponent.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    const bool negative = sci[0] == '-';
    std::string digits;
    // Collects the digits without the sign or the point, then drops trailing zeros, so 1234.5
    // leaves "12345" with exponent 3.
    for (size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Exponents from -4 to 14 print in plain form. With exponent 3 the first four digits are
    // whole, giving "1234.5", and 0.0001 (exponent -4) becomes "0." plus two zeros plus "1".
    // Values such as 1e-5 and 1e15 take the E form, "1E-5" and "1E15".
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            // When there are fewer digits than whole places, zeros fill the rest, so 1.2e5 has
            // digits "12" and gives "120000".
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return out;
}

bool TryStrToFloat(std::string_view text, double& value) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    // A leading "+" is skipped here because std::from_chars does not accept one.
    if (b < e && text[b] == '+') ++b;
    // Only plain decimal notation: from_chars alone would also take "inf", "nan" and hex.
    size_t i = b;
    const bool negative = i < e && text[i] == '-';
    if (negative) ++i;
    size_t mantissaDigits = 0, fractionDigits = 0;
    uint64_t mantissa = 0;
    while (i < e && isDigit(text[i])) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
        ++i, ++mantissaDigits;
    }
    if (i < e && text[i] == '.') {
        ++i;
        while (i < e && isDigit(text[i])) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
            ++i, ++mantissaDigits, ++fractionDigits;
        }
    }
    if (mantissaDigits == 0) return false;
    // The fast path needs the text to end right after the digits; "1E3", or text with 16 or more
    // digits, goes on to the exponent check and from_chars.
    if (i == e && mantissaDigits <= 15) {
        // The digits and the power of ten are exact doubles, so the one rounding of the
        // division gives what from_chars gives (stored numbers take this way).
        static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double v = static_cast<double>(mantissa) / kPowers[fractionDigits];
        value = negative ? -v : v;
        return true;
    }
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < e && isDigit(text[i])) ++i, ++expDigits;
        // An "e" with no digits after it, as in "1e" or "1e+", makes the text no number.
        if (expDigits == 0) return false;
    }
    if (i != e) return false;
    std::string plain(text.substr(b, e - b));
    // ".5" becomes "0.5" and "-.5" becomes "-0.5" before the conversion.
    if (plain.size() > 1 && plain[0] == '-' && plain[1] == '.') plain.insert(1, "0");
    if (!plain.empty() && plain[0] == '.') plain.insert(0, "0");
    double v = 0;
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (res.ptr != plain.data() + plain.size()) return false;
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: infinity, or zero for a tiny one.
        const bool tiny =
            plain.find("e-") != std::string::npos || plain.find("E-") != std::string::npos;
        // Beyond the range, the sign of the exponent decides: "1e400" gives infinity, "1e-400"
        // gives zero, and a leading "-" negates either one.
        v = tiny ? 0.0 : HUGE_VAL;
        if (plain[0] == '-') v = -v;
    } else if (res.ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
}

double StrToFloat(const std::string& text) {
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return v;
}

}  // namespace numbers
