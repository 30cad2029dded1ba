/*
 * Right-aligns amounts in their column. NumberRightEdge finds the column's right edge from x, the
 * last cell's offset, a size nudge and a digit's width. PrintNumber fits the trimmed text to the
 * room and prints it so that it ends on that edge.
 */
#include "reports/print_number.h"

#include "documents/form_pen.h"
#include "documents/print_frame.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

namespace {

// Where the last of the fifteen cells starts.
constexpr double kLastCell = 0.77;

// Sizes 5 to 7 pt give -0.01, 10 to 11 give +0.01, 12 to 14 give +0.02; any other size, 8, 9 or
// 7.5 among them, gives 0.
double sizeShift(double points) {
    if (points >= 5 && points <= 7) return -0.01;
    if (points >= 10 && points <= 11) return 0.01;
    if (points >= 12 && points <= 14) return 0.02;
    return 0;
}

}  // namespace

double NumberRightEdge(TPrintFrame& frame, const PrintFont& font, double x) {
    TReportPrinter& printer = frame.Printer();
    printer.SetFont(font);
    // SetFont comes first so "0" is measured in that font; at 10 pt, x 1.0 gives 1.0 + 0.77 + 0.01
    // + the digit width.
    return x + kLastCell + sizeShift(font.size) + printer.TextWidth("0");
}

double PrintNumber(TPrintFrame& frame, const std::string& text, const PrintFont& font, double x,
                   double y, double left) {
    const std::string shown = xbTrimBoth(text);
    const double right = NumberRightEdge(frame, font, x);
    // With the default left, the room is huge and the font stays as given.
    const PrintFont fitted = fittedFont(shown, font, right - left);
    TReportPrinter& printer = frame.Printer();
    // The fitted font is set again before measuring, because the width depends on it.
    printer.SetFont(fitted);
    const double start = right - printer.TextWidth(shown);
    frame.PrintTextAt(0, shown, start, y, fitted);
    return start;
}
