/*
 * Converts a Variant between its kinds. Each As method switches on the kind and reads the matching
 * std::variant alternative. Null gives an empty, zero or false result, text is parsed, and arrays
 * raise EConvertError. Date is stored as a double, so it converts like Float, and operator== tells
 * the two apart only by kind.
 */
#include "platform/dataset/variant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/exception.h"
#include "platform/core/number_format.h"
#include "platform/dataset/db_error.h"

namespace {
// Trims spaces only, not tabs.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}
}  // namespace

// strtoll must consume the whole trimmed text: " 42 " gives 42, "42x" stops short of the end, and
// an out-of-range value sets errno. On failure value is left unchanged.
bool TextToInt64(const std::string& text, int64_t& value) {
    std::string t = trimmed(text);
    if (t.empty()) return false;
    // errno is reset because strtoll sets it only on error.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    value = v;
    return true;
}

std::string Variant::AsString() const {
    switch (kind_) {
        case Null:
            return "";
        case Boolean:
            return std::get<bool>(value_) ? "True" : "False";
        case Integer:
            return std::to_string(std::get<int64_t>(value_));
        case Float:
            return numbers::FloatToStr(std::get<double>(value_));
        case Money: {
            // Shortest form: no trailing zero decimals.
            std::string s = std::get<Currency>(value_).toString(4);
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
            return s;
        }
        case Date:
            return datenative::DateTimeToText(std::get<double>(value_));
        case String:
            return std::get<std::string>(value_);
        case Array:
            break;
    }
    throw EConvertError("Could not convert variant array to string");
}

int64_t Variant::AsInteger() const {
    switch (kind_) {
        case Null:
            return 0;
        case Boolean:
            // True converts to -1, false to 0.
            return std::get<bool>(value_) ? -1 : 0;
        case Integer:
            return std::get<int64_t>(value_);
        case Float:
        case Date:
            // nearbyint uses the current rounding mode, by default round-half-to-even: 2.5 gives 2
            // and 3.5 gives 4.
            return static_cast<int64_t>(std::nearbyint(std::get<double>(value_)));
        case Money:
            return static_cast<int64_t>(std::nearbyint(std::get<Currency>(value_).toDouble()));
        case String: {
            int64_t v;
            // Text must be a whole number, so "1.5" throws instead of rounding.
            if (TextToInt64(std::get<std::string>(value_), v)) return v;
            throw EConvertError(dbFormat(dbmsg::InvalidInteger, {std::get<std::string>(value_)}));
        }
        case Array:
            break;
    }
    throw EConvertError("Could not convert variant array to integer");
}

double Variant::AsFloat() const {
    switch (kind_) {
        case Null:
            return 0;
        case Boolean:
            return std::get<bool>(value_) ? -1 : 0;
        case Integer:
            return static_cast<double>(std::get<int64_t>(value_));
        case Float:
        case Date:
            return std::get<double>(value_);
        case Money:
            return std::get<Currency>(value_).toDouble();
        case String: {
            double v;
            if (numbers::TryStrToFloat(std::get<std::string>(value_), v)) return v;
            throw EConvertError(dbFormat(dbmsg::InvalidFloat, {std::get<std::string>(value_)}));
        }
        case Array:
            break;
    }
    throw EConvertError("Could not convert variant array to number");
}

Currency Variant::AsCurrency() const {
    // Money is returned as is, and Integer goes through fromInt. Every other kind goes through
    // AsFloat and fromDouble, so Null gives zero and text is parsed as a float.
    if (kind_ == Money) return std::get<Currency>(value_);
    if (kind_ == Integer) return Currency::fromInt(std::get<int64_t>(value_));
    return Currency::fromDouble(AsFloat());
}

TDateTime Variant::AsDateTime() const {
    // Only text is parsed as a date. Other kinds take AsFloat's number, so arrays still throw
    // there.
    if (kind_ == String) {
        TDateTime d;
        if (datenative::TextToDateTime(std::get<std::string>(value_), d)) return d;
        throw EConvertError(dbFormat(dbmsg::InvalidDate, {std::get<std::string>(value_)}));
    }
    return AsFloat();
}

bool Variant::AsBoolean() const {
    switch (kind_) {
        case Null:
            return false;
        case Boolean:
            return std::get<bool>(value_);
        case String: {
            const std::string& s = std::get<std::string>(value_);
            std::string t = trimmed(s);
            // Only the first non-space character counts: "yes" and "True" give true, "no" gives
            // false. Empty text or any other first character throws.
            if (!t.empty()) {
                char c = t[0];
                if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return true;
                if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return false;
            }
            throw EConvertError(dbFormat(dbmsg::InvalidBoolean, {s}));
        }
        case Array:
            throw EConvertError("Could not convert variant array to boolean");
        default:
            // Integer, Float, Money and Date are true when not zero.
            return AsFloat() != 0;
    }
}

const std::vector<Variant>& Variant::Items() const {
    // Non-arrays get a shared empty vector, so callers can loop over the items without checking
    // the kind.
    static const std::vector<Variant> none;
    if (kind_ != Array) return none;
    return std::get<std::vector<Variant>>(value_);
}

bool Variant::operator==(const Variant& other) const {
    // The kind is compared too, so Integer 1 differs from Float 1.0, and a Date differs from a
    // Float with the same number.
    return kind_ == other.kind_ && value_ == other.value_;
}
