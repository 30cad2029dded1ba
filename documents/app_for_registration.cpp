/*
 * Prints the registration application forms for the current order: both pages of form 343 with the
 * order reference and vehicle details, then two pages of form 31 for an order whose trimmed state
 * is not CA, or form 156 with the reference for CA.
 */
#include "data/order.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

namespace {

// The same VIN, make and year line is printed on both 343 pages, only at different heights.
void vehicleLine(DocumentContext& c, double y, const PrintFont& f) {
    const TOrder& o = c.order;
    printBoxes(c.frame, o.Vin, 17, 0.40, 0.28, y, f);
    c.frame.PrintTextAt(0, "-", 5.16, y, f);
    printRow(c.frame, f, y, {{5.83, o.Make}, {6.83, std::to_string(o.Year)}});
}

}  // namespace

void AppForRegistration(DocumentContext& c) {
    const TOrder& o = c.order;
    const PrintFont f{"Arial", 9, true};
    TReportPrinter& p = c.frame.Printer();
    c.state.FormContrast = false;
    c.frame.NewDrawForm("343-1");
    printRow(c.frame, f, 0.5, {{7.25, orderReference(o, " - ")}});
    vehicleLine(c, 1.83, f);
    printRow(c.frame, f, 2.23, {{0.4, o.Lic}, {1.4, o.Model}, {2.4, o.Body}, {5.83, o.Engno}});
    p.NewPage();
    c.frame.NewDrawForm("343-2");
    printRow(c.frame, f, 0.5, {{7.25, orderReference(o, " - ")}});
    vehicleLine(c, 0.83, f);
    p.NewPage();
    if (xbTrimBoth(o.State) != "CA") {
        c.frame.NewDrawForm("31-1");
        p.NewPage();
        c.frame.NewDrawForm("31-2");
    } else {
        c.frame.NewDrawForm("156-1");
        printRow(c.frame, f, 1.0, {{0.5, orderReference(o, " - ")}});
        p.NewPage();
    }
}
