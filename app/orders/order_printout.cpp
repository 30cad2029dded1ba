/*
 * Prints one order as a debug sheet through TPrintFrame. A fixed layout pairs each caption and
 * value from an OrderForm with page positions. All captions print bold, then all values regular,
 * then one line per interested party from the parties dataset, then the notes line by line. The
 * parties cursor is returned to its earlier row by bookmark.
 */
#include "app/orders/order_printout.h"

#include <sstream>

#include "app/orders/order_form.h"
#include "data/text_helpers.h"
#include "documents/print_frame.h"
#include "platform/core/format_float.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "xb_text.h"

const char* const kOrderPrintoutTitle = "Telvora Order Debug Report";

namespace {

// The step between rows. Parties start just below the "Interested Parties:" caption at 6.5.
constexpr double kLine = 0.12;
constexpr double kPartiesTop = 6.75;
// The picture FormatFloat applies to every money value on the sheet.
constexpr const char* kMoneyPicture = "$###0.#0";

// A caption and its value on one row of the sheet.
struct Cell {
    double y;
    const char* caption;  // may be empty
    double captionX;
    std::string value;
    double valueX;
};

std::string money(Currency amount) {
    return numbers::FormatFloat(kMoneyPicture, amount.toDouble());
}
std::string yesNo(bool flag) { return flag ? "Y" : "N"; }

// L/LV and R/RV are the caption and value columns of the left and right halves, and Block is the
// value column of the customer block. Rows with the same y share a line. Captions follow the
// code's pairing, not the box names: "Lien Fee:" shows dbOther3, "Page:" edDMVYear and "Cert:"
// edDMVVIN.
std::vector<Cell> layout(const OrderForm& f) {
    constexpr double L = 0.25, LV = 1.5, R = 4.25, RV = 5.5, Block = 5.0;
    return {
        {0.75, "Order No:", L, f.edOrderNo, LV},
        {0.75, "Customer:", R, f.edCustomer + "- " + f.edCName, Block},
        {0.87, "Order Date:", L, f.edOrdDate, LV},
        {0.87, "Address:", R, f.edAddress, Block},
        {0.99, "Refer:", L, f.edRefer, LV},
        {0.99, "", R, xbTrimBoth(f.edCity) + " " + f.edZip, Block},
        {1.11, "Phone:", R, f.edPhone, Block},
        {1.11, "Fax:", 6.25, "", 0},
        {1.50, "PossDate:", L, f.edPossDate, LV},
        {1.50, "Year:", R, f.edYear, RV},
        {1.62, "Stored:", L, f.edStored, LV},
        {1.62, "Make:", R, f.edMake, RV},
        {1.74, "Request:", L, f.edRequest, LV},
        {1.74, "Model:", R, f.edModel, RV},
        {1.86, "Public:", L, f.edPublic, LV},
        {1.86, "LIC:", R, f.edLIC, RV},
        {1.98, "LienType:", L, f.edLienType, LV},
        {1.98, "VIN:", R, f.edVIN, RV},
        {2.10, "State:", L, f.edState, LV},
        {2.10, "EngNo:", R, f.edEngNo, RV},
        {2.22, "Expires:", L, f.edExpires, LV},
        {2.22, "Odometer:", R, f.edOdometer, RV},
        {2.34, "KSRinDate:", L, f.edKSRinDate, LV},
        {2.34, "Body:", R, f.edBody, RV},
        {2.50, "# of KSR: ", L, f.edNoKSRs, LV},
        {2.62, "Control No: ", L, f.edControlNo, LV},
        {2.62, "Page:", R, f.edDMVYear, RV},
        {2.74, "Names Returned:", L, f.edNoRLIs, LV},
        {2.74, "Cert:", R, f.edDMVVIN, RV},
        {2.86, "Date Mailed:", L, f.edDateMailed, LV},
        {2.86, "LastEditedBy:", R, f.edLastEditedBy, RV},
        {2.98, "Sale Date:", L, f.edSaleDate, LV},
        {2.98, "Date Last Edited:", R, f.edDateLastEdited, RV},
        {3.10, "Re Do:", L, f.edReDo, LV},
        {3.10, "Entered By:", R, f.edEnteredBy, RV},
        {3.22, "Last Error:", R, f.edLastError, RV},
        {3.50, "Lien Fee:", L, money(f.dbOther3), LV},
        {3.50, "Labor:", R, money(f.dbLabor), RV},
        {3.62, "Towing:", L, money(f.dbTowing), LV},
        {3.62, "Storage to Date:", R, money(f.dbOther1), RV},
        {3.74, "Rate:", L, money(f.dbRate), LV},
        {3.74, "Other:", R, money(f.dbOther2), RV},
        {4.25, "No Eng:", L, yesNo(f.cbNoEng), 1.25},
        {4.25, "SSF:", 3.25, yesNo(f.cbSSF), 4.25},
        {4.25, "Printed:", 6.25, yesNo(f.cbPrinted), 7.25},
        {5.00, "Towed From:", L, f.edTowedFrom1, 1.1},
        {5.12, "", L, f.edTowedFrom2, 1.1},
        {5.24, "", L, f.edTowedFrom3, 1.1},
        {6.00, "Facts:", L, f.edFacts, 1.1},
        {6.12, "Comments:", L, f.edComments, 1.1},
    };
}

// Reads the current row only. A null, inactive or empty dataset, or a missing field, gives "".
std::string fieldText(TDataSet* ds, const char* name) {
    if (!ds || !ds->Active() || ds->IsEmpty()) return {};
    TField* field = ds->FindField(name);
    return field ? xbTrimBoth(field->AsString()) : std::string();
}

}  // namespace

// The separators are always written, so with no dataset the line is " - , , , ,  ".
std::string orderSheetPartyLine(TDataSet* p) {
    return fieldText(p, "TYPE") + " - " + fieldText(p, "NAME") + ", " + fieldText(p, "NAME2") +
           ", " + fieldText(p, "ADDRESS") + ", " + fieldText(p, "CITY") + ", " +
           fieldText(p, "STATE") + " " + fieldText(p, "ZIP");
}

void printOrderSheet(TPrintFrame& frame, const OrderForm& form, TDataSet* parties,
                     TDateTime today) {
    PrintFont bold;
    bold.name = "Arial";
    bold.size = 9;
    bold.bold = true;
    PrintFont regular = bold;
    regular.bold = false;

    frame.StartPrintJob(kOrderPrintoutTitle, "Portrait", "");

    const std::vector<Cell> cells = layout(form);
    frame.PrintTextAt(0, kOrderPrintoutTitle, 3.5, 0.25, bold);
    frame.PrintTextAt(0, InVal(today), 4.0, 0.37, bold);
    // Captions and values go out in two separate passes over the same cells, each with its own
    // font.
    for (const Cell& c : cells)
        if (*c.caption) frame.PrintTextAt(0, c.caption, c.captionX, c.y, bold);
    frame.PrintTextAt(0, "Interested Parties:", 0.25, 6.5, bold);

    for (const Cell& c : cells)
        if (c.valueX > 0) frame.PrintTextAt(0, c.value, c.valueX, c.y, regular);

    // The first line goes out before the end is tested: no party prints one line of separators.
    double y = kPartiesTop;
    // The dataset is walked only when active. Its row is bookmarked before First and restored
    // afterwards only if that bookmark is still valid.
    const bool walk = parties && parties->Active();
    TBookmark here;
    if (walk) {
        here = parties->Bookmark();
        parties->First();
    }
    do {
        frame.PrintTextAt(0, orderSheetPartyLine(walk ? parties : nullptr), 0.25, y, regular);
        if (walk) parties->Next();
        y += kLine;
    } while (walk && !parties->Eof());
    if (walk && parties->BookmarkValid(here)) parties->GotoBookmark(here);

    // One blank row separates the parties from the Notes caption, and the notes start two rows
    // below it.
    y += kLine;
    frame.PrintTextAt(0, "Notes:", 0.25, y, bold);
    y += 2 * kLine;
    std::istringstream notes(form.edNotes);
    // getline splits on '\n', and a trailing '\r' is dropped, so "\r\n" notes print cleanly. y
    // advances in the loop's step, and empty notes print no line.
    for (std::string line; std::getline(notes, line); y += kLine) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        frame.PrintTextAt(0, line, 0.25, y, regular);
    }
    frame.EndPrintJob();
}
