#pragma once

#include <string>

// Text functions of the engine. Texts are single-byte Windows-1252; comparison and case do not
// depend on the machine's locale.

// Comparison of two texts, case-sensitive or not; negative, 0 or positive.
int xbCompareExact(const std::string& a, const std::string& b);
int xbCompareIgnoreCase(const std::string& a, const std::string& b);
int xbCompareExactZ(const char* a, const char* b);
int xbCompareIgnoreCaseZ(const char* a, const char* b);
// 1-based position of `needle` in `text`, 0 when absent.
int xbPositionOf(const std::string& needle, const std::string& text);
std::string xbLowerCase(const std::string& text);
std::string xbUpperCase(const std::string& text);
char xbUpperChar(char c);
char xbLowerChar(char c);
// Upper case for the letters a to z only.
std::string xbUpperAscii(std::string text);

// See the wildcard rules of the expression layer's partial compare; nonzero for a match.
int WildcardMatch(const std::string& pattern, const std::string& text);

// Characters of codes 0 to 32 removed at the end, the start, or both (the TRIM family).
std::string xbTrimRight(const std::string& text);
std::string xbTrimLeft(const std::string& text);
std::string xbTrimBoth(const std::string& text);
// Spaces alone removed at the end, or at both ends (names and values read from fixed-width
// fields and descriptors).
std::string xbTrimSpacesRight(std::string text);
std::string xbTrimSpaces(const std::string& text);
