/*
 * Prints the old statement of facts as two copies across one landscape sheet over form "15". The
 * same texts are placed once per copy, shifted 6 in for the second copy. Each text is cut so it
 * ends before the next copy starts or at the sheet's edge. The reason mark is an X whose height is
 * chosen by the first character of Instr.
 */
#include <algorithm>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

void OldStatementOfFacts(DocumentContext& c) {
    const TOrder& o = c.order;
    c.state.FormContrast = true;
    // Two half-sheet copies side by side need the sheet across; the texts stand upright on it,
    // as the layout's places are measured.
    c.frame.Printer().SetPageOrientation(TOrientation::Landscape);
    c.frame.DrawForm("15", c.page());
    PrintFont& f = c.state.PrintFont;
    // Only a first character of "1" to "6" matches a mark; any other code prints no X.
    const std::string code = Left(o.Instr, 1);
    static const std::pair<const char*, double> marks[] = {{"1", 3.48}, {"2", 3.6},  {"3", 3.72},
                                                           {"4", 3.86}, {"5", 3.98}, {"6", 4.1}};
    for (double dx : {0.0, 6.0}) {
        // A copy's texts end where the next copy starts, the last one's at the sheet's edge.
        const double right = std::min(dx + 6.0, kLandscapeRight);
        // Every call resets size and bold, because all texts share the one PrintFont. Each text is
        // cut to the width between its place and `end`.
        auto within = [&](double size, bool bold, const std::string& text, double x, double y,
                          double end) {
            f.size = size;
            f.bold = bold;
            c.frame.PrintTextAt(0, cutToWidth(text, f, end - x), x, y, f);
        };
        auto at = [&](double size, bool bold, const std::string& text, double x, double y) {
            within(size, bold, text, x + dx, y, right);
        };
        // The order reference is printed on the first copy only.
        if (dx == 0.0) at(10, true, orderReference(o, " - "), 4.75, 0.5);
        at(10, true, o.Lic, 2.25, 0.8);
        at(10, true, o.Make, 2.25, 1.3);
        at(10, true, o.Vin, 0.75, 1.8);
        at(10, true, o.Engno, 0.75, 2.3);
        at(8, true, InVal(o.Lien), 2.4, 2.7);
        at(8, true, xbTrimBoth(o.CustName), 0.85, 2.85);
        for (const auto& [reason, y] : marks)
            if (code == reason) at(8, true, "X", 1.52, y);
        // Prints the rest of Instr from its third character; the code sits at its first character.
        at(8, true, characters(o.Instr, 3, 79), 0.75, 4.45);
        // The lien date stops at 2.25 in on its copy, where the city begins on the same line.
        within(8, true, InVal(o.Lien), 1.2 + dx, 5.95, 2.25 + dx);
        at(8, true, c.company.City, 2.25, 5.95);
        at(8, true, xbTrimBoth(o.CustName) + " by", 1.3, 6.65);
        at(8, true, xbTrimBoth(o.CustAddress), 1.3, 6.9);
        at(8, true, xbTrimBoth(o.CustCity) + " " + o.CustZip, 1.3, 7.15);
        at(8, true, xbTrimBoth(o.CustPhone1), 2.75, 7.4);
        at(6, false, preparedBy(c.company), 3.75, 8.25);
    }
}
