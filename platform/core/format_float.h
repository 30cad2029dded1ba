#pragma once

#include <string>

namespace numbers {

// A number written through a picture, as the platform's number formatting does:
// up to three sections separated by ";" (zero and more; below zero, shown without its sign;
// zero); "0" a digit that is always shown, "#" a digit shown when significant, "." the decimal
// point (always "."), "," anywhere among the whole-number digits for thousands separators, text
// in single or double quotes copied, any other character copied. The value is rounded to the
// section's decimals, halves away from zero, before a section is chosen.
// FormatFloat("$,0.00;($,0.00)", -1234.5) is "($1,234.50)".
std::string FormatFloat(const std::string& picture, double value);

}  // namespace numbers
