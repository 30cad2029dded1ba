/*
 * Prints the two-page notice of transfer. Page "138a" spreads the order's fields one character per
 * box at 11 pt bold; after a new page, "138b" carries the customer's address and the vehicle line
 * at 9 pt. All texts use the one PrintFont of the shared state, which is changed in place between
 * the steps.
 */
#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/other_dmv_forms.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

namespace {

// The city boxes stop at the comma; a city without one fills them all.
std::string cityBoxes(const std::string& cityState) {
    // "Tracy, CA" becomes cityPart's result, while "Tracy" is kept whole.
    return cityState.find(',') == std::string::npos ? cityState : cityPart(cityState);
}

}  // namespace

void NoticeOfTransfer(DocumentContext& c) {
    const TOrder& o = c.order;
    PrintFont& f = c.state.PrintFont;
    f.size = 8;
    f.bold = false;
    c.state.FormContrast = false;
    c.frame.NewDrawForm("138a");
    f.size = 11;
    f.bold = true;
    c.frame.PrintTextAt(0, orderReference(o, " - "), 0.5, 0.5, f);
    printBoxes(c.frame, o.CustName, 15, 0.38, 0.22, 3.38, f);
    printBoxes(c.frame, o.CustAddress, 27, 0.38, 0.22, 3.78, f);
    printBoxes(c.frame, cityBoxes(o.CustCity), 15, 0.38, 0.22, 4.18, f);
    printBoxes(c.frame, statePart(o.CustCity), 2, 3.89, 0.22, 4.18, f);
    printBoxes(c.frame, o.CustZip, 5, 4.57, 0.22, 4.18, f);
    printBoxes(c.frame, o.Vin, 17, 4.38, 0.22, 4.58, f);
    printBoxes(c.frame, o.Lic, 7, 0.38, 0.22, 4.58, f);
    printBoxes(c.frame, o.Make, 4, 2.38, 0.22, 4.58, f);
    printBoxes(c.frame, std::to_string(o.Year), 7, 3.32, 0.22, 4.58, f);
    if (!c.company.Supress) {
        const std::string sale = InVal(o.Sale);
        // Characters 3 and 6 of the sale text get no box. Each picked character lands 0.22 in
        // further along, from 5.95 to 7.49.
        const int digits[] = {1, 2, 4, 5, 7, 8, 9, 10};
        for (int i = 0; i < 8; ++i)
            c.frame.PrintTextAt(0, characters(sale, digits[i], digits[i]), 5.95 + 0.22 * i, 2.99,
                                f);
    }
    // Only the size changes here, so the second page stays bold from the first.
    f.size = 9;
    c.frame.Printer().NewPage();
    c.frame.NewDrawForm("138b");
    c.frame.PrintTextAt(0, o.CustName, 0.5, 0.85, f);
    c.frame.PrintTextAt(0, o.CustAddress, 0.5, 1.17, f);
    // The city is trimmed before the zip is joined to it with one space.
    c.frame.PrintTextAt(0, xbTrimBoth(o.CustCity) + " " + o.CustZip, 0.5, 1.49, f);
    c.frame.PrintTextAt(0, o.Lic, 0.5, 9.08, f);
    c.frame.PrintTextAt(0, o.Make, 2.1, 9.08, f);
    c.frame.PrintTextAt(0, std::to_string(o.Year), 3.5, 9.08, f);
    c.frame.PrintTextAt(0, o.Vin, 5.1, 9.08, f);
}
