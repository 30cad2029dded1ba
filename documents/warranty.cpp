/*
 * Prints `count` copies of a warranty form chosen from the order's Hold code, with every field
 * turned 90 degrees. Each copy redraws the form and fills the vehicle, the dates and the company
 * name. It then adds the customer block and, unless the company is a towing company, the company
 * block beside it. A count of 0 or less prints nothing.
 */
#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

namespace {

// A Hold starting with "R" picks wslb. Otherwise a second character "B", as in "SB", picks wssb,
// and anything else picks wssv.
std::string warrantyForm(const std::string& hold) {
    if (Left(hold, 1) == "R") return "wslb";
    return characters(hold, 2, 2) == "B" ? "wssb" : "wssv";
}

}  // namespace

void Warrenty(DocumentContext& c, int count) {
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    for (int copy = 1; copy <= count; ++copy) {
        c.state.FormContrast = true;
        PrintFont& f = c.state.PrintFont;
        // The form is drawn with the font at 8 pt regular; the fields then print bold.
        f.size = 8;
        f.bold = false;
        c.frame.NewDrawForm(warrantyForm(o.Hold));
        f.bold = true;
        // Turned: a text runs up the sheet from y, so its room ends at a smaller y.
        auto within = [&](const std::string& text, double x, double y, double end) {
            c.frame.PrintTextAt(90, cutToWidth(text, f, y - end), x, y, f);
        };
        auto at = [&](const std::string& text, double x, double y) {
            c.frame.PrintTextAt(90, text, x, y, f);
        };
        at(orderReference(o, "-"), 0.5, 10.5);
        at(o.Lic, 0.95, 10.05);
        at(o.State, 0.95, 8.77);
        at(InVal(o.Exp), 0.95, 7.5);
        at(o.Vin, 1.2, 10.05);
        at(std::to_string(o.Year), 1.2, 7.5);
        at(o.Make, 1.2, 6.58);
        at(o.Engno, 1.45, 10.05);
        at(o.Body, 1.45, 7.5);
        at(InVal(o.DateIn), 1.65, 9.95);
        at(InVal(o.Sale), 1.65, 7.5);
        at(co.CName, 0.97, 5.1);
        // The customer up to the company beside it, the company up to the sheet's edge.
        within(o.CustName, 7.18, 4.25, 1.95);
        within(o.CustAddress, 7.3, 4.25, 1.95);
        within(o.CustCity + " " + o.CustZip, 7.42, 4.25, 1.95);
        if (!c.isTower) {
            within(co.CName, 7.18, 1.95, kSheetMargin);
            within(co.Address, 7.3, 1.95, kSheetMargin);
            within(xbTrimBoth(co.City) + " " + co.Zip, 7.42, 1.95, kSheetMargin);
        }
        c.frame.Printer().NewPage();
        // A second NewPage follows between copies, so the last copy ends with one break and the
        // others with two.
        if (copy < count) c.frame.Printer().NewPage();
    }
}
