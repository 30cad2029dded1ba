/*
 * Wraps the report printer's cursor, font, rotation and pen calls into single drawing steps. Each
 * helper sets its own font, rotation or pen before drawing, except PrintTextCentered, which keeps
 * the current rotation and position. Boxes can be turned onto a landscape page by mirroring
 * against the letter width.
 */
#include "data/print_helpers.h"

#include "platform/print/report_printer.h"

namespace {
// The portrait page width used to turn box corners onto a landscape page.
constexpr double kLetterWidthInches = 8.5;
}

void PrintTextAt(TReportPrinter& printer, int rotation, const std::string& text, double x, double y,
                 const PrintFont& font) {
    printer.GotoXY(x, y);
    printer.SetFontRotation(rotation);
    printer.SetFont(font);
    printer.Print(text);
}

void PrintTextCenteredAt(TReportPrinter& printer, int rotation, const std::string& text, double x,
                         double y, double centre, const PrintFont& font) {
    printer.GotoXY(x, y);
    printer.SetFontRotation(rotation);
    printer.SetFont(font);
    printer.PrintCenter(text, centre);
}

void PrintTextCentered(TReportPrinter& printer, const std::string& text, const PrintFont& font,
                       double centre) {
    printer.SetFont(font);
    printer.PrintCenter(text, centre);
}

void DrawLine(TReportPrinter& printer, int penWidth, double x1, double y1, double x2, double y2) {
    printer.SetPenWidth(penWidth);
    printer.MoveTo(x1, y1);
    printer.LineTo(x2, y2);
}

bool BoxesTurnToLandscape(TOrientation savedOrientation, bool formRowLandscape) {
    // Boxes are turned only when the earlier orientation was landscape and the form row is not;
    // any other pair leaves them as laid out.
    return savedOrientation == TOrientation::Landscape && !formRowLandscape;
}

void DrawBox(TReportPrinter& printer, int penWidth, double x1, double y1, double x2, double y2,
             bool turnToLandscape) {
    printer.SetPenWidth(penWidth);
    // For example, corner (1, 2) becomes (6.5, 1).
    if (turnToLandscape)
        printer.Rectangle(kLetterWidthInches - y1, x1, kLetterWidthInches - y2, x2);
    else
        printer.Rectangle(x1, y1, x2, y2);
}
