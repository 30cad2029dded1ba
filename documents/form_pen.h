#pragma once

#include <limits>
#include <string>
#include <vector>

#include "documents/document_context.h"

// How near a text may come to the sheet's edge: printers leave the last quarter inch blank.
inline constexpr double kSheetMargin = 0.25;
// The right edge of what prints on an upright letter sheet, portrait and landscape.
inline constexpr double kPortraitRight = 8.5 - kSheetMargin;
inline constexpr double kLandscapeRight = 11.0 - kSheetMargin;

// As many of the first characters of `s` as fit in `room` inches in `font`, less a blank's
// width kept free before whatever follows.
std::string cutToWidth(const std::string& s, const PrintFont& font, double room);

// `font`, a point smaller at a time down to 6 pt, until `s` fits in `room` inches with a blank's
// width to spare: for a fixed caption whose value follows closer than the caption is wide.
PrintFont fittedFont(const std::string& s, PrintFont font, double room);

// Where and in which font a figure (an amount, a number) goes so that it ends a blank's width
// before `right` and keeps every digit: at x in `font` when it fits; else a point smaller at a
// time down to 6 pt; else at 6 pt, moved left so that it ends there.
struct PlacedText {
    double x;
    PrintFont font;
};
PlacedText placeFigure(const std::string& s, const PrintFont& font, double x, double right);

// `s` broken into lines of at most `room` inches in `font`: at blanks where it can, inside a
// word only when that word alone is wider than the room. A text that fits is one line.
std::vector<std::string> wrapToWidth(const std::string& s, const PrintFont& font, double room);

// A text of a line of fields and where it starts along the line (x upright, y turned).
struct Field {
    double x;
    std::string text;
};

// The fields of the line y in `font`, upright, left to right: each cut where the next one
// starts, the last at `right`.
void printRow(TPrintFrame& frame, const PrintFont& font, double y, const std::vector<Field>& fields,
              double right = kPortraitRight);

// The figures of the line y, laid from the last to the first: each whole, ending a blank before
// where the next one begins (the last before `right`), set smaller or moved left as
// placeFigure does. Returns where the first one begins.
double printFigures(TPrintFrame& frame, const PrintFont& font, double y,
                    const std::vector<Field>& figures, double right);

// Places a document's texts over its form: each text in the print state's PrintFont at one
// rotation (90 over a form image stored turned), through the frame's PrintTextAt.
class FormPen {
  public:
    explicit FormPen(DocumentContext& c, int rotation = 0) : c_(c), rotation_(rotation) {}

    void text(double x, double y, const std::string& s) {
        c_.frame.PrintTextAt(rotation_, s, x, y, c_.state.PrintFont);
    }
    // The text in the signature font (Label40).
    void signature(double x, double y, const std::string& s) {
        c_.frame.PrintTextAt(rotation_, s, x, y, c_.state.Label40);
    }
    // The text cut to `room` inches, the space before the next field on its line; what the
    // table holds is not changed.
    void textWithin(double x, double y, const std::string& s, double room) {
        text(x, y, cutToWidth(s, c_.state.PrintFont, room));
    }
    // The fields of one line in the print font, each cut where the next one starts and the last
    // at `end`: upright, the line y with the fields' x left to right (end: the sheet's right
    // margin); turned, the line x with the fields' y up the page (end: its top margin).
    void row(double line, const std::vector<Field>& fields, double end = -1);
    // A figure (an amount, a count) never loses a digit: set smaller until it fits `room`
    // inches with a blank's width to spare.
    void figureWithin(double x, double y, const std::string& s, double room) {
        c_.frame.PrintTextAt(rotation_, s, x, y, fittedFont(s, c_.state.PrintFont, room));
    }
    // The signature cut to `room` inches in the signature font.
    void signatureWithin(double x, double y, const std::string& s, double room) {
        signature(x, y, cutToWidth(s, c_.state.Label40, room));
    }
    // The printed width of `s` in the print font, in inches, as the report printer measures it.
    double width(const std::string& s) const;

  private:
    DocumentContext& c_;
    int rotation_;
};

// The main window's own font: the default face at 8 pt. A few printed texts use it.
PrintFont mainWindowFont();

// The width in inches of `s` as the main window measures it in its own font; some forms place
// the contact after a name by this width rather than by the printer's.
double windowTextWidth(const std::string& s);

// Lines 1 to 4 of a party across a turned form: on the lines x, x + 0.1, x + 0.2, x + 0.3, all
// from y, each cut to `room` inches (by default up to the sheet's top margin).
void printFourLines(FormPen& pen, const Lines& party, double x, double y, double room = -1);

// Where the parts of an address go along one line of a turned form.
struct AddressPlaces {
    double street, city, state, zip;
};
// The street, the city part and the state of a "city, state" text, and the ZIP, on the line x;
// each part cut where the next one starts, the ZIP at `end` (by default the sheet's top margin).
void printAddressAcross(FormPen& pen, double x, const AddressPlaces& at, const std::string& street,
                        const std::string& cityState, const std::string& zip, double end = -1);
