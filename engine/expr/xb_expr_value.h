#pragma once

#include <cstdint>
#include <string>
#include <variant>

// The value types of the expression language, one byte. The names are the words that error
// messages print.
enum class TxbValueType : uint8_t {
    Unknown = 0,
    Empty = 1,
    Any = 2,
    Text = 3,
    Number = 4,
    Integer = 5,
    Date = 6,
    DateTime = 7,
    Boolean = 8,
    Memo = 9,
    Pointer = 10,
    // Reported by a function for "the type the caller expected".
    Expected = 11,
};

// "Number", "Text", ...; "Invalid Value" for a type above Pointer.
const char* xbValueTypeName(TxbValueType type);

// Number, Integer, Date and DateTime stand in for one another wherever two types are matched.
inline bool xbIsNumberFamily(TxbValueType t) {
    return t == TxbValueType::Number || t == TxbValueType::Integer || t == TxbValueType::Date ||
           t == TxbValueType::DateTime;
}

// The empty-date marker that CTOD gives for a text of length 0.
constexpr double kXbEmptyDateMarker = 1e100;

// One expression value: a text, a double, an integer, a logical, or nothing. Together with a
// TxbValueType it is the result of every node. Dates are Julian day numbers in the number slot.
class TxbExpValue {
  public:
    bool IsAssigned() const { return !std::holds_alternative<std::monostate>(v_); }
    bool HoldsText() const { return std::holds_alternative<std::string>(v_); }
    bool HoldsNumber() const {
        return std::holds_alternative<double>(v_) || std::holds_alternative<int64_t>(v_);
    }

    void Clear() { v_ = std::monostate{}; }
    void SetText(std::string s) { v_ = std::move(s); }
    void SetNumber(double x) { v_ = x; }
    void SetLogical(bool b) { v_ = b; }

    // The text slot, or an empty text for any other content.
    const std::string& Text() const;
    std::string& MutableText();  // turns the slot into a text first when it holds none
    // The number slot (an integer as a double); 0 for a text, nothing, or a logical (1 or 0).
    double Number() const;
    bool Logical() const;

    // The slot's own text conversion: a text as it is, a number in the platform's general
    // decimal form (numbers::FloatToStr), a logical as "True" or "False", nothing as empty.
    std::string AsText() const;

  private:
    std::variant<std::monostate, std::string, double, int64_t, bool> v_;
};
