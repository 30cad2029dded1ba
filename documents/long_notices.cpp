#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/notice_frame.h"
#include "documents/notices.h"
#include "documents/parties.h"
#include "platform/print/report_printer.h"

namespace {

// Where the k-th interested party (from 1) prints on the long vehicle notice. Slots on the
// owners' lines carry "*", which the form's legend explains.
struct Slot {
    double x, y;
    const char* prefix;
};
constexpr Slot kInterestedSlots[] = {
    {4.19, 9.6, ""},  {4.19, 8.4, " "}, {4.19, 7.2, " "}, {3.22, 8.4, "*"}, {3.22, 7.2, "*"},
    {3.69, 8.4, "*"}, {3.69, 7.2, "*"}, {4.20, 6.0, " "}, {3.22, 4.8, "*"}, {3.69, 3.6, "*"}};

Slot interestedSlot(int k) {
    if (k <= 10) return kInterestedSlots[k - 1];
    // Past the tenth the slots start again, the first three on the line 4.2 and the first
    // with a blank prefix.
    Slot slot = kInterestedSlots[k - 11];
    if (k - 10 <= 3) slot.x = 4.20;
    if (k == 11) slot.prefix = " ";
    return slot;
}

// Slots along a line are 1.2 in apart.
constexpr double kSlotRoom = 1.2;

// The first owner of a type at y 9.6, the second at 8.4, every later one at 7.2.
double ownerY(int seen) { return seen == 0 ? 9.6 : seen == 1 ? 8.4 : 7.2; }

void printVehicleParties(FormPen& pen, const TPrintState& s) {
    int registered = 0, legal = 0, interested = 0;
    for (int i = 1; i <= s.PartyCount && i <= kMaxParties; ++i) {
        const Lines& p = s.PartyLines[i];
        if (p.PartyType == "R") {
            printFourLines(pen, p, 3.22, ownerY(registered++), kSlotRoom);
        } else if (p.PartyType == "L") {
            printFourLines(pen, p, 3.69, ownerY(legal++), kSlotRoom);
        } else if (p.PartyType == "I") {
            const Slot slot = interestedSlot(++interested);
            Lines marked = p;
            marked.Line1 = slot.prefix + p.Line1;
            printFourLines(pen, marked, slot.x, slot.y, kSlotRoom);
        }
    }
}

// The page that carries the party's address for a window envelope: upright, 10 pt, the
// reference at y 2.48 and the four lines below it; the vehicle notice's has the company's
// return address above and stays empty for the DMV office. The font goes back to 7 pt.
void printAddresseePage(DocumentContext& c, const Lines& p, double x, bool vehicle) {
    TPrintState& s = c.state;
    FormPen pen(c, 0);
    c.frame.Printer().NewPage();
    s.PrintFont.size = 10;
    if (!vehicle || p.CertNo != "DMV") {
        if (vehicle) {
            const TCompany& co = c.company;
            pen.text(x, 1.22, co.CName);
            pen.text(x, 1.34, co.Address2);
            pen.text(x, 1.46, trimmedText(co.MCity) + " " + co.MZip);
        }
        pen.text(x, 2.48, orderReference(c.order, " "));
        const std::string lines[] = {p.Line1, p.Line2, p.Line3, p.Line4};
        for (int k = 0; k < 4; ++k) pen.text(x, 2.72 + 0.12 * k, lines[k]);
    }
    s.PrintFont.size = 7;
}

}  // namespace

void NotVLong(DocumentContext& c, int party, const std::string& date) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c, 90);
    const Lines* addressee = party > 0 ? &PartyEntry(s, party) : nullptr;

    startTurnedNotice(c, "280");
    s.FormCount = std::to_string(s.PartyCount);
    s.SetPrintFont(6, true);
    pen.text(4.57, 8.40, "* Denotes an Interested Party");
    printVehicleParties(pen, s);

    s.SetPrintFont(8, true);
    pen.text(1.50, 10.35, "X");
    pen.text(0.40, 1.00, orderReference(o));
    pen.text(2.37, 10.35, o.Lic);
    pen.text(2.37, 7.70, o.State);
    pen.text(2.37, 6.75, InVal(o.Exp));
    pen.text(2.69, 10.35, o.Vin);
    pen.text(2.69, 7.70, std::to_string(o.Year));
    pen.text(2.69, 7.35, o.Model);
    pen.text(2.69, 6.75, o.Make);
    pen.text(3.01, 10.35, o.Engno);
    pen.text(3.01, 7.70, o.Body);
    pen.text(4.90, 10.35, InVal(o.Sale));
    pen.text(4.90, 8.85, o.CustSaleTime);
    pen.text(4.90, 7.45, characters(o.Comments, 6, 15));
    pen.text(6.36, 10.35, date);

    const AddressBlock co = companyBlock(c.company);
    const std::string contact = trimmedText(c.company.Contact);
    if (c.isTower) {
        pen.text(5.55, 8.35, co.address2);
        pen.text(5.20, 10.35, trimmedText(co.mcity) + " " + co.mzip);
        const std::string name = trimmedText(co.name);
        pen.text(6.36, 8.85, name + " by");
        pen.signature(6.36, 8.75 - pen.width(name + " By"), contact);
        pen.text(6.68, 10.35, co.name);
        pen.text(6.68, 7.45, co.phone);
        pen.text(7.00, 10.35, co.address);
        pen.text(7.34, 10.35, trimmedText(co.city) + " " + co.zip);
    } else {
        const AddressBlock cu = customerBlock(o);
        pen.text(5.20, 10.35, cu.address2);
        pen.text(5.55, 10.35, trimmedText(cu.mcity) + " " + cu.mzip);
        const std::string name = trimmedText(cu.name);
        pen.text(6.36, 8.85, name + " by");
        pen.signature(6.36, 8.75 - pen.width(name + " By"), contact);
        pen.text(6.68, 10.35, cu.name);
        pen.text(6.68, 7.45, areaCode(cu.phone));
        pen.text(6.68, 6.90, phoneNumber(cu.phone));
        pen.text(7.00, 10.35, cu.address);
        pen.text(7.34, 10.35, trimmedText(cu.city) + " " + cu.zip);
        pen.text(7.66, 10.35, co.name);
        pen.text(7.66, 7.45, c.company.RegNo);
        pen.text(7.98, 10.35, addressLine(co.address, co.city, co.zip));
    }

    if (addressee) printAddresseePage(c, *addressee, 1.25, true);
}

void NotBLong(DocumentContext& c, int party, const std::string& date) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    FormPen pen(c, 90);
    const Lines* addressee = party > 0 ? &PartyEntry(s, party) : nullptr;

    startTurnedNotice(c, "166");
    s.FormCount = std::to_string(s.PartyCount);

    // Owners print on their lines at the height the other parties' cursor has reached; the
    // other parties fill two places a line, then the next line.
    PartyCursor cursor{5.5, 3.6, 1.6};
    // A place runs up to the next one on its line, the last up to the sheet's edge.
    auto room = [&] {
        return cursor.y == cursor.y0 ? cursor.y0 - cursor.y1 : cursor.y1 - kSheetMargin;
    };
    for (int i = 1; i <= s.PartyCount && i <= kMaxParties; ++i) {
        const Lines& p = s.PartyLines[i];
        if (p.PartyType == "R") {
            printFourLines(pen, p, 2.4, cursor.y, room());
        } else if (p.PartyType == "L") {
            printFourLines(pen, p, 3.4, cursor.y, room());
        } else if (p.PartyType == "I" || p.PartyType == "B") {
            printFourLines(pen, p, cursor.x, cursor.y, room());
            cursor.advance();
        }
    }

    pen.text(0.35, 9.90, orderReference(o));
    const VesselPlaces unitPlaces{9.70, 8.85, 8.00, 7.50, 7.00, 6.50, 6.00};
    printVesselUnit(pen, 1.87, unitPlaces, o, VesselUnit::Vessel, " ");
    printVesselUnit(pen, 2.17, unitPlaces, o, VesselUnit::Trailer, " ");
    const std::string billed = InVal(o.Billed);
    pen.text(2.53, 9.70, billed.empty() ? date : billed);
    const std::string agency = trimmedText(o.Agency);
    const bool privateTow = o.Lttr || agency == "PPI" || agency == "MCH" || agency == "SSF";
    pen.text(2.50, privateTow ? 6.93 : 6.33, "X");
    printCharges(c, pen, 3.00, {9.65, 8.70, 7.70, 7.00, 5.00});
    pen.text(3.53, 9.70, date);
    pen.text(3.53, 7.60, InVal(o.Sale));
    pen.text(3.53, 5.80, o.CustSaleTime + "M");

    const AddressBlock cu = customerBlock(o);
    printAddressAcross(pen, 3.86, {9.69, 6.05, 5.25, 4.40}, cu.address2, cu.mcity, cu.mzip);
    pen.text(4.28, 9.67, "X");
    pen.text(5.45, 9.70, date);
    const std::string name = trimmedText(cu.name);
    pen.text(5.45, 8.50, name + " by");
    pen.signature(5.45, 8.60 - windowTextWidth(name + " By"), trimmedText(c.company.Contact));
    pen.text(5.77, 9.69, cu.name);
    pen.text(5.77, 5.10, areaCode(cu.phone));
    pen.text(5.77, 4.75, phoneNumberAt6(cu.phone));
    const AddressPlaces places{9.70, 6.05, 5.25, 4.40};
    printAddressAcross(pen, 6.11, places, trimmedText(cu.address), cu.city, cu.zip);

    if (!c.company.Pause) {
        const AddressBlock co = companyBlock(c.company);
        pen.text(6.44, 9.70, co.name);
        pen.text(6.44, 7.00, areaCode(co.phone));
        pen.text(6.44, 6.60, phoneNumberAt6(co.phone));
        pen.text(6.44, 5.74, c.company.RegNo);
        printAddressAcross(pen, 6.75, places, co.address, co.city, co.zip);
    }

    if (addressee) printAddresseePage(c, *addressee, 0.75, false);
}
