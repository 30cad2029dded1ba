/*
 * Writes values as text that an expression can hold: text between a delimiter it lacks, a finite
 * number in fixed notation with the fewest digits that read back exactly, and a real date as CTOD.
 * Unwritable values raise EXbExpression.
 */
#include "xb_expr_literal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/exception.h"
#include "platform/core/number_format.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_expr_value.h"
#include "xb_fctn.h"

std::string xbTextLiteral(const std::string& text) {
    if (text.find('"') == std::string::npos) return '"' + text + '"';
    if (text.find('\'') == std::string::npos) return '\'' + text + '\'';
    if (text.find(']') == std::string::npos) return '[' + text + ']';
    throw EXbExpression(XbMsg::LiteralNotQuotable, {text});
}

std::string xbNumberLiteral(double value) {
    if (!std::isfinite(value))
        throw EXbExpression(XbMsg::NotANumberLiteral, {numbers::FloatToStr(value)});
    char buf[400];
    int precision = 1;
    // Finds the smallest %g precision that reads back as the same double; if none up to 16 does,
    // the loop ends at 17.
    for (; precision < 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    // The exponent of that precision turns the count of significant digits into decimals: 0.1
    // gives exponent -1 and one decimal, "0.1"; 1500 gives precision 2, exponent 3 and no
    // decimals, "1500".
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    int decimals = std::max(0, precision - 1 - exponent);
    // Negative zero is written as plain 0.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value == 0 ? 0.0 : value);
    return buf;
}

std::string xbNumberLiteral(const std::string& text) {
    double value = 0;
    if (!numbers::TryStrToFloat(text, value) || !std::isfinite(value))
        throw EXbExpression(XbMsg::NotANumberLiteral, {text});
    return xbNumberLiteral(value);
}

std::string xbDateLiteral(int32_t day) {
    const TxbDBFDate& dates = xbDate();
    std::string stored = day > 0 ? dates.DayToStored(day) : std::string();
    bool real = false;
    // A day counts as real only when its stored form is eight digits and it survives a round trip
    // through year, month and day.
    if (stored.size() == 8 && stored.find_first_not_of("0123456789") == std::string::npos) {
        int y = 0, m = 0, d = 0;
        dates.DayToParts(day, y, m, d);
        real = dates.PartsToDay(y, m, d) == day;
    }
    if (!real) throw EXbExpression(XbMsg::NotADateLiteral, {std::to_string(day)});
    return "CTOD('" + stored + "')";
}

std::string xbDateLiteral(const std::string& text) {
    int32_t day = 0;
    try {
        day = xbDate().TextToDay(text);
    } catch (const EConvertError&) {
        day = 0;
    }
    // An impossible eight-digit date reads as 30 December 1899; refuse it rather than search
    // for that day.
    std::string t = xbTrimBoth(text);
    bool eightDigits = t.size() == 8 && t.find_first_not_of("0123456789") == std::string::npos;
    // The text "18991230" itself still names that day and is kept.
    if (day == TxbDBFDate::kDayOffset && eightDigits && t != "18991230") day = 0;
    if (day <= 0) throw EXbExpression(XbMsg::NotADateLiteral, {text});
    return xbDateLiteral(day);
}
