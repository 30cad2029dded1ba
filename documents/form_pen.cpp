/*
 * Measures text in inches and fits it to the space a form leaves, with cutToWidth as the base that
 * the other helpers call again and again. Fields are cut where the next one starts, but figures
 * are never cut. printFigures lays them right to left, each shrunk toward 6 pt or moved left so
 * that every digit stays. On turned forms (rotation 90) fields run up the page, so room is a
 * field's start minus the next field's coordinate.
 */
#include "documents/form_pen.h"

#include <algorithm>

#include "documents/document_text.h"
#include "documents/print_frame.h"
#include "documents/print_state.h"
#include "platform/print/print_font.h"
#include "platform/ui/ansi_text.h"

void FormPen::row(double line, const std::vector<Field>& fields, double end) {
    const bool turned = rotation_ == 90;
    // Upright fields at 1.0 and 3.0 get rooms of 2.0 and 5.25. Turned fields at 9.0 and 6.0 get
    // 3.0 and 5.75.
    if (end < 0) end = turned ? kSheetMargin : kPortraitRight;
    for (size_t i = 0; i < fields.size(); ++i) {
        const double next = i + 1 < fields.size() ? fields[i + 1].x : end;
        const double room = turned ? fields[i].x - next : next - fields[i].x;
        if (turned)
            textWithin(line, fields[i].x, fields[i].text, room);
        else
            textWithin(fields[i].x, line, fields[i].text, room);
    }
}

double FormPen::width(const std::string& s) const {
    return textWidthInches(c_.state.PrintFont, ui::fromAnsi(s));
}

std::string cutToWidth(const std::string& s, const PrintFont& font, double room) {
    // A value keeps a blank's width from what follows it, so that a cut never reads on into the
    // next text.
    room -= textWidthInches(font, QStringLiteral(" "));
    // Trailing blanks take no visible room.
    size_t end = s.find_last_not_of(' ') + 1;
    // A text that fits comes back whole, end blanks included. For an empty or all-blank text the
    // npos + 1 wraps to 0, so nothing is measured.
    if (textWidthInches(font, ui::fromAnsi(s.substr(0, end))) <= room) return s;
    size_t lo = 0, hi = end;  // s[0, lo) fits, s[0, hi) does not
    // Binary search on the prefix length. If the reserved blank leaves negative room, lo stays 0
    // and the result is empty.
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (textWidthInches(font, ui::fromAnsi(s.substr(0, mid))) <= room ? lo : hi) = mid;
    }
    return s.substr(0, lo);
}

PrintFont fittedFont(const std::string& s, PrintFont font, double room) {
    // It shrinks in whole points and stops at 6 pt even when the text is still cut. A font already
    // at 6 pt or below comes back unchanged.
    constexpr double kSmallest = 6;
    while (font.size > kSmallest && cutToWidth(s, font, room).size() < s.size()) font.size -= 1;
    return font;
}

PlacedText placeFigure(const std::string& s, const PrintFont& font, double x, double right) {
    PlacedText placed{x, fittedFont(s, font, right - x)};
    // Only a text still cut at the final size is moved. With right 5.0, a blank 0.03 wide and a
    // text 1.2 wide, x becomes 3.77, which may lie left of the x asked for.
    if (cutToWidth(s, placed.font, right - x).size() < s.size()) {
        const QString text = ui::fromAnsi(s);
        placed.x = right - textWidthInches(placed.font, QStringLiteral(" ")) -
                   textWidthInches(placed.font, text);
    }
    return placed;
}

std::vector<std::string> wrapToWidth(const std::string& s, const PrintFont& font, double room) {
    std::vector<std::string> lines;
    std::string rest = s;
    for (;;) {
        const std::string fits = cutToWidth(rest, font, room);
        if (fits.size() == rest.size()) break;
        // Break at the last blank that fits; a word wider than the room is broken where it ends.
        const size_t blank = rest.find_last_of(' ', fits.size());
        // find_last_of looks at fits.size() too, so a blank just past the fitting part is a break.
        // A blank at 0 is ignored, and at least one character is taken so that the loop always
        // advances.
        const size_t end =
            blank != std::string::npos && blank > 0 ? blank : std::max<size_t>(fits.size(), 1);
        const size_t head = rest.find_last_not_of(' ', end - 1);
        if (head != std::string::npos) lines.push_back(rest.substr(0, head + 1));
        const size_t next = rest.find_first_not_of(' ', end);
        // When only blanks remain, the text ends with no further line. An empty text gives one
        // empty line through the break.
        if (next == std::string::npos) return lines;
        rest = rest.substr(next);
    }
    lines.push_back(rest);
    return lines;
}

void printRow(TPrintFrame& frame, const PrintFont& font, double y, const std::vector<Field>& fields,
              double right) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const double next = i + 1 < fields.size() ? fields[i + 1].x : right;
        frame.PrintTextAt(0, cutToWidth(fields[i].text, font, next - fields[i].x), fields[i].x, y,
                          font);
    }
}

double printFigures(TPrintFrame& frame, const PrintFont& font, double y,
                    const std::vector<Field>& figures, double right) {
    double next = right;
    // Going backwards gives each figure the start of the one after it as its right edge, so a
    // figure moved left narrows the one before it.
    for (size_t i = figures.size(); i-- > 0;) {
        const PlacedText at = placeFigure(figures[i].text, font, figures[i].x, next);
        frame.PrintTextAt(0, figures[i].text, at.x, y, at.font);
        next = at.x;
    }
    return next;
}

PrintFont mainWindowFont() { return PrintFont{kDefaultPrintFace, 8}; }

double windowTextWidth(const std::string& s) {
    return textWidthInches(mainWindowFont(), ui::fromAnsi(s));
}

void printFourLines(FormPen& pen, const Lines& p, double x, double y, double room) {
    // Turned text runs up the page, so the default room is the distance to the top margin: from y
    // 7.0 each line gets 6.75 inches.
    if (room < 0) room = y - kSheetMargin;
    const std::string lines[] = {p.Line1, p.Line2, p.Line3, p.Line4};
    for (int k = 0; k < 4; ++k) pen.textWithin(x + 0.10 * k, y, lines[k], room);
}

void printAddressAcross(FormPen& pen, double x, const AddressPlaces& at, const std::string& street,
                        const std::string& cityState, const std::string& zip, double end) {
    pen.row(x,
            {{at.street, street},
             {at.city, cityPart(cityState)},
             {at.state, statePart(cityState)},
             {at.zip, zip}},
            end);
}
