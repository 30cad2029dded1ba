#pragma once

#include <string>
#include <string_view>

// Text crosses between the tables' single-byte code page (Windows-1252, the "ANSI" page) and
// Unicode only at the edge: widgets, printing, files the program shares with Linux tools.
namespace text {

// The Unicode character of one code-page byte. The five bytes the code page leaves undefined
// stand for the control characters of the same number, so every byte survives a round trip.
char32_t ansiToUnicode(unsigned char byte);

// The code-page byte of a Unicode character; '?' for a character the code page lacks.
char unicodeToAnsi(char32_t ch);

// Windows-1252 bytes to UTF-8, and back ('?' for characters the code page lacks and for bytes
// that are not UTF-8).
std::string ansiToUtf8(std::string_view ansi);
std::string utf8ToAnsi(std::string_view utf8);

}  // namespace text
