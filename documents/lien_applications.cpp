#include "documents/lien_applications.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "data/company.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "documents/other_dmv_forms.h"
#include "documents/party_pages.h"
#include "platform/print/report_printer.h"

namespace {

// Where texts must end: the right edge of a portrait and of a landscape sheet, less the margin.
// The one-page form's party columns.
constexpr double kFirstColumn = 7.40, kSecondColumn = 8.90;

constexpr const char* kTitle = "Application for Lien Sale";
// The system's own spelling, kept.
constexpr const char* kSatisfiedTitle = "Lien Satisfied (Vehilce)";

std::string year(const TOrder& o) { return std::to_string(o.Year); }

// "X" for an agency tow; a blank for private property and mechanics' liens; on the two-page
// form "A" for abandoned vehicles and bank repossessions.
std::string agencyMarker(const std::string& agency, bool twoPageForm) {
    const std::string a = trimmedText(agency);
    if (a == "PPI" || a == "MCH") return " ";
    if (twoPageForm && (a == "ABN" || a == "BNK")) return "A";
    return "X";
}

// A party as three lines: the name, then the second name and address, the second address
// line last when there is one.
std::array<std::string, 3> threeLines(const Lines& p) {
    if (IsBlank(p.Line4)) return {p.Line1, p.Line2, p.Line3};
    return {p.Line1, p.Line2 + " " + p.Line3, p.Line4};
}

// The three lines one under the other from (x, y), each cut to `room`.
void printThreeLines(FormPen& pen, const Lines& p, double x, double y, double step, double room) {
    const auto lines = threeLines(p);
    for (int k = 0; k < 3; ++k) pen.textWithin(x, y + k * step, lines[k], room);
}

// Over a turned form: the three lines on the lines x[k] across the sheet, each cut to `room`.
void printThreeLinesAcross(FormPen& pen, const Lines& p, const std::array<double, 3>& x, double y,
                           double room) {
    const auto lines = threeLines(p);
    for (int k = 0; k < 3; ++k) pen.textWithin(x[k], y, lines[k], room);
}

// The two-line block of the two-page form: the name, then the second name (and address) with
// the city, state and ZIP of the last address line.
void printTwoLines(FormPen& pen, const Lines& p, double y1, double y2) {
    pen.textWithin(0.45, y1, p.Line1, kPortraitRight - 0.45);
    std::string second = p.Line2, cityLine = p.Line3;
    if (!IsBlank(p.Line4)) {
        second = trimmedText(trimmedText(p.Line2) + " " + p.Line3);
        cityLine = p.Line4;
    }
    const CityStateZip split = splitCityLine(cityLine);
    pen.textWithin(0.45, y2, second, 4.35 - 0.45);
    pen.textWithin(4.35, y2, split.city, 6.30 - 4.35);
    pen.text(6.30, y2, split.state);
    pen.text(7.00, y2, split.zip);
}

// The contact's name in the signature font just after `name` printed at (x, y), cut where the
// date on that line starts.
void signAfter(DocumentContext& c, FormPen& pen, double x, double y, const std::string& name,
               double gap, double dateX) {
    const std::string shown = cutToWidth(name, c.state.PrintFont, dateX - x);
    pen.text(x, y, shown);
    const double at = x + pen.width(shown) + gap;
    pen.signatureWithin(at, y, trimmedText(c.company.Contact), dateX - at);
}

// The second page's list: a party every 0.66 in from y 1.27. Thirteen fit above the signature
// line at y 10.31.
constexpr size_t kPartiesOnSecondPage = 13;
void printListEntry(FormPen& pen, const Lines& p, size_t slot) {
    const double y = 1.27 + 0.66 * static_cast<double>(slot);
    printTwoLines(pen, p, y, y + 0.33);
}

// The top of the second page and of the list's continuation: the reference and the vehicle.
void printVehicleHeading(DocumentContext& c, FormPen& pen) {
    const TOrder& o = c.order;
    c.state.SetPrintFont(7, true);
    pen.text(7.00, 0.85, orderReference(o));
    c.state.SetPrintFont(8, true);
    pen.text(0.45, 0.60, o.Lic);
    pen.text(3.35, 0.60, o.Vin);
    pen.text(6.35, 0.60, o.Engno);
}

// The vessel application's parties: the first half of them from y 4.75 up to where the second
// half starts at y 2.50, those up to the sheet's edge. Interested parties' places step 1.00 in
// across from x 5.34; three fit on the portrait sheet.
double boatPartyRoom(double y) { return y > 2.50 ? y - 2.50 : y - kSheetMargin; }
constexpr int kBoatPlacesPerHalf = 3;
void printBoatInterested(FormPen& pen, const Lines& p, int place, double y) {
    const double x = 5.34 + 1.00 * place;
    printThreeLinesAcross(pen, p, {x, x + 0.33, x + 0.66}, y, boatPartyRoom(y));
}

void printOnePageForm(DocumentContext& c, const std::string& date) {
    TOrder& o = c.order;
    TCompany& co = c.company;
    TPrintState& s = c.state;
    FormPen pen(c);
    const std::string marker = agencyMarker(o.Agency, false);

    s.SetPrintFont(7, true);
    pen.text(1.75, 0.65, orderReference(o));
    s.SetPrintFont(8, true);

    pen.text(o.Lttr ? 4.72 : 1.60, 1.42, "X");
    pen.text(1.55, 2.72, o.Lic);
    pen.text(2.55, 2.72, o.State + " " + expiryText(o.Exp));
    pen.text(3.95, 2.72, year(o));
    pen.text(4.30, 2.72, o.Model);
    pen.text(5.45, 2.72, o.Body);
    pen.text(6.32, 2.72, o.Make);
    pen.text(1.55, 3.07, o.Vin);
    pen.text(4.30, 3.07, o.Engno);
    pen.text(2.05, 3.27, date);
    pen.text(1.55, 3.75, money10(o.Other3));
    pen.text(3.00, 3.75, money10(o.Towing));
    pen.text(4.35, 3.75, money10(o.Labor));
    pen.text(5.10, 3.75, o.CustBar);
    // The charge follows the customer's BAR on its line rather than printing over it.
    const double chargeX = o.CustBar.empty() ? 5.10 : 5.10 + pen.width(o.CustBar) + 0.10;
    if (o.Other2 > Currency()) pen.text(chargeX, 3.75, money10(o.Other2) + " [VC 10652.5(b)]");
    pen.text(1.55, 4.10, money10(o.Rate));
    pen.text(3.00, 4.10, money10(storageToMailing(c)));
    pen.text(1.55, 4.45, date);
    if (o.FDT != 0) pen.text(4.35, 4.45, InVal(o.FDT));
    if (s.PartyCount == 0) pen.text(4.68, 4.63, "X");
    pen.text(4.68, 4.66, marker);
    pen.text(1.90, 4.70, InVal(o.DateIn));
    pen.text(5.25, 5.66, date);

    // The signer: the company for a tower, else the order's customer with the company as the
    // lien holder below.
    const bool tower = c.isTower;
    const std::string name = tower ? co.CName : o.CustName;
    const std::string phone = tower ? co.Phone1 : o.CustPhone1;
    signAfter(c, pen, 1.55, 5.66, name + " By", 0.10, 5.25);
    pen.textWithin(1.55, 6.00, name, 5.30 - 1.55);
    pen.text(5.30, 6.00, areaCode(phone));
    pen.text(5.85, 6.00, phoneNumber(phone));
    pen.textWithin(1.55, 6.34, tower ? co.Address : o.CustAddress,
                   (tower ? kFirstColumn : 3.75) - 1.55);
    pen.text(1.55, 6.68, tower ? co.City + " " + co.Zip : o.CustCity + " " + o.CustZip);
    if (!tower) {
        s.SetPrintFont(7, true);
        pen.textWithin(3.75, 6.34,
                       "SALE ADD: " + trimmedText(o.CustAddress2) + " " + trimmedText(o.CustMCity) +
                           " " + o.CustMZip,
                       kFirstColumn - 3.75);
        s.SetPrintFont(8, true);
        pen.textWithin(1.55, 7.02, co.CName, 5.25 - 1.55);
        pen.text(5.25, 7.02, co.RegNo);
        pen.textWithin(1.55, 7.36, co.Address2, 5.30 - 1.55);
        pen.text(5.30, 7.36, areaCode(co.Phone1));
        pen.text(5.85, 7.36, phoneNumber(co.Phone1));
        pen.text(1.55, 7.70, co.MCity + " " + co.MZip);
    }

    const double firstRoom = kSecondColumn - kFirstColumn;
    if (marker == "X") {
        pen.textWithin(kFirstColumn, 2.00, o.PName, firstRoom);
        pen.textWithin(kFirstColumn, 2.32, o.PAdd, firstRoom);
        pen.textWithin(kFirstColumn, 2.64, trimmedText(o.PCity) + ", " + o.PState + " " + o.PZip,
                       firstRoom);
    }
    // Parties 1 to 5 in the first column, 6 to 8 in the second; each type has its slot, and
    // interested parties go one under the other.
    std::array<int, 2> interested{0, 0};
    for (int i = 1; i <= 8; ++i) {
        const Lines& p = s.PartyLines[i];
        const int column = i <= 5 ? 0 : 1;
        const double x = column == 0 ? kFirstColumn : kSecondColumn;
        double y;
        if (p.PartyType == "R")
            y = 3.20;
        else if (p.PartyType == "L")
            y = column == 0 ? 4.30 : 4.50;
        else if (p.PartyType == "B" && column == 0 && marker == " ")
            y = 2.00;
        else if (p.PartyType == "I")
            y = 5.56 + 0.96 * interested[column]++;
        else
            continue;
        printThreeLines(pen, p, x, y, 0.32,
                        column == 0 ? firstRoom : kLandscapeRight - kSecondColumn);
    }
}

// Blanks the middle of the form and stamps it.
void stampLienSatisfied(DocumentContext& c) {
    TReportPrinter& printer = c.frame.Printer();
    c.state.SetPrintFont(30, true);
    printer.SetBrush(BrushStyle::Solid, 0xFFFFFF);
    c.frame.DrawBox(2, 4.00, 2.75, 6.75, 5.25);
    c.frame.DrawBox(2, 4.02, 2.77, 6.73, 5.23);
    c.frame.PrintTextAt(45, "Lien Satisfied", 4.50, 5.00, c.state.PrintFont);
    printer.SetBrush(BrushStyle::Clear, 0x000000);
    c.state.SetPrintFont(8, true);
}

}  // namespace

bool OnePageVehicleApp(TDateTime lienDate) { return lienDate < dates::EncodeDate(2011, 1, 1); }

void LongVApp(DocumentContext& c, int party, const std::string& date) {
    TPrintState& s = c.state;
    TReportPrinter& printer = c.frame.Printer();
    const bool satisfied = s.LienSatisfiedMode;
    try {
        printer.SetTitle(satisfied ? kSatisfiedTitle : kTitle);
        s.FormContrast = false;
        s.SetSignatureFont();
        // The form is laid out across the sheet; the pages after it are the job's again.
        printer.SetPageOrientation(TOrientation::Landscape);
        c.frame.NewDrawForm("656");
        printOnePageForm(c, date);
        if (satisfied) {
            stampLienSatisfied(c);
        } else {
            printer.NewPage();
            if (party <= 0) {
                printer.NewPage();  // the back of the application stays blank
            } else if (c.company.Billings) {
                c.frame.NewDrawForm("nbi");
                s.SetPrintFont(8, true);
                s.SavedOrientation = TOrientation::Portrait;
                BillingInvoice(c, party);
            }
        }
    } catch (...) {
        if (!s.SkipFinalNewPage) printer.NewPage();
        throw;
    }
    if (!s.SkipFinalNewPage) printer.NewPage();
}

void LongVAppNew(DocumentContext& c, int /*party*/, const std::string& date) {
    TOrder& o = c.order;
    TCompany& co = c.company;
    TPrintState& s = c.state;
    TReportPrinter& printer = c.frame.Printer();
    FormPen pen(c);

    printer.SetTitle(s.LienSatisfiedMode ? kSatisfiedTitle : kTitle);
    s.FormContrast = false;
    s.SetSignatureFont();
    int firstB = 0, firstR = 0, firstL = 0;
    for (int i = 1; i <= kMaxParties; ++i) {
        const std::string& type = s.PartyLines[i].PartyType;
        if (type == "B" && !firstB) firstB = i;
        if (type == "R" && !firstR) firstR = i;
        if (type == "L" && !firstL) firstL = i;
    }
    c.frame.NewDrawForm("656-1");
    const std::string marker = agencyMarker(o.Agency, true);

    s.SetPrintFont(7, true);
    pen.text(0.35, 0.85, orderReference(o));
    s.SetPrintFont(8, true);
    pen.text(o.Lttr ? 4.09 : 0.49, 1.25, "X");
    pen.text(0.50, 3.30, o.Lic);
    pen.text(4.35, 3.30, o.State + " " + expiryText(o.Exp));
    pen.text(0.45, 3.62, year(o));
    pen.text(2.40, 3.62, o.Make);
    pen.text(4.35, 3.62, o.Model);
    pen.text(6.30, 3.62, o.Body);
    pen.text(0.45, 3.95, o.Vin);
    pen.text(4.35, 3.95, o.Engno);
    pen.text(0.45, 4.58, date);
    pen.text(2.35, 4.58, money10(o.Other3));
    pen.text(4.35, 4.58, money10(o.Towing));
    pen.text(6.30, 4.58, money10(o.Labor));
    pen.text(0.45, 4.90, o.CustBar);
    pen.text(2.35, 4.90, money10(o.Rate));
    pen.text(4.35, 4.90, money10(storageToMailing(c)));
    pen.text(0.45, 5.23, InVal(o.Billed));
    if (o.FDT != 0) pen.text(2.35, 5.23, InVal(o.FDT));
    pen.text(4.35, 5.23, InVal(o.DateIn));
    if (marker == "X") pen.text(5.72, 5.14, "X");
    if (marker == "A") pen.text(5.72, 5.24, "X");
    // Just below the name's line: it ends where the phone begins.
    pen.textWithin(2.50, 5.90,
                   "SALE ADD: " + trimmedText(o.CustAddress2) + " " + trimmedText(o.CustMCity) +
                       " " + Left(o.CustMZip, 5),
                   6.30 - 2.50);

    const bool tower = c.isTower;
    const double nameY = tower ? 5.85 : 5.83;
    const std::string phone = tower ? co.Phone1 : o.CustPhone1;
    const std::string city = tower ? co.City : o.CustCity;
    // The name ends where the sale address below it begins.
    pen.textWithin(0.45, nameY, tower ? co.CName : o.CustName, 2.50 - 0.45);
    pen.row(nameY, {{6.30, areaCode(phone)}, {6.85, phoneNumber(phone)}});
    pen.row(6.20, {{0.45, tower ? co.Address : o.CustAddress},
                   {4.35, cityPart(city)},
                   {6.30, statePart(city)},
                   {7.00, tower ? co.Zip : o.CustZip}});
    pen.row(6.53, {{0.45, co.CName},
                   {4.35, co.RegNo},
                   {6.30, areaCode(co.Phone1)},
                   {6.85, phoneNumber(co.Phone1)}});
    pen.row(6.86, {{0.45, co.Address2},
                   {4.35, cityPart(co.City)},
                   {6.30, statePart(co.City)},
                   {7.00, co.Zip}});

    if (marker == "X") {
        pen.text(0.45, 7.50, o.PName);
        pen.textWithin(0.45, 7.83, o.PAdd, 4.35 - 0.45);
        pen.textWithin(4.35, 7.83, trimmedText(o.PCity), 6.30 - 4.35);
        pen.text(6.30, 7.83, o.PState);
        pen.text(7.00, 7.83, o.PZip);
    } else if (firstB) {
        printTwoLines(pen, s.PartyLines[firstB], 7.50, 7.83);
    }
    if (firstR) printTwoLines(pen, s.PartyLines[firstR], 8.45, 8.78);
    if (firstL) printTwoLines(pen, s.PartyLines[firstL], 10.05, 10.40);

    printer.NewPage();
    c.frame.NewDrawForm("656-2");
    printVehicleHeading(c, pen);
    // Every other named party, one under the other; those that would reach the signature line
    // go on a page of their own after the form.
    std::vector<int> others;
    for (int i = 1; i <= kMaxParties; ++i)
        if (i != firstB && i != firstR && i != firstL && !IsBlank(s.PartyLines[i].Line1))
            others.push_back(i);
    signAfter(c, pen, 1.00, 10.31, trimmedText(o.CustName) + " By", 0.10, 6.30);
    pen.text(6.30, 10.31, date);
    printPartyPlaces(
        c, others, kPartiesOnSecondPage, kPartiesOnSecondPage, [&] { printVehicleHeading(c, pen); },
        [&](int entry, size_t slot) { printListEntry(pen, s.PartyLines[entry], slot); });
}

void LongBApp(DocumentContext& c, int /*party*/, const std::string& date) {
    TOrder& o = c.order;
    TCompany& co = c.company;
    TPrintState& s = c.state;
    FormPen pen(c, 90);

    s.FormContrast = true;
    s.SetPrintFont(7, true);
    s.SetSignatureFont();
    c.frame.NewDrawForm("152");
    const std::string marker = agencyMarker(o.Agency, false);

    pen.row(0.50, {{6.30, orderReference(o)}});
    // The lines across the parties' places end where the first of those begins.
    constexpr double parties = 4.75;
    pen.row(1.80, {{10.35, o.Lic}, {8.20, o.Vin}}, parties);
    pen.row(2.05,
            {{10.35, o.Make},
             {8.90, year(o)},
             {8.20, o.Body},
             {7.50, o.TStatus},
             {6.85, o.State + " " + expiryText(o.Exp)}},
            parties);
    if (o.TowType == "T") {
        pen.row(2.30, {{10.35, o.Lic2}, {8.20, o.Vin2}}, parties);
        pen.row(2.55,
                {{10.35, o.Make2},
                 {8.90, std::to_string(o.Year2)},
                 {8.20, o.Body2},
                 {7.50, o.State2 + " " + expiryText(o.Exp2)}},
                parties);
    }
    pen.text(3.80, 9.90, money10(o.Towing));
    pen.text(3.80, 8.60, money10(o.Labor));
    pen.text(4.05, 9.90, money10(storageToMailing(c)));
    pen.text(4.05, 7.90, money10(o.Rate));
    pen.text(4.30, 9.65, money10(o.Other3));
    pen.text(4.57, 7.65, InVal(o.DateIn));
    pen.text(4.80, 10.36, marker);
    if (marker == " ") {
        pen.text(4.82, 8.20, "X");
        const std::string billed = InVal(o.Billed);
        pen.text(4.83, 7.00, billed.empty() ? date : billed);
    }
    const std::string signer = cutToWidth(o.CustName + " By", s.PrintFont, 8.85 - parties);
    pen.row(6.53, {{10.35, date}, {8.85, signer}}, parties);
    const double signAt = 8.95 - windowTextWidth(signer);
    pen.signatureWithin(6.53, signAt, trimmedText(co.Contact), signAt - parties);
    pen.row(6.78, {{10.35, o.CustName}, {8.10, "Sale Add:"}, {7.50, o.CustAddress2}}, parties);
    pen.row(
        7.03,
        {{10.35, trimmedText(o.CustAddress)}, {7.50, trimmedText(o.CustMCity) + " " + o.CustMZip}},
        parties);
    pen.row(7.28,
            {{10.35, cityPart(o.CustCity)},
             {8.38, statePart(o.CustCity)},
             {7.80, o.CustZip},
             {6.98, o.CustPhone1}},
            parties);
    if (!co.Pause) {
        pen.row(7.53, {{10.35, co.CName}, {7.20, co.RegNo}}, parties);
        pen.row(7.78, {{10.35, co.Address}}, parties);
        pen.row(8.03,
                {{10.35, cityPart(co.City)},
                 {8.38, statePart(co.City)},
                 {7.80, co.Zip},
                 {6.98, co.Phone1}},
                parties);
    }
    if (marker == "X") {
        pen.row(1.70, {{4.75, o.PName}});
        pen.row(2.01, {{4.75, o.PAdd}});
        pen.row(2.32, {{4.75, o.PCity}, {2.90, o.PState}, {1.70, o.PZip}});
    }
    // Parties 1 to 5 start at y 4.75, 6 to 10 at y 2.50; each type has its lines across the
    // sheet, and interested parties step 1.00 in per party, again from the sixth on. The sheet
    // has room for three interested parties in each half; the others, and the parties past the
    // tenth, go on following pages at those places.
    std::vector<int> rest;
    int placed = 0;
    for (int i = 1; i <= kMaxParties; ++i) {
        if (i == 6) placed = 0;
        const Lines& p = s.PartyLines[i];
        const bool interested = p.PartyType == "I";
        std::array<double, 3> x{};
        if (p.PartyType == "R") {
            x = {3.03, 3.36, 3.68};
        } else if (p.PartyType == "L") {
            x = {3.96, 4.27, 4.58};
        } else if (p.PartyType == "B" && marker == " ") {
            x = {1.70, 2.01, 2.32};
        } else if (!interested) {
            continue;
        }
        if (i > 10 || (interested && placed == kBoatPlacesPerHalf)) {
            if (!IsBlank(p.Line1)) rest.push_back(i);
            continue;
        }
        const double y = i <= 5 ? 4.75 : 2.50;
        if (interested)
            printBoatInterested(pen, p, placed++, y);
        else
            printThreeLinesAcross(pen, p, x, y, boatPartyRoom(y));
    }
    printPartyPlaces(
        c, rest, 0, 2 * kBoatPlacesPerHalf,
        [&] {
            pen.row(0.50, {{6.30, orderReference(o)}});
        },
        [&](int entry, size_t slot) {
            const int k = static_cast<int>(slot);
            printBoatInterested(pen, s.PartyLines[entry], k % kBoatPlacesPerHalf,
                                k < kBoatPlacesPerHalf ? 4.75 : 2.50);
        });
}
