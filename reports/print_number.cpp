#include "reports/print_number.h"

#include "documents/print_frame.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

namespace {

// Where the last of the fifteen cells starts.
constexpr double kLastCell = 0.77;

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
    return x + kLastCell + sizeShift(font.size) + printer.TextWidth("0");
}

void PrintNumber(TPrintFrame& frame, const std::string& text, const PrintFont& font, double x,
                 double y) {
    const std::string shown = xbTrimBoth(text.substr(0, kNumberCells));
    const double right = NumberRightEdge(frame, font, x);
    TReportPrinter& printer = frame.Printer();
    printer.SetFont(font);
    frame.PrintTextAt(0, shown, right - printer.TextWidth(shown), y, font);
}
