/*
 * Splits a RecordingBackend's op log into pages and finds recorded texts on them by position. A
 * Begin or NewPage op opens a new page. A Text op lands on the most recent page. The finders
 * compare coordinates within half a thousandth of an inch, so positions built by adding steps such
 * as 0.12 still match.
 */
#include "support/recorded_pages.h"

#include <algorithm>
#include <cmath>

namespace {

bool near(double a, double b) { return std::fabs(a - b) < 0.0005; }

}  // namespace

// A Text op that comes before any Begin has no page and is dropped.
std::vector<RecordedPage> recordedPages(const RecordingBackend& recorder) {
    std::vector<RecordedPage> pages;
    for (const PrintOp& op : recorder.ops()) {
        if (op.kind == PrintOp::Kind::Begin || op.kind == PrintOp::Kind::NewPage)
            pages.emplace_back();
        else if (op.kind == PrintOp::Kind::Text && !pages.empty())
            pages.back().push_back({op.x1, op.y1, op.font, op.text});
    }
    return pages;
}

std::vector<std::string> plainTextsAt(const RecordedPage& page, double x) {
    std::vector<std::string> texts;
    for (const RecordedText& t : page)
        if (near(t.x, x) && !t.font.bold) texts.push_back(t.text);
    return texts;
}

// Joins the texts on line y that start between x − 0.02 and x + 0.8, in x order, then strips
// leading blanks. A number printed in several pieces or padded with blanks therefore reads back as
// a single string, such as "1,234.56".
std::string numberAt(const RecordedPage& page, double x, double y) {
    std::vector<std::pair<double, std::string>> cells;
    for (const RecordedText& t : page)
        if (near(t.y, y) && t.x > x - 0.02 && t.x < x + 0.8) cells.emplace_back(t.x, t.text);
    std::sort(cells.begin(), cells.end());
    std::string s;
    for (const auto& c : cells) s += c.second;
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::vector<double> linesOf(const RecordedPage& page, const std::string& text, double x) {
    std::vector<double> ys;
    for (const RecordedText& t : page)
        if (t.text == text && near(t.x, x)) ys.push_back(std::round(t.y * 100) / 100);
    return ys;
}

bool hasTextAt(const RecordedPage& page, const std::string& text, double x, double y) {
    for (const RecordedText& t : page)
        if (t.text == text && near(t.x, x) && near(t.y, y)) return true;
    return false;
}

std::vector<std::string> recordedOps(const RecordingBackend& recorder, PrintOp::Kind kind) {
    std::vector<std::string> out;
    for (const PrintOp& op : recorder.ops())
        if (op.kind == kind) out.push_back(op.toString());
    return out;
}
