#pragma once

#include <cstddef>
#include <string>

struct DocumentContext;

// What the four notices of pending lien sale share.

// Draws the form image turned a quarter (its lines become columns of constant x) and sets the
// notice fonts: PrintFont 7 pt bold, the signature font 12 pt.
void startTurnedNotice(DocumentContext& c, const std::string& form);

// Places that parties fill two to a line, row by row: the next one goes from y0 to y1 on the
// same line, or back to y0 on the line 0.5 in further. With y1 equal to y0, one to a line.
struct PartyCursor {
    double x, y0, y1, y = y0;
    void advance() {
        if (y == y0 && y1 != y0) {
            y = y1;
        } else {
            y = y0;
            x += 0.5;
        }
    }
};

// The place `slot` (from 0) of those that start at `first`.
PartyCursor partyPlace(PartyCursor first, size_t slot);
// How many of those places hold a party's four lines (0.30 in across) on a portrait sheet.
size_t placesOnSheet(const PartyCursor& first);

class FormPen;
class TOrder;

// One unit of a vessel notice: the vessel, or the trailer towed with it (empty texts and year
// 0 when there is none). A length is printed for the vessel only.
enum class VesselUnit { Vessel, Trailer };
// Where its fields go along its line: LIC, state and expiry year, make, year, body, length,
// VIN.
struct VesselPlaces {
    double lic, state, make, year, body, length, vin;
};
// The unit on the line x; `separator` stands between the state and the expiry year. Each field
// is cut where the next one starts, the VIN at `end` (by default the sheet's top margin).
void printVesselUnit(FormPen& pen, double x, const VesselPlaces& at, const TOrder& order,
                     VesselUnit unit, const std::string& separator, double end = -1);

// Where the charges go along their line: storage to the mailing, daily rate, towing, labor,
// lien fee.
struct ChargePlaces {
    double storage, rate, towing, labor, lienFee;
};
// The order's charges, trimmed, on the line x.
void printCharges(DocumentContext& c, FormPen& pen, double x, const ChargePlaces& at);
