#pragma once

#include <string>

#include "platform/core/date_format.h"

namespace dates {

// A day as a date box takes it from the keyboard: what TryStrToDate reads, or the digits alone
// in the format's order, two for the day and the month and none, two or four for the year
// ("1120", "112026", "11202026"); the year lies from 1900 to 2099. Blanks around it are dropped.
bool TryTypedDate(const std::string& text, TDateTime& result);
TDateTime TypedDate(const std::string& text);  // EConvertError "'%s' is not a valid date"

}  // namespace dates
