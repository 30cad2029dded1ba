/*
 * Prints the notice-and-billing sheet over form image "nbi" in two layouts: an upright billing
 * invoice and a notice that may be turned. printNbi writes every field through one helper. That
 * helper cuts each text to the room before the next field on its line, or to the sheet's edge when
 * the text is turned. The values that differ between the two layouts come from an NbiLayout.
 * PrintNBI changes the shared print font and the saved orientation, and the tow reason comes from
 * towReason.
 */
#include <algorithm>
#include <limits>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"
#include "platform/print/report_printer.h"
#include "xb_text.h"

namespace {

// The room in inches from (x, y) along a text at `rotation`: upright up to `end`, turned up to
// the sheet's edge that it runs towards (a portrait letter sheet).
double roomAlong(int rotation, double x, double y, double end) {
    // Folds any angle into 0 to 359 so that negative turns match too. For example, -90 gives (-90
    // + 360) % 360 = 270. Angles other than the four quarter turns get unlimited room.
    switch (((rotation % 360) + 360) % 360) {
        case 0:
            return end - x;
        case 90:
            return y - kSheetMargin;
        case 180:
            return x - kSheetMargin;
        case 270:
            // A text turned 270 runs down the page towards the bottom edge of the 11-inch sheet.
            return 11.0 - kSheetMargin - y;
        default:
            return std::numeric_limits<double>::infinity();
    }
}

// Where the two layouts of the notice-and-billing sheet differ.
struct NbiLayout {
    double vehicleY, towingY, laborY, dateInX, dateInY, rateY, nameX, nameY;
    double boxX1, boxX2;
    double partyX, partyY;
    double customerX;
    double secondX;
    const char* companyEnd;
};

// The billing layout puts the box on the right (x from 5.0 to 7.25), with the customer inside it.
// The notice layout puts the box on the left (0.75 to 3.5), with the customer at 5.9 to its right.
// The company name ends with "." on the bill and with "," on the notice.
constexpr NbiLayout kBilling{1.05, 1.5, 1.7, 1.65, 1.9, 1.9, 1.25, 2.25,
                             7.25, 5.0, 1.5, 2.65, 5.1, 4.5, "."};
constexpr NbiLayout kNotice{1.04, 1.48, 1.68, 1.55, 1.95, 1.95, 4.95, 1.95,
                            0.75, 3.5,  1.25, 2.6,  5.9,  4.45, ","};

void printNbi(DocumentContext& c, int party, int rotation, const PrintFont& f, const NbiLayout& l,
              bool notice) {
    const TOrder& o = c.order;
    // Each text is cut where the next field on its line starts (`end`, the sheet's edge when
    // none follows); turned, it runs towards the sheet's edge instead.
    auto at = [&](const std::string& text, double x, double y, double end = kPortraitRight) {
        c.frame.PrintTextAt(rotation, cutToWidth(text, f, roomAlong(rotation, x, y, end)), x, y, f);
    };
    // In the notice, the name shares the date's line (both at y 1.95), so the rate is cut where
    // the name starts at 4.95. In the billing layout, the rate runs to the sheet's edge.
    const bool sameLine = l.nameY == l.dateInY;
    at(o.Lic, 1.75, l.vehicleY, 3.15);
    at(xbTrimBoth(o.Make) + " " + o.Model, 3.15, l.vehicleY, 5.85);
    at(o.Vin, 5.85, l.vehicleY);
    at(moneyTrimmed(o.Towing), 1.4, l.towingY);
    at(moneyTrimmed(o.Labor), 1.4, l.laborY);
    at(InVal(o.DateIn), l.dateInX, l.dateInY, 3.25);
    at(moneyTrimmed(o.Rate), 3.25, l.rateY, sameLine ? l.nameX : kPortraitRight);
    const std::string ref = " - " + std::to_string(o.Order) + " - " + o.Color;
    at(xbTrimBoth(o.CustName) + ref, l.nameX, l.nameY);
    if (notice) at(xbTrimBoth(o.Customer) + ref, 1.25, 2.35);
    c.frame.DrawBox(2, l.boxX1, 2.45, l.boxX2, 3.15);

    // A negative party, or one above kMaxParties, prints no party block at all.
    if (party >= 0 && party <= kMaxParties) {
        const Lines& p = c.state.PartyLines[party];
        std::vector<std::string> block;
        // One blank middle line is dropped so that the block has no gap. When Line2 is blank,
        // Line3 is kept even if it is blank as well.
        if (IsBlank(p.Line2))
            block = {p.Line1, p.Line3, p.Line4};
        else if (IsBlank(p.Line3))
            block = {p.Line1, p.Line2, p.Line4};
        else
            block = {p.Line1, p.Line2, p.Line3, p.Line4};
        // The party stands left of the box or in it, the customer in the box or right of it.
        const double partyEnd = std::max(l.boxX1, l.boxX2) > l.customerX
                                    ? std::min(l.boxX1, l.boxX2)
                                    : std::max(l.boxX1, l.boxX2);
        for (size_t i = 0; i < block.size(); ++i)
            at(block[i], l.partyX, l.partyY + 0.1 * i, partyEnd);
    }

    // Worked example for billing: max(7.25, 5.0) = 7.25 is greater than 5.1, so the party is cut
    // at 5.0 and the customer at 7.25. For the notice, 3.5 is not greater than 5.9, so the party
    // ends at 3.5 and the customer runs to the edge.
    const double customerEnd =
        std::max(l.boxX1, l.boxX2) > l.customerX ? std::max(l.boxX1, l.boxX2) : kPortraitRight;
    // The notice gives the zip a line of its own. The bill joins the city and zip and leaves a gap
    // before the phone number.
    if (notice) {
        at(o.CustName, l.customerX, 2.45, customerEnd);
        at(o.CustAddress, l.customerX, 2.55, customerEnd);
        at(o.CustCity, l.customerX, 2.65, customerEnd);
        at(o.CustZip, l.customerX, 2.75, customerEnd);
        at(o.CustPhone1, l.customerX, 2.85, customerEnd);
    } else {
        at(o.CustName, l.customerX, 2.6, customerEnd);
        at(o.CustAddress, l.customerX, 2.7, customerEnd);
        at(o.CustCity + " " + o.CustZip, l.customerX, 2.8, customerEnd);
        at(o.CustPhone1, l.customerX, 3.0, customerEnd);
    }
    // The second customer block has no field after it, so each line may run to the sheet's edge.
    at(o.CustName, l.secondX, 4.4);
    at(o.CustAddress, l.secondX, 4.5);
    at(xbTrimBoth(o.CustCity) + " " + xbTrimBoth(o.CustZip), l.secondX, 4.6);
    at(o.CustPhone1, l.secondX, 4.7);
    at(xbTrimBoth(c.company.CName) + l.companyEnd, 5.05, 5.04);

    if (IsBlank(o.TowType)) {
        at("Not Applicable", 1.0, 4.0);
        at("Public Agency Tow", 1.0, 5.5);
    } else {
        const std::string reason = towReason(o.TowType);
        if (!reason.empty()) at(reason, 1.0, 5.5);
        at(o.Instr1, 1.0, 4.0);
        at(o.Instr2, 1.0, 4.1);
        at(o.Instr3, 1.0, 4.2);
    }
}

}  // namespace

std::string towReason(const std::string& towType) {
    static const char* const reasons[] = {
        "Illegally Parked", "Customer Parking", "Fire Hazard",
        "Wrong Stall",      "Abandoned",        "Obstruction",
        "Fire Lane",        "Hanicapped",       "Driver/Owner Authorized",
        "Public Authorized"};
    // Only the first letter counts: "A" to "J" select the ten reasons in order, so "C" gives "Fire
    // Hazard". An empty text or any other letter gives an empty text.
    if (towType.empty() || towType[0] < 'A' || towType[0] > 'J') return {};
    return reasons[towType[0] - 'A'];
}

// The invoice is always upright in its own 8-point face. The third argument is ignored.
void BillingInvoice(DocumentContext& c, int party, int /*unused*/) {
    c.state.FormContrast = false;
    c.frame.NewDrawForm("nbi");
    printNbi(c, party, 0, PrintFont{"MS Sans Serif", 8, true}, kBilling, false);
}

void PrintNBI(DocumentContext& c, int party, int rotation) {
    c.state.FormContrast = false;
    c.frame.NewDrawForm("nbi");
    // Portrait, so that the box is not mirrored.
    c.state.SavedOrientation = TOrientation::Portrait;
    // This changes the print state's shared font itself, so the 8-point bold setting remains in
    // force after the call.
    PrintFont& f = c.state.PrintFont;
    f.size = 8;
    f.bold = true;
    printNbi(c, party, rotation, f, kNotice, true);
    // A new page follows unless Hold starts with "S". An empty Hold also gets a new page.
    if (Left(c.order.Hold, 1) != "S") c.frame.Printer().NewPage();
}
