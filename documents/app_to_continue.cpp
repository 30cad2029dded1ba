/*
 * Fills form 42 for the current order in portrait, duplex where the printer offers it: a class
 * mark, the vehicle rows, then the applicant block, and ends the page. It writes size and bold
 * into the shared state's PrintFont, so the font stays changed for whatever prints next, and the
 * orientation in place before is kept in SavedOrientation.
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

void PrintAppToConintue(DocumentContext& c) {
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    TReportPrinter& p = c.frame.Printer();
    // Orientation and duplex set inside the open job apply from the next page on.
    if (p.SupportsDuplex()) p.SetDuplex(true);
    c.state.SavedOrientation = p.Orientation();
    p.SetOrientation(TOrientation::Portrait);
    c.frame.DrawForm("42", c.page());
    PrintFont& f = c.state.PrintFont;
    f.bold = true;
    auto at = [&](double size, const std::string& text, double x, double y) {
        f.size = size;
        c.frame.PrintTextAt(0, text, x, y, f);
    };
    // Fields in 10 pt, each cut where the next on its line starts.
    auto row = [&](double y, const std::vector<Field>& fields, double right = kPortraitRight) {
        f.size = 10;
        printRow(c.frame, f, y, fields, right);
    };
    // Only classes R, S and V get an X, at a height set per class; an R boat takes its own line,
    // and any other class prints no mark.
    const std::string cls = Left(o.Hold, 1);
    const bool boat = characters(o.Hold, 2, 2) == "B";
    if (cls == "R" && boat) {
        at(7, "X", 1.83, 3.6);
    } else if (cls == "R") {
        at(7, "X", 1.83, 3.0);
    } else if (cls == "S") {
        at(7, "X", 1.83, 3.2);
    } else if (cls == "V") {
        at(7, "X", 1.83, 3.4);
    }
    row(0.5, {{0.5, orderReference(o, "-")}});
    row(2.25, {{1.75, o.Lic}, {3.3, o.Vin}, {6.75, o.State}});
    if (cls == "R" && boat)
        row(2.55, {{1.75, o.Make},
                   {2.83, std::to_string(o.Year)},
                   {3.3, o.Body},
                   {5.85, o.TStatus},
                   {6.75, o.Engno}});
    else
        row(2.55, {{1.75, o.Make}, {2.83, std::to_string(o.Year)}, {3.3, o.Body}, {6.75, o.Engno}});
    const std::string today = InVal(dates::Today());
    // A tower's order shows the company as the applicant, dated and signed by it; otherwise the
    // customer fills the first lines, and the company follows on lines of its own with its RegNo.
    if (c.isTower) {
        row(5.95, {{1.75, co.CName}, {6.75, co.Phone1}});
        row(6.3, {{1.75, co.Address}});
        row(6.6, {{1.75, xbTrimBoth(co.City) + " " + co.Zip}});
        row(8.15, {{1.75, today}, {3.0, xbTrimBoth(co.CName) + " By"}});
    } else {
        row(5.95, {{1.75, o.CustName}, {6.75, o.CustPhone1}});
        row(6.3, {{1.75, o.CustAddress}});
        row(6.6, {{1.75, xbTrimBoth(o.CustCity) + " " + o.CustZip}});
        row(6.9, {{1.75, co.CName}, {5.0, co.RegNo}, {6.75, co.Phone1}});
        row(7.2, {{1.75, co.Address}});
        row(7.5, {{1.75, co.City + " " + co.Zip}});
        row(8.15, {{1.75, today}, {3.0, xbTrimBoth(o.CustName) + " By"}});
    }
    p.NewPage();
}
