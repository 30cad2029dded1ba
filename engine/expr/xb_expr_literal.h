#pragma once

#include <cstdint>
#include <string>

// Values that go into an expression text (a filter built from a customer code, a batch number,
// a date) are never pasted in raw: they are written through these functions, which raise
// EXbExpression for a value that cannot be written safely.

// The text between delimiters that it does not contain: "..." else '...' else [...]. A text
// that holds all of ", ' and ] is refused.
std::string xbTextLiteral(const std::string& text);

// A finite number in the form the expression reader takes: sign, digits, period, no exponent.
std::string xbNumberLiteral(double value);
// The same for a number given as text (blanks around it allowed); anything else is refused.
std::string xbNumberLiteral(const std::string& text);

// CTOD('yyyymmdd') of a real date: a Julian day number, or a date text as the date converter
// reads it ("yyyymmdd" or the short date format). No date, or a day that is no date, is refused.
std::string xbDateLiteral(int32_t day);
std::string xbDateLiteral(const std::string& text);
