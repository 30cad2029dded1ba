/*
 * Small text helpers built on the xb trimming and the platform's date formatting.
 */
#include "data/text_helpers.h"

#include "xb_text.h"

bool IsBlank(const std::string& text) { return xbTrimRight(text).empty(); }

std::string Left(const std::string& text, int count) {
    if (count <= 0) return {};
    return text.substr(0, static_cast<size_t>(count));
}

std::string Right(const std::string& text, int count) {
    if (count <= 0) return {};
    const size_t n = static_cast<size_t>(count);
    // Example: count 6 on an 8-character text takes substr(2), the last six; Left leaves an
    // over-long count to substr's own clamp.
    return n >= text.size() ? text : text.substr(text.size() - n);
}

std::string InVal(TDateTime value) {
    if (value < 1.0) return {};
    return dates::DateToStr(value);
}

std::string countOf(int count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
