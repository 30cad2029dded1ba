#pragma once

#include <string>
#include <vector>

#include "documents/form_pen.h"
#include "platform/print/print_font.h"

class TPrintFrame;

// Places a letter's texts, upright, each at its place moved down by the lines that the
// sentences above it took beyond their own.
class LetterPen {
  public:
    // The letters end their lines half an inch before the right edge of a portrait sheet.
    static constexpr double kRightMargin = 8.0;
    // The distance between two lines of a letter.
    static constexpr double kLineStep = 0.12;

    LetterPen(TPrintFrame& frame, const PrintFont& font) : frame_(frame), font_(font) {}

    // The font of the texts that follow; the lines taken so far still move them down.
    void use(const PrintFont& font) { font_ = font; }
    // A value or a fixed text, as it is.
    void text(const std::string& s, double x, double y);
    // Values side by side on the line y, each cut where the next one starts, the last at the
    // sheet's printable edge.
    void row(double y, const std::vector<Field>& fields);
    // A sentence that may carry long values: what does not fit before the right margin goes on
    // the next lines, and everything after it moves down as many lines.
    void sentence(const std::string& s, double x, double y);

  private:
    TPrintFrame& frame_;
    PrintFont font_;
    double shift_ = 0;
};
