#include "billing/money_text.h"

#include "platform/core/format_float.h"

namespace billing {

namespace {
constexpr int64_t kUnitsPerCent = Currency::kScale / 100;
}

Currency RoundToCent(Currency amount) {
    const int64_t units = amount.units();
    const int64_t magnitude = units < 0 ? -units : units;
    const int64_t cents = (magnitude + kUnitsPerCent / 2) / kUnitsPerCent;
    return Currency::fromUnits((units < 0 ? -cents : cents) * kUnitsPerCent);
}

std::string MoneyField(Currency amount) {
    std::string text = RoundToCent(amount).toString(2);
    if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
    return text;
}

std::string FormatMoney(const std::string& picture, Currency amount) {
    // Whole cents as a double lie within a hair of their value, so the picture's own rounding
    // to two decimals can never move them.
    const int64_t cents = RoundToCent(amount).units() / kUnitsPerCent;
    return numbers::FormatFloat(picture, static_cast<double>(cents) / 100.0);
}

}  // namespace billing
