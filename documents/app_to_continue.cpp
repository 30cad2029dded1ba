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
    c.frame.DrawForm("42");
    PrintFont& f = c.state.PrintFont;
    f.bold = true;
    auto at = [&](double size, const std::string& text, double x, double y) {
        f.size = size;
        c.frame.PrintTextAt(0, text, x, y, f);
    };
    // The text cut where the next field on its line starts.
    auto within = [&](double size, const std::string& text, double x, double y, double end) {
        f.size = size;
        at(size, cutToWidth(text, f, end - x), x, y);
    };
    const double right = kPortraitRight;
    const std::string cls = Left(o.Hold, 1);
    const bool boat = characters(o.Hold, 2, 2) == "B";
    if (cls == "R" && boat) {
        at(7, "X", 1.83, 3.6);
        at(10, o.TStatus, 5.85, 2.55);
    } else if (cls == "R") {
        at(7, "X", 1.83, 3.0);
    } else if (cls == "S") {
        at(7, "X", 1.83, 3.2);
    } else if (cls == "V") {
        at(7, "X", 1.83, 3.4);
    }
    at(10, orderReference(o, "-"), 0.5, 0.5);
    at(10, o.Lic, 1.75, 2.25);
    at(10, o.Vin, 3.3, 2.25);
    at(10, o.State, 6.75, 2.25);
    within(10, o.Make, 1.75, 2.55, 2.83);
    at(10, std::to_string(o.Year), 2.83, 2.55);
    at(10, o.Body, 3.3, 2.55);
    within(10, o.Engno, 6.75, 2.55, right);
    const std::string today = InVal(dates::Today());
    if (c.isTower) {
        within(10, co.CName, 1.75, 5.95, 6.75);
        at(10, co.Phone1, 6.75, 5.95);
        at(10, co.Address, 1.75, 6.3);
        at(10, xbTrimBoth(co.City) + " " + co.Zip, 1.75, 6.6);
        at(10, today, 1.75, 8.15);
        at(10, xbTrimBoth(co.CName) + " By", 3.0, 8.15);
    } else {
        within(10, o.CustName, 1.75, 5.95, 6.75);
        at(10, o.CustPhone1, 6.75, 5.95);
        at(10, o.CustAddress, 1.75, 6.3);
        at(10, xbTrimBoth(o.CustCity) + " " + o.CustZip, 1.75, 6.6);
        within(10, co.CName, 1.75, 6.9, 5.0);
        at(10, co.RegNo, 5.0, 6.9);
        at(10, co.Phone1, 6.75, 6.9);
        at(10, co.Address, 1.75, 7.2);
        at(10, co.City + " " + co.Zip, 1.75, 7.5);
        at(10, today, 1.75, 8.15);
        at(10, xbTrimBoth(o.CustName) + " By", 3.0, 8.15);
    }
    p.NewPage();
}
