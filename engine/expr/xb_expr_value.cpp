/*
 * Reads a TxbExpValue's variant slot in the form a caller asks for, converting between number and
 * logical where the accessor allows and falling back to an empty text or zero otherwise.
 */
#include "xb_expr_value.h"

#include "platform/core/number_format.h"

const char* xbValueTypeName(TxbValueType type) {
    static const char* const kNames[] = {"Unknown", "Empty",   "Any",    "Text",
                                         "Number",  "Integer", "Date",   "DateTime",
                                         "Boolean", "Memo",    "Pointer"};
    auto i = static_cast<unsigned>(type);
    // The table is indexed by the enum value, so Expected (11) and any higher byte give "Invalid
    // Value".
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Invalid Value";
}

const std::string& TxbExpValue::Text() const {
    // A static empty string lets Text return a reference even when the slot holds no text.
    static const std::string kEmpty;
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return kEmpty;
}

std::string& TxbExpValue::MutableText() {
    // Any number, logical or nothing in the slot is discarded in favour of an empty text.
    if (!HoldsText()) v_ = std::string();
    return std::get<std::string>(v_);
}

double TxbExpValue::Number() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* i = std::get_if<int64_t>(&v_)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
    return 0.0;
}

bool TxbExpValue::Logical() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    // A text or an empty slot reads as 0 and so is false here.
    return Number() != 0.0;
}

std::string TxbExpValue::AsText() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? "True" : "False";
    if (HoldsNumber()) return numbers::FloatToStr(Number());
    return std::string();
}
