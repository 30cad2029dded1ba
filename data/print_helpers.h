#pragma once

#include <string>

#include "platform/print/print_backend.h"
#include "platform/print/print_font.h"

class TReportPrinter;

// The drawing operations through which every printed document places its texts, lines and
// boxes on the current page of the report printer. Positions are inches from the top-left
// corner of the page, rotations degrees, pen widths the printer's device units. Each call sets
// the font, rotation or pen it uses, so no call depends on what an earlier one left behind.

// Prints `text` with the left end of its baseline at (x, y), in `font`, turned by `rotation`.
void PrintTextAt(TReportPrinter& printer, int rotation, const std::string& text, double x, double y,
                 const PrintFont& font);

// Prints `text` centred on the vertical line at `centre`, on the line y, in `font`, turned by
// `rotation`.
void PrintTextCenteredAt(TReportPrinter& printer, int rotation, const std::string& text, double x,
                         double y, double centre, const PrintFont& font);

// Prints `text` in `font` centred on `centre`, on the line the cursor stands on; the rotation
// stays as it was.
void PrintTextCentered(TReportPrinter& printer, const std::string& text, const PrintFont& font,
                       double centre);

// A line from (x1, y1) to (x2, y2); never turned, whatever the orientation.
void DrawLine(TReportPrinter& printer, int penWidth, double x1, double y1, double x2, double y2);

// Whether boxes laid out on a portrait page are turned onto a landscape one: the job turned the
// printer from its earlier landscape orientation (`savedOrientation`, the one before the job
// started) and the form image being printed over is not itself landscape (the LANDSCAPE flag of
// the DMVFORMS.DBF row under the form-image dataset's cursor).
bool BoxesTurnToLandscape(TOrientation savedOrientation, bool formRowLandscape);

// A rectangle with corners (x1, y1) and (x2, y2). When `turnToLandscape` is set the corners
// become (8.5 - y1, x1) and (8.5 - y2, x2): the box laid out on a letter-size portrait page,
// placed on the landscape one.
void DrawBox(TReportPrinter& printer, int penWidth, double x1, double y1, double x2, double y2,
             bool turnToLandscape);
