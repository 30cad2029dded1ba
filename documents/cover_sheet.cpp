/*
 * Prints the lien cover sheet for the current order. The company name is the title, followed by
 * two columns of vehicle and order captions with their values and up to nine party address blocks
 * in a three-by-three grid. Next come the lienholder instructions that `classPart` picks by the
 * first character of `Hold`, and two centred lines about checking the VIN. `classPart` returns
 * static tables that give each heading, warning and step line its own vertical position, so the
 * sheet's layout is data rather than code. `CoverSheet` stores the printer's orientation in the
 * shared print state and does not change it itself.
 */
#include <algorithm>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/letters.h"
#include "platform/print/report_printer.h"

namespace {

// One printed instruction line at its own vertical position; a step that needs several lines
// continues on entries whose number is empty, so only its first line prints in the number column.
struct Step {
    double y;
    const char* number;  // "" for a continuation line
    const char* text;
};

// The instructions of one lien class: the centred heading lines, the warning lines and steps.
struct ClassPart {
    // Each pair is a vertical position and a line printed centred; warnings print in a larger bold
    // face than headings.
    std::vector<std::pair<double, const char*>> headings, warnings;
    // Point size of the step font for this class; `CoverSheet` builds the step font from it.
    double stepSize;
    std::vector<Step> steps;
};

// Returns the address of a function-local static, so the result stays valid for the rest of the
// program and the caller owns nothing. The match is exact and case-sensitive, and any text other
// than the three letters yields nullptr.
const ClassPart* classPart(const std::string& cls) {
    static const ClassPart shortLien{
        {{1.5, "Vehicles Valued Less than $4000"}},
        {},
        11,
        {{7.5, "1).", "Sign where your name appears as requested on the enclosed documents."},
         {7.8, "2).",
          "On the day of the sale you must post a copy of the Notice of Pending Lien Sale in an "
          "area easily visible"},
         {7.95, "", "by the public at the location of the sale."},
         {8.25, "3).",
          "Complete the forms with the buyer's name and have the buyer sign in the proper "
          "places."},
         {8.55, "4).", "Remove and destroy the vehicle license plates."},
         {8.85, "5).",
          "Mail the Release of Liablility to the Department of Motor Vehicles to record the buyer "
          "as the new owner."},
         {9.15, "6).",
          "If the vehicle expired while it was in your possession complete the Certificate of "
          "Non-Operation.  If the"},
         {9.3, "",
          "registration was expired prior to coming into your possession then prior registration "
          "fees and penalties are due."},
         {9.6, "7).",
          "Have the buyer sign and retain a copy of the Buyer/Seller Warranty.  Be sure to keep a "
          "copy for yourself."}}};
    static const ClassPart registered{
        {{1.5, "Vehicles Valued More than $4000"}},
        {},
        12,
        {{7.5, "1).", "Sign where your name appears as requested on the enclosed documents."},
         {7.8, "2).",
          "On the day of the sale, if there is no buyer, other than yourself, you must show your "
          "name as the"},
         {7.95, "",
          "buyer as well as the lienholder.  Should you sell the vehicle later you must complete "
          "a bill of sale"},
         {8.1, "", "and give it to the buyer in addition to these documents."},
         {8.4, "3).", "Remove and destroy the vehicle license plates."},
         {8.7, "4).",
          "The vehicle is required to be held available for redemption for 10 days after the lien "
          "sale.  If the"},
         {8.85, "",
          "Register Owner or Legal Owner wishes to redeem the vehicle you must allow them to do "
          "so by"},
         {9.0, "",
          "accepting payment of the price the vehicle was sold for at auction plus all sale "
          "expences and"},
         {9.15, "", "12 percent per annum."},
         {9.45, "5).",
          "Mail to Release of Liablility to the Department of Motor Vehicles to record the buyer "
          "as the"},
         {9.6, "", "new owner."},
         {9.9, "6).",
          "Have the buyer sign and receive a copy the Buyer/Seller Warrenty.  Be sure to keep a "
          "copy for"},
         {10.05, "", "yourself."}}};
    static const ClassPart lowValue{
        {{1.5, "Vehicles Valued Less than $500"},
         {1.65, "and Removed at the Order a Public Agency"}},
        {{7.6, "This vehicle cannot be registered."},
         {7.8, "It must be sold to a Scrap Iron Dealer or"},
         {8.0, "Vehicle Dismantler Only!"}},
        12,
        {{8.5, "1).", "Sign where your name appears as requested on the enclosed documents."},
         {8.8, "2).", "Remove and destroy the vehicle license plates."},
         {9.1, "3).", "Attach a copy of the Police Report (180) to the Lien Sale Papers."}}};
    if (cls == "S") return &shortLien;
    if (cls == "R") return &registered;
    if (cls == "V") return &lowValue;
    return nullptr;
}

}  // namespace

void CoverSheet(DocumentContext& c) {
    const TOrder& o = c.order;
    // `characters` counts from 1, so this tests the second character of `Hold`. A `Hold` shorter
    // than two characters gives an empty text, and the sheet still prints.
    if (characters(o.Hold, 2, 2) == "B") return;
    // Only recorded in the shared state; this function never sets the orientation.
    c.state.SavedOrientation = c.frame.Printer().Orientation();
    const PrintFont title{"Arial", 20, true}, caption{"Arial", 12, true}, value{"Arial", 12};
    TPrintFrame& fr = c.frame;
    // The title is cut to the width between the sheet margin and the right edge of the portrait
    // page before being centred at height 1.0.
    fr.PrintTextCenteredAt(0, cutToWidth(c.company.CName, title, kPortraitRight - kSheetMargin), 0,
                           1.0, 4.25, title);
    // Captions sit 0.25 apart from 2.0 down, at x 0.5 on the left and 4.0 on the right; their
    // values print on the same heights at 1.5 and 5.5.
    const std::pair<const char*, double> left[] = {
        {"Year:", 2.0}, {"Make:", 2.25}, {"Model:", 2.5}, {"Order:", 2.75}};
    const std::pair<const char*, double> right[] = {
        {"VIN:", 2.0}, {"Lic:", 2.25}, {"State/Exp:", 2.5}, {"Customer:", 2.75}};
    for (const auto& [text, y] : left) fr.PrintTextAt(0, text, 0.5, y, caption);
    for (const auto& [text, y] : right) fr.PrintTextAt(0, text, 4.0, y, caption);
    // The mail date follows closer than its caption is wide.
    fr.PrintTextAt(0, "Date Mailed:", 0.5, 3.0, fittedFont("Date Mailed:", caption, 1.5 - 0.5));
    fr.PrintTextAt(0, "Sale Date:", 4.0, 3.0, caption);
    fr.PrintTextAt(0, "Notified:", 0.5, 3.8, caption);
    fr.PrintTextAt(0, "Instructions to Lienholder:", 0.5, 7.25, caption);
    // The values of the left column end where the right column's captions begin.
    const std::pair<double, std::string> values[] = {{2.0, std::to_string(o.Year)},
                                                     {2.25, o.Make},
                                                     {2.5, o.Model},
                                                     {2.75, std::to_string(o.Order)},
                                                     {3.0, InVal(o.Lien)}};
    // The last argument, 4.0, is where the right column's captions start; it bounds each left
    // value, and the mail date on row 3.0 comes from `Lien`.
    for (const auto& [y, text] : values) printRow(fr, value, y, {{1.5, text}}, 4.0);
    const std::pair<double, std::string> rightValues[] = {{2.0, o.Vin},
                                                          {2.25, o.Lic},
                                                          {2.5, o.State + "/" + InVal(o.Exp)},
                                                          {2.75, o.CustName},
                                                          {3.0, InVal(o.Sale)}};
    // Right-hand values run up to the portrait right edge, which also bounds the last party column
    // below.
    const double rightEdge = kPortraitRight;
    for (const auto& [y, text] : rightValues) printRow(fr, value, y, {{5.5, text}}, rightEdge);

    const PrintFont party{"Arial", 10};
    for (int j = 1; j <= 9; ++j) {
        const Lines& p = c.state.PartyLines[j];
        const double x = 0.5 + 3.0 * ((j - 1) % 3), y = 4.5 + 1.0 * ((j - 1) / 3);
        const std::string* lines[] = {&p.Line1, &p.Line2, &p.Line3, &p.Line4};
        // Each column up to the next one, the last up to the sheet's edge.
        const double room = std::min(x + 3.0, rightEdge) - x;
        // For the first two columns the room is 3.0. For x = 6.5 it is whatever lies between 6.5
        // and the right edge when that comes before 9.5.
        for (int k = 0; k < 4; ++k)
            fr.PrintTextAt(0, cutToWidth(*lines[k], party, room), x, y + 0.15 * k, party);
    }

    // An unknown class prints no headings, warnings or steps, but the VIN lines below still print.
    if (const ClassPart* part = classPart(Left(o.Hold, 1))) {
        for (const auto& [y, text] : part->headings)
            fr.PrintTextCenteredAt(0, text, 0, y, 4.25, caption);
        const PrintFont warning{"Arial", 18, true};
        for (const auto& [y, text] : part->warnings)
            fr.PrintTextCenteredAt(0, text, 0, y, 4.25, warning);
        const PrintFont step{"Arial", part->stepSize};
        for (const Step& s : part->steps) {
            // An empty number marks a continuation line: its number is skipped and its text still
            // starts at 0.75, in line with the step above.
            if (*s.number) fr.PrintTextAt(0, s.number, 0.5, s.y, step);
            fr.PrintTextAt(0, s.text, 0.75, s.y, step);
        }
    }
    // The VIN warning prints for every class, on heights 3.15 and 3.45, between the date row at
    // 3.0 and the "Notified:" caption at 3.8.
    const PrintFont verify{"Arial", 11, true};
    fr.PrintTextCenteredAt(
        0, "Verify the VIN Number on these documents with the VIN Number on the vehicle.", 0, 3.15,
        4.25, verify);
    fr.PrintTextCenteredAt(
        0,
        "If the VIN Numbers do not match THESE PAPERS ARE NOT VALID.  Call our office Immediately.",
        0, 3.45, 4.25, verify);
}
