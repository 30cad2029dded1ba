#pragma once

#include <string>
#include <string_view>

// Number <-> text conversions of the program. The decimal separator is always "."; nothing
// here depends on the machine's locale.
namespace numbers {

// General decimal text with up to 15 significant digits: "12.5", "0.0001", "1E-5", "1.5E20".
std::string FloatToStr(double value);

// Reads an optionally signed decimal number ("12", "-1.5", ".5", "1E3"), blanks around it
// allowed. False (value untouched) for anything else.
bool TryStrToFloat(std::string_view text, double& value);
// As TryStrToFloat; a text that is no number raises EConvertError.
double StrToFloat(const std::string& text);

}  // namespace numbers
