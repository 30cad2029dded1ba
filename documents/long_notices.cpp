#include <algorithm>
#include <iterator>
#include <vector>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/notice_frame.h"
#include "documents/notices.h"
#include "documents/parties.h"
#include "documents/party_pages.h"
#include "platform/print/report_printer.h"

namespace {

// Where the interested parties print on the long vehicle notice, in turn. Slots on the owners'
// lines carry "*", which the form's legend explains.
struct Slot {
    double x, y;
    const char* prefix;
};
constexpr Slot kInterestedSlots[] = {
    {4.19, 9.6, ""},  {4.19, 8.4, " "}, {4.19, 7.2, " "}, {3.22, 8.4, "*"}, {3.22, 7.2, "*"},
    {3.69, 8.4, "*"}, {3.69, 7.2, "*"}, {4.20, 6.0, " "}, {3.22, 4.8, "*"}, {3.69, 3.6, "*"}};

// Slots along a line are 1.2 in apart.
constexpr double kSlotRoom = 1.2;

// The first owner of a type at y 9.6, the second at 8.4, every later one at 7.2.
double ownerY(int seen) { return seen == 0 ? 9.6 : seen == 1 ? 8.4 : 7.2; }

// An interested party in its slot (from 0).
void printInterested(FormPen& pen, const Lines& p, size_t slot) {
    const Slot& at = kInterestedSlots[slot];
    Lines marked = p;
    marked.Line1 = at.prefix + p.Line1;
    printFourLines(pen, marked, at.x, at.y, kSlotRoom);
}

// The owners and as many interested parties as the form has slots for; returns the entries of
// the interested parties left over.
std::vector<int> printVehicleParties(FormPen& pen, const TPrintState& s) {
    int registered = 0, legal = 0;
    std::vector<int> rest;
    size_t interested = 0;
    for (int i = 1; i <= s.PartyCount && i <= kMaxParties; ++i) {
        const Lines& p = s.PartyLines[i];
        if (p.PartyType == "R") {
            printFourLines(pen, p, 3.22, ownerY(registered++), kSlotRoom);
        } else if (p.PartyType == "L") {
            printFourLines(pen, p, 3.69, ownerY(legal++), kSlotRoom);
        } else if (p.PartyType == "I") {
            if (interested < std::size(kInterestedSlots))
                printInterested(pen, p, interested++);
            else
                rest.push_back(i);
        }
    }
    return rest;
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
            pen.row(1.22, {{x, co.CName}});
            pen.row(1.34, {{x, co.Address2}});
            pen.row(1.46, {{x, trimmedText(co.MCity) + " " + co.MZip}});
        }
        pen.row(2.48, {{x, orderReference(c.order, " ")}});
        const std::string lines[] = {p.Line1, p.Line2, p.Line3, p.Line4};
        for (int k = 0; k < 4; ++k) pen.row(2.72 + 0.12 * k, {{x, lines[k]}});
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
    const std::vector<int> rest = printVehicleParties(pen, s);

    s.SetPrintFont(8, true);
    pen.text(1.50, 10.35, "X");
    pen.row(0.40, {{1.00, orderReference(o)}}, 0);
    pen.row(2.37, {{10.35, o.Lic}, {7.70, o.State}, {6.75, InVal(o.Exp)}});
    pen.row(2.69,
            {{10.35, o.Vin}, {7.70, std::to_string(o.Year)}, {7.35, o.Model}, {6.75, o.Make}});
    pen.row(3.01, {{10.35, o.Engno}, {7.70, o.Body}});
    pen.row(
        4.90,
        {{10.35, InVal(o.Sale)}, {8.85, o.CustSaleTime}, {7.45, characters(o.Comments, 6, 15)}});

    const AddressBlock co = companyBlock(c.company);
    const std::string contact = trimmedText(c.company.Contact);
    // The signer's name, then the contact's signature, on the line of the date.
    const auto sign = [&](const std::string& name) {
        pen.row(6.36, {{10.35, date}, {8.85, name + " by"}});
        const double at = 8.75 - pen.width(name + " By");
        pen.signatureWithin(6.36, at, contact, at - kSheetMargin);
    };
    if (c.isTower) {
        pen.row(5.55, {{8.35, co.address2}});
        pen.row(5.20, {{10.35, trimmedText(co.mcity) + " " + co.mzip}});
        sign(trimmedText(co.name));
        pen.row(6.68, {{10.35, co.name}, {7.45, co.phone}});
        pen.row(7.00, {{10.35, co.address}});
        pen.row(7.34, {{10.35, trimmedText(co.city) + " " + co.zip}});
    } else {
        const AddressBlock cu = customerBlock(o);
        pen.row(5.20, {{10.35, cu.address2}});
        pen.row(5.55, {{10.35, trimmedText(cu.mcity) + " " + cu.mzip}});
        sign(trimmedText(cu.name));
        pen.row(6.68,
                {{10.35, cu.name}, {7.45, areaCode(cu.phone)}, {6.90, phoneNumber(cu.phone)}});
        pen.row(7.00, {{10.35, cu.address}});
        pen.row(7.34, {{10.35, trimmedText(cu.city) + " " + cu.zip}});
        pen.row(7.66, {{10.35, co.name}, {7.45, c.company.RegNo}});
        pen.row(7.98, {{10.35, addressLine(co.address, co.city, co.zip)}});
    }

    printPartyPlaces(
        c, rest, 0, std::size(kInterestedSlots),
        [&] {
            s.SetPrintFont(8, true);
            pen.row(0.40, {{1.00, orderReference(o)}}, 0);
            s.SetPrintFont(6, true);
        },
        [&](int entry, size_t slot) { printInterested(pen, s.PartyLines[entry], slot); });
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
    // other parties fill two places a line, then the next line, as far as the sheet has room.
    const PartyCursor firstPlace{5.5, 3.6, 1.6};
    const size_t onSheet = placesOnSheet(firstPlace);
    PartyCursor cursor = firstPlace;
    // A place runs up to the next one on its line, the last up to the sheet's edge.
    auto room = [](const PartyCursor& at) {
        return at.y == at.y0 ? at.y0 - at.y1 : at.y1 - kSheetMargin;
    };
    std::vector<int> others;
    for (int i = 1; i <= s.PartyCount && i <= kMaxParties; ++i) {
        const Lines& p = s.PartyLines[i];
        if (p.PartyType == "R") {
            printFourLines(pen, p, 2.4, cursor.y, room(cursor));
        } else if (p.PartyType == "L") {
            printFourLines(pen, p, 3.4, cursor.y, room(cursor));
        } else if (p.PartyType == "I" || p.PartyType == "B") {
            if (others.size() < onSheet) printFourLines(pen, p, cursor.x, cursor.y, room(cursor));
            others.push_back(i);
            cursor.advance();
        }
    }
    const std::vector<int> rest(
        others.begin() + static_cast<std::ptrdiff_t>(std::min(others.size(), onSheet)),
        others.end());

    pen.row(0.35, {{9.90, orderReference(o)}}, 0);
    const VesselPlaces unitPlaces{9.70, 8.85, 8.00, 7.50, 7.00, 6.50, 6.00};
    printVesselUnit(pen, 1.87, unitPlaces, o, VesselUnit::Vessel, " ");
    printVesselUnit(pen, 2.17, unitPlaces, o, VesselUnit::Trailer, " ");
    const std::string billed = InVal(o.Billed);
    pen.text(2.53, 9.70, billed.empty() ? date : billed);
    const std::string agency = trimmedText(o.Agency);
    const bool privateTow = o.Lttr || agency == "PPI" || agency == "MCH" || agency == "SSF";
    pen.text(2.50, privateTow ? 6.93 : 6.33, "X");
    printCharges(c, pen, 3.00, {9.65, 8.70, 7.70, 7.00, 5.00});
    pen.row(3.53, {{9.70, date}, {7.60, InVal(o.Sale)}, {5.80, o.CustSaleTime + "M"}});

    // The lines from the signer's on share the sheet with the parties' places: they end where
    // those begin.
    const double partiesStart = firstPlace.y0;
    const AddressBlock cu = customerBlock(o);
    printAddressAcross(pen, 3.86, {9.69, 6.05, 5.25, 4.40}, cu.address2, cu.mcity, cu.mzip);
    pen.text(4.28, 9.67, "X");
    const std::string name = trimmedText(cu.name);
    pen.row(5.45, {{9.70, date}, {8.50, name + " by"}}, partiesStart);
    const double signAt = 8.60 - windowTextWidth(name + " By");
    pen.signatureWithin(5.45, signAt, trimmedText(c.company.Contact), signAt - partiesStart);
    pen.row(5.77, {{9.69, cu.name}, {5.10, areaCode(cu.phone)}, {4.75, phoneNumberAt6(cu.phone)}},
            partiesStart);
    const AddressPlaces places{9.70, 6.05, 5.25, 4.40};
    printAddressAcross(pen, 6.11, places, trimmedText(cu.address), cu.city, cu.zip, partiesStart);

    if (!c.company.Pause) {
        const AddressBlock co = companyBlock(c.company);
        pen.row(6.44,
                {{9.70, co.name},
                 {7.00, areaCode(co.phone)},
                 {6.60, phoneNumberAt6(co.phone)},
                 {5.74, c.company.RegNo}},
                partiesStart);
        printAddressAcross(pen, 6.75, places, co.address, co.city, co.zip, partiesStart);
    }

    printPartyPlaces(
        c, rest, 0, onSheet,
        [&] {
            pen.row(0.35, {{9.90, orderReference(o)}}, 0);
        },
        [&](int entry, size_t slot) {
            const PartyCursor at = partyPlace(firstPlace, slot);
            printFourLines(pen, s.PartyLines[entry], at.x, at.y, room(at));
        });
    if (addressee) printAddresseePage(c, *addressee, 0.75, false);
}
