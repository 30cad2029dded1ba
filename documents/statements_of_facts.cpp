// The statements of facts of a disposal lien and the tow-type "E" declaration.
#include <cmath>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/disposal_notices.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/mailing_marks.h"
#include "platform/print/report_printer.h"

namespace {

// "X" for the order's DAYS on "686a"; none for 1 or above 5.
double daysBoxY(int days, int partyCount) {
    // Returns the Y of the box to tick, or 0 for no box. Day 0 goes to 3.69 when the print state
    // counts parties (PartyCount 2 gives 3.69) and otherwise shares 4.35 with day 3.
    switch (days) {
        case 0:
            return partyCount > 0 ? 3.69 : 4.35;
        case 2:
            return 3.88;
        case 3:
            return 4.35;
        case 4:
            return 4.55;
        case 5:
            return 4.80;
        default:
            return 0;
    }
}

// Make first, then the year, joined by one space, for example "FORD 2015".
std::string vehicleOf(const TOrder& o) { return o.Make + " " + std::to_string(o.Year); }

// Prints in a font of its own: SofFU500 leaves the shared print font alone.
class OwnFontPen {
  public:
    // Only bold is changed on the default 9-point face. font_ is never touched again, so every
    // call prints 9-point bold whatever the shared state's font is.
    explicit OwnFontPen(DocumentContext& c) : c_(c) { font_.bold = true; }
    void text(double x, double y, const std::string& s) { c_.frame.PrintTextAt(0, s, x, y, font_); }
    // Cuts s to fit within room inches before printing it at (x, y).
    void textWithin(double x, double y, const std::string& s, double room) {
        text(x, y, cutToWidth(s, font_, room));
    }
    void row(double y, const std::vector<Field>& fields) { printRow(c_.frame, font_, y, fields); }

  private:
    // Held by reference, so the pen must not outlive the context it was built from.
    DocumentContext& c_;
    ::PrintFont font_{kDefaultPrintFace, 9};
};

}  // namespace

void SofFU500(DocumentContext& c) {
    TOrder& o = c.order;
    OwnFontPen pen(c);
    c.state.FormContrast = false;
    c.frame.NewDrawForm("686a");

    const AddressBlock co = companyBlock(c.company);
    const AddressBlock cu = customerBlock(o);
    const bool tower = c.isTower;
    // isTower decides whose block heads the form: the company's when set, the customer's
    // otherwise. The phone layout and zip trimming below follow the same choice.
    const AddressBlock& b = tower ? co : cu;
    pen.row(0.35, {{1.50, orderReference(o)}});
    // A tower's phone prints whole at 6.55. A customer's phone is split into an area code at 6.25
    // and a number at 6.65.
    if (tower)
        pen.row(1.91, {{2.30, b.name}, {6.55, b.phone}});
    else
        pen.row(1.91, {{2.30, b.name}, {6.25, areaCode(b.phone)}, {6.65, phoneNumber(b.phone)}});
    pen.row(2.23, {{2.30, b.address}});
    pen.row(2.57, {{2.30, cityPart(b.city)},
                   {6.30, statePart(b.city)},
                   {7.30, tower ? trimmedText(b.zip) : b.zip}});
    pen.row(2.89, {{2.30, o.Lic + " " + o.State}, {4.20, vehicleOf(o)}, {6.40, o.Vin}});
    pen.row(3.21, {{2.30, o.Engno}});
    // The X is printed only when daysBoxY gives a positive Y, so a DAYS value of 1 or above 5
    // ticks nothing.
    if (const double y = daysBoxY(o.Days, c.state.PartyCount); y > 0) pen.text(2.42, y, "X");

    // A tower repeats its own name, address and city-zip in the lower section. Otherwise the
    // customer comes first, then the company with its registration number and its mailing address
    // (address2, mcity, mzip), and the sale date drops from 10.12 to 10.43.
    if (tower) {
        pen.row(7.64, {{2.30, co.name}, {6.55, co.phone}});
        pen.row(7.95, {{2.30, co.name}});
        pen.row(8.26, {{2.30, co.address}});
        pen.row(8.57, {{2.30, trimmedText(co.city) + " " + co.zip}});
        pen.row(10.12, {{2.30, InVal(o.Sale)}, {4.60, co.name}});
    } else {
        pen.row(7.77, {{2.30, cu.name}, {6.05, areaCode(cu.phone)}, {6.45, phoneNumber(cu.phone)}});
        pen.row(8.09, {{2.30, cu.name}});
        pen.row(8.41, {{2.30, cu.address}});
        pen.row(8.73, {{2.30, cityPart(cu.city)}, {6.30, statePart(cu.city)}, {7.30, cu.zip}});
        pen.row(9.08, {{2.30, co.name},
                       {5.15, c.company.RegNo},
                       {6.95, areaCode(co.phone)},
                       {7.25, phoneNumber(co.phone)}});
        pen.row(9.48, {{2.30, co.address2}});
        pen.row(9.81, {{2.30, cityPart(co.mcity)}, {6.30, statePart(co.mcity)}, {7.30, co.mzip}});
        pen.row(10.43, {{2.30, InVal(o.Sale)}, {4.60, cu.name}});
    }
}

void SofFU500e(DocumentContext& c) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c);
    s.FormContrast = false;
    c.frame.DrawForm("49", c.page());
    // The shared print font is set after the form is drawn, and FormPen rows use it.
    s.SetPrintFont(9, true);

    const AddressBlock co = companyBlock(c.company);
    const AddressBlock cu = customerBlock(o);
    const bool tower = c.isTower;
    const AddressBlock& b = tower ? co : cu;
    pen.row(2.28, {{2.30, b.name}, {6.55, b.phone}});
    pen.row(2.59, {{2.30, b.address}});
    pen.row(2.90, {{2.30, trimmedText(b.city) + " " + b.zip}});
    pen.row(3.21, {{2.30, o.Lic + " " + o.State}, {4.20, vehicleOf(o)}, {6.40, o.Vin}});
    pen.row(3.52, {{2.25, o.Engno}});
    pen.text(3.80, 3.83, InVal(o.DateIn));
    pen.row(4.14, {{2.30, o.Agency}, {6.55, o.PPhone}});
    pen.row(4.45, {{2.30, trimmedText(o.PAdd) + " " + trimmedText(o.PCity) + " " + o.PZip}});
    // The first two parties, each with its two boxes ticked.
    const double partyY[] = {4.76, 6.31};
    const double boxY[][2] = {{5.22, 5.52}, {6.77, 7.17}};
    for (int k = 0; k < 2; ++k) {
        const Lines& p = s.PartyLines[k + 1];
        pen.row(partyY[k], {{2.30, p.Line1}});
        pen.row(partyY[k] + 0.31,
                {{2.30, trimmedText(p.Line2) + " " + trimmedText(p.Line3) + " " + p.Line4}});
        pen.text(2.15, boxY[k][0], "X");
        pen.text(2.15, boxY[k][1], "X");
    }

    if (tower) {
        pen.row(7.64, {{2.30, co.name}, {6.55, co.phone}});
        pen.row(7.95, {{2.30, co.name}});
        pen.row(8.26, {{2.30, co.address}});
        pen.row(8.57, {{2.30, trimmedText(co.city) + " " + co.zip}});
        pen.row(10.12, {{2.30, InVal(o.Sale)}, {4.10, co.name}});
    } else {
        // For a customer, addressLine puts the street, city and zip on one row, unlike the three
        // rows of the tower branch.
        pen.row(8.36, {{2.30, cu.name}, {6.05, cu.phone}});
        pen.row(8.67, {{2.30, cu.name}});
        pen.row(8.98, {{2.30, addressLine(cu.address, cu.city, cu.zip)}});
        pen.row(9.29, {{2.30, co.name}, {6.05, c.company.RegNo}, {7.05, co.phone}});
        pen.row(9.60, {{2.30, addressLine(co.address2, co.mcity, co.mzip)}});
        pen.row(10.22, {{2.30, InVal(o.Sale)}, {4.10, cu.name}});
    }
}

void SofFU300(DocumentContext& c) {
    // Only the sale date is filled in on form "18".
    c.frame.DrawForm("18", c.page());
    // In the font the form's drawing left.
    FormPen(c).text(0.75, 6.85, InVal(c.order.Sale));
    // SkipFinalNewPage lets a caller that prints more pages avoid a blank sheet after this form.
    if (!c.state.SkipFinalNewPage) c.frame.Printer().NewPage();
}

void SofFU300e(DocumentContext& c) {
    TOrder& o = c.order;
    FormPen pen(c);
    c.frame.DrawForm("32", c.page());
    c.state.SetPrintFont(7, true);
    const AddressBlock b = c.isTower ? companyBlock(c.company) : customerBlock(o);
    pen.row(0.50, {{7.50, orderReference(o, " - ")}});
    pen.row(2.10, {{0.75, o.Make}, {2.00, o.Lic}, {5.50, o.Vin}});
    pen.row(2.45, {{5.50, o.Engno}});
    pen.text(0.75, 6.85, InVal(o.Sale));
    pen.text(1.30, 1.50, b.name);
    // The "<name> By" signature text shares the 6.85 row with the sale date, starting 1.25 inch to
    // its right.
    pen.text(2.00, 6.85, trimmedText(b.name) + " By");
    pen.text(0.75, 7.15, b.address);
    pen.text(0.75, 7.45, trimmedText(b.city) + " " + b.zip);
    pen.text(0.75, 7.75, b.phone);
}

void DofOppe(DocumentContext& c) {
    TOrder& o = c.order;
    FormPen pen(c);
    c.frame.DrawForm("23", c.page());
    c.state.SetPrintFont(7, true);
    const AddressBlock co = companyBlock(c.company);
    const AddressBlock b = c.isTower ? co : customerBlock(o);
    // floor drops the time of day from the mailed day before it is printed, once at 4.00 and again
    // at 7.40.
    const std::string mailed = InVal(std::floor(mailedDay(c)));
    pen.text(0.25, 7.00, orderReference(o, " - "));
    pen.text(0.60, 1.55, std::to_string(o.Year));
    pen.text(1.10, 1.55, o.Model);
    pen.text(3.55, 1.55, o.Make);
    pen.text(5.60, 1.55, o.Lic);
    pen.text(0.60, 1.85, o.Vin);
    pen.text(5.60, 1.85, o.State);
    pen.text(0.60, 2.15, o.Engno);
    pen.text(0.60, 2.40, trimmedText(b.name));
    pen.text(0.60, 2.71, addressLine(b.address, b.city, b.zip));
    pen.text(0.60, 3.03, trimmedText(b.phone));
    // The company's phone, name and address are added only for a customer, since for a tower b
    // already is the company's block.
    if (!c.isTower) {
        pen.text(3.90, 3.03, trimmedText(co.phone));
        pen.text(0.60, 3.34, trimmedText(co.name));
        pen.text(0.60, 3.65, addressLine(co.address, co.city, co.zip));
    }
    pen.text(0.75, 4.00, mailed);
    pen.text(3.90, 4.00, InVal(o.Sale));
    pen.text(0.75, 7.40, mailed);
    pen.text(3.75, 7.40, trimmedText(b.name) + " By");
    pen.text(0.75, 7.70, b.address);
    pen.text(0.75, 8.00, trimmedText(b.city) + " " + b.zip);
}
