#include "data/order.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/other_dmv_forms.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

namespace {

void vehicleLine(DocumentContext& c, double y, const PrintFont& f) {
    const TOrder& o = c.order;
    printBoxes(c.frame, o.Vin, 17, 0.40, 0.28, y, f);
    c.frame.PrintTextAt(0, "-", 5.16, y, f);
    c.frame.PrintTextAt(0, o.Make, 5.83, y, f);
    c.frame.PrintTextAt(0, std::to_string(o.Year), 6.83, y, f);
}

}  // namespace

void AppForRegistration(DocumentContext& c) {
    const TOrder& o = c.order;
    const PrintFont f{"Arial", 9, true};
    TReportPrinter& p = c.frame.Printer();
    c.state.FormContrast = false;
    c.frame.NewDrawForm("343-1");
    c.frame.PrintTextAt(0, orderReference(o, " - "), 7.25, 0.5, f);
    vehicleLine(c, 1.83, f);
    c.frame.PrintTextAt(0, o.Lic, 0.4, 2.23, f);
    c.frame.PrintTextAt(0, o.Model, 1.4, 2.23, f);
    c.frame.PrintTextAt(0, o.Body, 2.4, 2.23, f);
    c.frame.PrintTextAt(0, o.Engno, 5.83, 2.23, f);
    p.NewPage();
    c.frame.NewDrawForm("343-2");
    c.frame.PrintTextAt(0, orderReference(o, " - "), 7.25, 0.5, f);
    vehicleLine(c, 0.83, f);
    p.NewPage();
    if (xbTrimBoth(o.State) != "CA") {
        c.frame.NewDrawForm("31-1");
        p.NewPage();
        c.frame.NewDrawForm("31-2");
    } else {
        c.frame.NewDrawForm("156-1");
        c.frame.PrintTextAt(0, orderReference(o, " - "), 0.5, 1.0, f);
        p.NewPage();
    }
}
