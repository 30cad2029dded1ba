/*
 * Draws a letter's text upright in the pen's current font, adding the running downward shift to
 * every y. Only sentence grows that shift.
 */
#include "documents/letter_pen.h"

#include <vector>

#include "documents/form_pen.h"
#include "documents/print_frame.h"

void LetterPen::text(const std::string& s, double x, double y) {
    frame_.PrintTextAt(0, s, x, y + shift_, font_);
}

void LetterPen::row(double y, const std::vector<Field>& fields) {
    printRow(frame_, font_, y + shift_, fields);
}

void LetterPen::sentence(const std::string& s, double x, double y) {
    const std::vector<std::string> lines = wrapToWidth(s, font_, kRightMargin - x);
    for (size_t i = 0; i < lines.size(); ++i) text(lines[i], x, y + kLineStep * double(i));
    // Three wrapped lines add 0.24 inch; a single line adds nothing.
    if (lines.size() > 1) shift_ += kLineStep * double(lines.size() - 1);
}
