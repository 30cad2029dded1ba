#pragma once

#include <set>
#include <string>
#include <vector>

class RecordingBackend;

// One text of a recorded page: where its baseline starts, its font ("Arial 8", "MS Sans Serif
// 8 bold") and its characters.
struct PageText {
    double x, y;
    std::string font;
    std::string text;
};
using Page = std::vector<PageText>;

// The texts of each page of the recorded jobs, a job's first page included.
std::vector<Page> pagesOf(const RecordingBackend& recorder);
// The texts printed at (x, y), joined by "|"; empty when none.
std::string at(const Page& page, double x, double y);
std::set<std::string> fontsOf(const Page& page);
// The "begin" line of every job recorded.
std::vector<std::string> jobsOf(const RecordingBackend& recorder);
