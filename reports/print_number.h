#pragma once

#include <string>

#include "platform/print/print_font.h"

class TPrintFrame;

// How many character cells an amount takes on the statements and the aging report.
inline constexpr int kNumberCells = 15;

// Where an amount of a column that starts at x inches ends: the right edge of a digit in the
// last of the fifteen cells, nudged by the font's size.
double NumberRightEdge(TPrintFrame& frame, const PrintFont& font, double x);

// Prints the first fifteen characters of `text`, trimmed, as one text right-aligned on
// NumberRightEdge at rotation 0 on the line y, so the amounts of a column line up on their last
// digit and no character is drawn over another.
void PrintNumber(TPrintFrame& frame, const std::string& text, const PrintFont& font, double x,
                 double y);
