#pragma once

#include <limits>
#include <string>

#include "platform/print/print_font.h"

class TPrintFrame;

// How many character cells an amount's column is laid out for on the statements and the aging
// report.
inline constexpr int kNumberCells = 15;

// Where an amount of a column that starts at x inches ends: the right edge of a digit in the
// last of the fifteen cells, nudged by the font's size.
double NumberRightEdge(TPrintFrame& frame, const PrintFont& font, double x);

// Prints `text`, trimmed, whole as one text right-aligned on NumberRightEdge at rotation 0 on
// the line y, so the amounts of a column line up on their last digit and no character is drawn
// over another. A text wider than the room from `left` (a blank's width kept free) is set a
// point smaller at a time down to 6 pt, and at 6 pt still too wide it begins further left,
// never cut. Returns where it begins.
double PrintNumber(TPrintFrame& frame, const std::string& text, const PrintFont& font, double x,
                   double y, double left = std::numeric_limits<double>::lowest());
