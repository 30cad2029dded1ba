#pragma once

#include <string>
#include <vector>

// Scanning of expression texts with literals respected: a quoted text, a [bracketed] text and a
// {date} hide every parenthesis and comma inside them.

// Position of the delimiter that closes the literal opening at `open`, or npos.
size_t xbClosingDelimiter(const std::string& text, size_t open);
// Position of the ")" that matches the "(" at `open`, or npos.
size_t xbMatchingParen(const std::string& text, size_t open);
// The arguments of a call, split at the commas outside literals and inner parentheses (or at
// another separator: "+" gives the terms of a concatenation).
std::vector<std::string> xbSplitArguments(const std::string& text, char separator = ',');
// The deepest nesting of parentheses in the text.
int xbParenDepth(const std::string& text);
