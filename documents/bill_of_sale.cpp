/*
 * Prints the bill of sale over form image "135": the order's reference, its vehicle line, and the
 * customer's name and address, written twice on one sheet.
 */
#include "data/order.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"

void BillOfSale(DocumentContext& c) {
    const TOrder& o = c.order;
    const PrintFont f{"Arial", 10, true};
    c.frame.NewDrawForm("135");
    // Each pass writes one copy, and the second copy sits 5.5 inches lower. Every y below is
    // measured from the top of its own copy.
    for (double dy : {0.0, 5.5}) {
        auto at = [&](const std::string& text, double x, double y) {
            c.frame.PrintTextAt(0, text, x, y + dy, f);
        };
        at(orderReference(o, " - "), 1.3, 0.4);
        const auto row = [&](double y, const std::vector<Field>& fields) {
            printRow(c.frame, f, y + dy, fields);
        };
        row(1.14, {{0.6, o.Vin},
                   {3.3, std::to_string(o.Year)},
                   {4.1, characters(o.Make, 1, 6)},
                   {4.95, o.Lic},
                   {5.7, o.Engno}});
        row(1.45, {{1.0, o.CustName}});
        row(3.15, {{0.6, o.CustName}});
        row(3.77, {{0.6, o.CustAddress},
                   {3.6, cityPart(o.CustCity)},
                   {5.4, statePart(o.CustCity)},
                   {5.9, o.CustZip}});
    }
}
