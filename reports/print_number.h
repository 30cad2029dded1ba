#pragma once

#include <string>

#include "platform/print/print_font.h"

class TPrintFrame;

// How many character cells an amount takes on the statements and the aging report.
inline constexpr int kNumberCells = 15;

// Prints `text` right-aligned in fifteen character cells from x inches on the line y, one
// character per cell at rotation 0 (blanks too); a longer text prints its first fifteen
// characters. The cells sit at fixed offsets, nudged by the font's size so that the digits of
// amounts in one column line up.
void PrintNumber(TPrintFrame& frame, const std::string& text, const PrintFont& font, double x,
                 double y);
