/*
 * Prints a two-page statement of facts onto the drawn forms "256a" and "256b". Each page repeats
 * the order reference and the plate, VIN and year-make row, and the second page places that row
 * 0.03 inch higher. The second page adds the instructions, the customer's name and phone, and a
 * signature line in a 12-point, non-bold copy of the Label40 font.
 */
#include <QString>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

void StatementOfFacts(DocumentContext& c) {
    const TOrder& o = c.order;
    const PrintFont f{"Arial", 9, true};
    c.state.FormContrast = false;
    c.frame.NewDrawForm("256a");
    printRow(c.frame, f, 0.5, {{7.25, orderReference(o, " - ")}});
    printRow(c.frame, f, 1.4,
             {{0.53, o.Lic}, {3.3, o.Vin}, {6.65, std::to_string(o.Year) + " " + o.Make}});
    // The second form starts on a fresh page, so the two forms never share a sheet.
    c.frame.Printer().NewPage();
    c.frame.NewDrawForm("256b");
    printRow(c.frame, f, 0.5, {{7.25, orderReference(o, " - ")}});
    printRow(c.frame, f, 1.37,
             {{0.53, o.Lic}, {3.3, o.Vin}, {6.65, std::to_string(o.Year) + " " + o.Make}});
    c.frame.PrintTextAt(0, cutToWidth(o.Instr, f, kPortraitRight - 0.55), 0.55, 5.47, f);
    c.frame.PrintTextAt(0, cutToWidth(o.CustName, f, 6.05 - 0.55), 0.55, 10.13, f);
    c.frame.PrintTextAt(0, characters(o.CustPhone1, 2, 4), 6.05, 10.13, f);
    c.frame.PrintTextAt(0, Right(o.CustPhone1, 8), 6.5, 10.13, f);
    const std::string by = xbTrimBoth(o.CustName) + " By";
    c.frame.PrintTextAt(0, by, 0.65, 10.45, f);
    PrintFont signature = c.state.Label40;
    signature.size = 12;
    signature.bold = false;
    // The signature begins 0.2 inch past the end of the "<name> By" text, which starts at 0.65.
    // The contact is cut to the room left before the lien column at 6.05.
    const double x = 0.85 + textWidthInches(f, QString::fromStdString(by));
    c.frame.PrintTextAt(0, cutToWidth(c.company.Contact, signature, 6.05 - x), x, 10.45, signature);
    c.frame.PrintTextAt(0, InVal(o.Lien), 6.05, 10.45, f);
}
