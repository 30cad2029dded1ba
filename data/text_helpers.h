#pragma once

#include <string>

#include "platform/core/date_format.h"

// Small text operations that every screen, document and report uses. Texts are table text
// (single-byte), so counts are characters.

// True when nothing but blanks and control characters (codes up to the space) is left.
bool IsBlank(const std::string& text);

// The first or last `count` characters; the whole text when it is shorter, empty for a count
// of 0 or less.
std::string Left(const std::string& text, int count);
std::string Right(const std::string& text, int count);

// A count with its noun, one or many: "1 order", "2 orders".
std::string countOf(int count, const std::string& one, const std::string& many);

// A date as it is shown and printed: empty for a date that is not set (below day 1.0, such as
// day 0 and the -1.0 of unpaid invoice rows), else the date part in the short date format.
std::string InVal(TDateTime value);
