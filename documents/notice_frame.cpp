/*
 * Helpers shared by the turned lien notices. startTurnedNotice draws the form and sets the fonts
 * before any text is placed. PartyCursor places are stepped by partyPlace and counted by
 * placesOnSheet. printVesselUnit and printCharges each lay one line of fields through a FormPen,
 * with every field limited by where the next one starts.
 */
#include "documents/notice_frame.h"

#include <vector>

#include "data/order.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"

void startTurnedNotice(DocumentContext& c, const std::string& form) {
    c.state.FormContrast = true;
    c.frame.NewDrawForm(form);
    c.state.SetPrintFont(7, true);
    c.state.SetSignatureFont();
}

// Steps a copy `slot` times, so the caller's cursor is left as it was. With y1 != y0, slot 3 from
// (x, y0) goes y1, then y0 at x + 0.5, then y1 at x + 0.5.
PartyCursor partyPlace(PartyCursor first, size_t slot) {
    for (size_t k = 0; k < slot; ++k) first.advance();
    return first;
}

size_t placesOnSheet(const PartyCursor& first) {
    size_t n = 0;
    // Counts each place while a party's 0.30 in still fits before kPortraitRight. Both places of a
    // line are counted, and a first place already past the edge gives 0.
    for (PartyCursor at = first; at.x + 0.30 <= kPortraitRight; at.advance()) ++n;
    return n;
}

void printVesselUnit(FormPen& pen, double x, const VesselPlaces& at, const TOrder& o,
                     VesselUnit unit, const std::string& separator, double end) {
    const bool vessel = unit == VesselUnit::Vessel;
    std::vector<Field> fields{
        {at.lic, vessel ? o.Lic : o.Lic2},
        {at.state, (vessel ? o.State : o.State2) + separator + expiryYear(vessel ? o.Exp : o.Exp2)},
        {at.make, characters(vessel ? o.Make : o.Make2, 1, 5)},
        {at.year, std::to_string(vessel ? o.Year : o.Year2)},
        {at.body, vessel ? o.Body : o.Body2}};
    // Only the vessel gets a length, so on a trailer's line the body is followed directly by the
    // VIN.
    if (vessel) fields.push_back({at.length, o.TStatus});
    fields.push_back({at.vin, vessel ? o.Vin : o.Vin2});
    pen.row(x, fields, end);
}

void printCharges(DocumentContext& c, FormPen& pen, double x, const ChargePlaces& at) {
    const TOrder& o = c.order;
    // Each up the line to the next one's place, set smaller where it would reach it.
    pen.figureWithin(x, at.storage, moneyTrimmed(storageToMailing(c)), at.storage - at.rate);
    pen.figureWithin(x, at.rate, moneyTrimmed(o.Rate), at.rate - at.towing);
    pen.figureWithin(x, at.towing, moneyTrimmed(o.Towing), at.towing - at.labor);
    pen.figureWithin(x, at.labor, moneyTrimmed(o.Labor), at.labor - at.lienFee);
    // The lien fee comes last and has no next place, so it is printed without a width limit.
    pen.text(x, at.lienFee, moneyTrimmed(o.Other3));
}
