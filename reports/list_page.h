#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/print/print_font.h"

struct DocumentContext;
class TXbDataSet;

// Where the landscape lists print their first line, and how far down a page goes on.
inline constexpr double kListFirstLineY = 1.0;
inline constexpr double kListLastLineY = 8.15;

// A column caption of a report: its text and x in inches.
struct Caption {
    const char* text;
    double x;
};

// A report's texts at rotation 0 in its own font.
class ReportPen {
  public:
    ReportPen(DocumentContext& c, PrintFont f) : font(std::move(f)), c_(c) {}

    void text(double x, double y, const std::string& s);
    void captions(const std::vector<Caption>& list, double y);
    // Centred on `centre` on the line of the last text printed.
    void centred(double centre, const std::string& s);

    // The report's font; a size or style set stays until the report sets another.
    PrintFont font;

  private:
    DocumentContext& c_;
};

// The top of a landscape list page: "Date: " today and "Page %d" in 9 pt bold at y 0.25, and
// the title in 10 pt bold centred on the page on that line.
void listPageTop(ReportPen& pen, int page, const std::string& title);

// The footer line of a list page, in 8 pt regular.
void listFooter(ReportPen& pen, double x, double y);

// The columns of the current row trimmed, one blank between (also where one is empty).
std::string joinedColumns(TXbDataSet& ds, std::initializer_list<const char*> names);
