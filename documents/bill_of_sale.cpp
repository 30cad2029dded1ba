#include "data/order.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"

void BillOfSale(DocumentContext& c) {
    const TOrder& o = c.order;
    const PrintFont f{"Arial", 10, true};
    c.frame.NewDrawForm("135");
    for (double dy : {0.0, 5.5}) {
        auto at = [&](const std::string& text, double x, double y) {
            c.frame.PrintTextAt(0, text, x, y + dy, f);
        };
        at(orderReference(o, " - "), 1.3, 0.4);
        at(o.Vin, 0.6, 1.14);
        at(std::to_string(o.Year), 3.3, 1.14);
        at(characters(o.Make, 1, 6), 4.1, 1.14);
        at(o.Lic, 4.95, 1.14);
        at(o.Engno, 5.7, 1.14);
        at(o.CustName, 1.0, 1.45);
        at(o.CustName, 0.6, 3.15);
        at(cutToWidth(o.CustAddress, f, 3.6 - 0.6), 0.6, 3.77);
        at(cutToWidth(cityPart(o.CustCity), f, 5.4 - 3.6), 3.6, 3.77);
        at(statePart(o.CustCity), 5.4, 3.77);
        at(o.CustZip, 5.9, 3.77);
    }
}
