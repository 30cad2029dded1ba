/*
 * Scans expression text while stepping over literals. closerOf gives the closing delimiter of a
 * quote, bracket or brace, and each scanner jumps from an opener straight to its closer, so
 * parentheses and separators inside literals are never counted.
 */
#include "engine/xb_expr_scan.h"

namespace {

char closerOf(char c) {
    switch (c) {
        case '"':
            return '"';
        case '\'':
            return '\'';
        case '[':
            return ']';
        case '{':
            return '}';
        default:
            return 0;
    }
}

}  // namespace

size_t xbClosingDelimiter(const std::string& text, size_t open) {
    // A quote closes at the next identical quote; no escape is recognised.
    char closer = closerOf(text[open]);
    return closer ? text.find(closer, open + 1) : std::string::npos;
}

size_t xbMatchingParen(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (closerOf(c)) {
            // An unclosed literal ends the search with npos.
            i = xbClosingDelimiter(text, i);
            if (i == std::string::npos) return i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

std::vector<std::string> xbSplitArguments(const std::string& text, char separator) {
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (closerOf(c)) {
            size_t close = xbClosingDelimiter(text, i);
            if (close == std::string::npos) break;  // the argument's own compile reports it
            i = close;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == separator && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The text after the last separator is always a part: an empty text gives one empty part, and
    // "A," gives "A" and "".
    parts.push_back(text.substr(start));
    return parts;
}

int xbParenDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (closerOf(c)) {
            size_t close = xbClosingDelimiter(text, i);
            // An unclosed literal stops the scan, and the depth found so far stands.
            if (close == std::string::npos) break;
            i = close;
        } else if (c == '(') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ')') {
            --depth;
        }
    }
    return deepest;
}
