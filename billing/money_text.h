#pragma once

#include <string>

#include "platform/core/currency.h"

// How billing writes amounts: always from the money type, never through a floating-point
// amount that could round otherwise than the stored cents.
namespace billing {

// The display formats of the billing screens and papers.
inline constexpr const char* kMoneyEditFormat = "$,0.00;($,0.00)";        // money edits
inline constexpr const char* kStatementFormat = "#,##0.00;(#,##0.00)";    // statements
inline constexpr const char* kAgingFormat = "#,##0.00;-#,##0.00";         // aging report
inline constexpr const char* kDueAtSaleFormat = "$ #,##0.00;(#,##0.00)";  // lists' amounts due

// The amount rounded to the cent, halves away from zero.
Currency RoundToCent(Currency amount);

// The amount with two decimals right-aligned in ten characters, padded with leading blanks
// (wider amounts keep every digit).
std::string MoneyField(Currency amount);

// The amount through one of the display formats above (or any picture of the platform's
// number formatting), rounded to the cent first.
std::string FormatMoney(const std::string& picture, Currency amount);

}  // namespace billing
