#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/currency.h"
#include "platform/dataset/date_native.h"

// A field value of any type, or Null; what Field.Value, Locate and Lookup pass around.
class Variant {
  public:
    enum Kind { Null, Boolean, Integer, Float, Money, Date, String, Array };

    Variant() = default;
    Variant(bool b) : kind_(Boolean), value_(b) {}
    Variant(int i) : kind_(Integer), value_(static_cast<int64_t>(i)) {}
    Variant(int64_t i) : kind_(Integer), value_(i) {}
    Variant(double x) : kind_(Float), value_(x) {}
    Variant(Currency c) : kind_(Money), value_(c) {}
    Variant(const char* s) : kind_(String), value_(std::string(s)) {}
    Variant(std::string s) : kind_(String), value_(std::move(s)) {}
    Variant(std::vector<Variant> items) : kind_(Array), value_(std::move(items)) {}
    static Variant fromDateTime(TDateTime d) {
        Variant v(d);
        v.kind_ = Date;
        return v;
    }

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Null; }

    // Conversions; Null gives "", 0, false. A text that is no number or date raises
    // EConvertError.
    std::string AsString() const;
    int64_t AsInteger() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    const std::vector<Variant>& Items() const;

    // Same kind and value; Null equals only Null.
    bool operator==(const Variant& other) const;

  private:
    Kind kind_ = Null;
    std::variant<std::monostate, bool, int64_t, double, Currency, std::string, std::vector<Variant>>
        value_;
};

// A whole number in decimal, blanks around it allowed; false when the text is none or out of
// range.
bool TextToInt64(const std::string& text, int64_t& value);
