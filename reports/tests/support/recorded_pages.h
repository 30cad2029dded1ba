#pragma once

#include <string>
#include <vector>

#include "platform/print/recording_backend.h"

// A text that reached the recorder, as the report tests look at it.
struct RecordedText {
    double x, y;
    PrintFont font;
    std::string text;
};
using RecordedPage = std::vector<RecordedText>;

// The texts of every page of the recorded jobs, page by page.
std::vector<RecordedPage> recordedPages(const RecordingBackend& recorder);

// The texts of a page at `x` that are not bold (a report's lines and footers).
std::vector<std::string> plainTextsAt(const RecordedPage& page, double x);

// The texts printed from x to x + 0.8 on the line y (an amount printed through PrintNumber),
// joined left to right, without leading blanks.
std::string numberAt(const RecordedPage& page, double x, double y);

// The y of every `text` at x on the page, to the hundredth.
std::vector<double> linesOf(const RecordedPage& page, const std::string& text, double x);

// Whether the page has `text` exactly at (x, y).
bool hasTextAt(const RecordedPage& page, const std::string& text, double x, double y);

// The operations of a kind, as the recorder writes them ("begin ...", "end").
std::vector<std::string> recordedOps(const RecordingBackend& recorder, PrintOp::Kind kind);
