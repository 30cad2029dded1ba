/*
 * Prints the "tt" trouble ticket as two copies on one sheet, the second shifted by -5.5 in y, with
 * every text turned 90 degrees. One lambda sets the size and weight of the shared PrintFont, which
 * stay set after the call, and cuts each text to fit before its copy's end.
 */
#include <algorithm>
#include <sstream>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"
#include "xb_text.h"

void TroubleTicket(DocumentContext& c) {
    const TOrder& o = c.order;
    c.state.FormContrast = true;
    c.frame.NewDrawForm("tt");
    PrintFont& f = c.state.PrintFont;
    for (double dy : {0.0, -5.5}) {
        // Texts run up the sheet; each copy's end where its half of the sheet ends.
        const double top = std::max(5.5 + dy, kSheetMargin);
        // The room is y + dy - top. The reference at 7.35 gets 7.35 - 5.5 = 1.85 on the first copy
        // and 1.85 - top on the second.
        auto at = [&](double size, bool bold, const std::string& text, double x, double y) {
            f.size = size;
            f.bold = bold;
            c.frame.PrintTextAt(90, cutToWidth(text, f, y + dy - top), x, y + dy, f);
        };
        at(10, true, orderReference(o, " - "), 0.45, 7.35);
        at(10, true, o.Lic, 0.95, 8.75);
        at(10, true, o.Make, 1.45, 8.75);
        at(10, true, o.Vin, 1.95, 10.125);
        at(10, true, o.Engno, 2.45, 10.125);
        at(8, true, InVal(o.Lien), 2.7, 8.75);
        at(8, true, xbTrimBoth(o.CustName), 3.0, 10.25);
        std::istringstream facts(o.Facts);
        std::string line;
        // Each Facts line takes its own row, 0.24 further in x, so k = 2 lands at 3.73. A trailing
        // CR from CR LF text is dropped.
        for (int k = 0; std::getline(facts, line); ++k) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            at(10, true, xbTrimBoth(line), 3.25 + 0.24 * k, 10.25);
        }
        at(8, true, InVal(o.Lien), 6.0, 9.75);
        at(8, true, c.company.City, 6.0, 8.75);
        // Only the second copy adds " by" after the name.
        at(8, true, xbTrimBoth(o.CustName) + (dy != 0.0 ? " by" : ""), 6.71, 9.8);
        at(8, true, xbTrimBoth(o.CustAddress), 6.975, 9.8);
        at(8, true, xbTrimBoth(o.CustCity) + " " + o.CustZip, 7.2, 9.8);
        at(8, true, xbTrimBoth(o.CustPhone1), 7.45, 8.95);
        at(6, false, preparedBy(c.company), 8.25, 7.0);
    }
}
