/*
 * Turns a recorder's operations into pages of placed texts, then looks texts up by position or
 * collects a page's fonts; jobsOf lists each job's begin line.
 */
#include "support/recorded_pages.h"

#include <cmath>
#include <cstdio>

#include "platform/print/recording_backend.h"

std::vector<Page> pagesOf(const RecordingBackend& recorder) {
    std::vector<Page> pages;
    for (const PrintOp& op : recorder.ops()) {
        // Begin opens a job's first page and NewPage each later one, so each text goes to the page
        // opened most recently.
        if (op.kind == PrintOp::Kind::Begin || op.kind == PrintOp::Kind::NewPage)
            pages.emplace_back();
        if (op.kind != PrintOp::Kind::Text) continue;
        char size[16];
        // %g drops trailing zeros: a size of 8.0 becomes "8", and 8.5 stays "8.5".
        std::snprintf(size, sizeof size, "%g", op.font.size);
        pages.back().push_back(
            {op.x1, op.y1, op.font.name + " " + size + (op.font.bold ? " bold" : ""), op.text});
    }
    return pages;
}

std::string at(const Page& page, double x, double y) {
    std::string found;
    // Both coordinates must match within 0.001. Texts found at one spot are joined in recorded
    // order, e.g. "A|B".
    for (const PageText& t : page)
        if (std::abs(t.x - x) < 0.001 && std::abs(t.y - y) < 0.001)
            found += (found.empty() ? "" : "|") + t.text;
    return found;
}

std::set<std::string> fontsOf(const Page& page) {
    std::set<std::string> fonts;
    for (const PageText& t : page) fonts.insert(t.font);
    return fonts;
}

std::vector<std::string> jobsOf(const RecordingBackend& recorder) {
    std::vector<std::string> jobs;
    for (const PrintOp& op : recorder.ops())
        if (op.kind == PrintOp::Kind::Begin) jobs.push_back(op.toString());
    return jobs;
}
