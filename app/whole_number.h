#pragma once

#include <QString>
#include <optional>
#include <string>

// A stored text as a whole number (blanks around it allowed); nothing for anything else, an
// empty text included.
std::optional<int> parseWholeNumber(const std::string& text);
// A box's text as a whole number; "1,234" is read too when `thousands` is set. Anything else
// (an empty box included) raises EConvertError with the platform's conversion message.
int wholeNumber(const QString& text, bool thousands = false);
// A whole number shown with thousands separators ("12,345").
QString withThousands(int value);
