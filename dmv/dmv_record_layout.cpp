/*
 * Reads fixed columns out of record lines and splits a text into lines at CR, LF or CR LF. The
 * optional second pass blanks control bytes, so the column positions stay as they were.
 */
#include "dmv/dmv_record_layout.h"

namespace dmvrec {

std::string take(std::string_view line, Columns c) {
    const size_t from = static_cast<size_t>(c.first - 1);
    // Example: Columns{7,8} on "ABCDEFGH" starts at index 6 and gives "GH"; {7,10} also gives
    // "GH", because substr stops at the end.
    if (c.last < c.first || from >= line.size()) return {};
    return std::string(line.substr(from, static_cast<size_t>(c.last - c.first + 1)));
}

std::string take(std::string_view line, int column) { return take(line, Columns{column, column}); }

bool isControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    // 127 is DEL; bytes above it are counted as text.
    return b < 32 || b == 127;
}

std::string blankControls(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (isControl(c)) c = ' ';
    return out;
}

std::vector<std::string> splitRawLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // An empty text gives no lines at all, and a break at the very end ends the loop without
    // adding an empty line.
    while (start < text.size()) {
        const size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, brk - start));
        start = brk + 1;
        // A CR followed by an LF is a single break, so "A\r\n\r\nB" gives A, one empty line and B.
        if (text[brk] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines = splitRawLines(text);
    for (std::string& l : lines) l = blankControls(l);
    return lines;
}

}  // namespace dmvrec
