/*
 * Tests the lien-sale application printers LongVApp, LongVAppNew and LongBApp, and the date rule
 * OnePageVehicleApp, by printing into the kit's recording backend and checking where each text
 * lands. The LongApps fixture loads order 1004 and fills its vehicle fields. Its print helper
 * clears the recorder, wraps one printer call in a print job and returns the recorded operations.
 * Each test changes kit.order, kit.state or kit.company and then prints; cases in one loop share
 * the fixture, so any setting a case doesn't reset carries into the next.
 */
#include "documents/lien_applications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "support/document_kit.h"
#include "support/form_markers.h"

namespace lien_applications_test {

namespace {

TDateTime day(int y, int m, int d) { return dates::EncodeDate(y, m, d); }
Currency dollars(double v) { return Currency::fromDouble(v); }

// Lays out one party entry with the name and up to three address lines first, the type code fifth
// and an empty sixth, so party("R", "OWNER") gives {"OWNER", "", "", "", "R", ""}.
Lines party(const std::string& type, const std::string& name, const std::string& line2 = "",
            const std::string& line3 = "", const std::string& line4 = "") {
    return Lines{name, line2, line3, line4, type, ""};
}

// Parties go in from index 1 and index 0 stays empty. The whole array is cleared first so entries
// from an earlier case don't remain beyond the new PartyCount.
void setParties(TPrintState& s, const std::vector<Lines>& parties) {
    s.PartyLines.fill(Lines{});
    for (size_t i = 0; i < parties.size(); ++i) s.PartyLines[i + 1] = parties[i];
    s.PartyCount = static_cast<int>(parties.size());
}

// Gives the width in inches of bold text in the default face. Tests add it to a start x to find
// where the text that follows it must begin.
double widthOf(const std::string& text, double size) {
    PrintFont f{kDefaultPrintFace, size};
    f.bold = true;
    return textWidthInches(f, QString::fromStdString(text));
}

// Builds the placement string the tests compare with placeOf, using three decimals for each
// coordinate, so at(4.5, 5.0, 45, f) gives "4.500 5.000 r45 f".
std::string at(double x, double y, int rotation, const char* font) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.3f %.3f r%d %s", x, y, rotation, font);
    return buf;
}

// A long vehicle order with every field the application prints.
void fillVehicle(TOrder& o) {
    o.Lic = "7ABC123";
    o.State = "CA";
    o.Exp = 0;
    o.Year = 2004;
    o.Make = "HONDA";
    o.Model = "ACCORD";
    o.Body = "4D";
    o.Engno = "E-55";
    o.Other3 = dollars(12.5);
    o.Towing = dollars(150);
    o.Labor = dollars(0);
    // With DateIn on June 1 and Lien on June 10, this rate gives ten days at 35.00, which is the
    // 350.00 the field test expects.
    o.Rate = dollars(35);
    o.Lien = day(2010, 6, 10);
    o.DateIn = day(2010, 6, 1);
    o.FDT = 0;
    o.Billed = day(2010, 6, 11);
    o.CustBar = "BAR 1234";
    o.CustAddress2 = " 5 Lot Road ";
    o.CustMCity = "Hayward";
    // The one-page form prints all nine digits in the sale address, while the two-page form shows
    // only "94541".
    o.CustMZip = "945419999";
    // The form splits this into "510" and "555-0123" at separate places.
    o.CustPhone1 = "(510)555-0123";
}

class LongApps : public ::testing::Test {
  protected:
    // fillVehicle must run after loadOrder, since loading replaces the order's fields; the boat
    // test repeats both steps in that order.
    void SetUp() override {
        kit.loadOrder(1004);
        fillVehicle(kit.order);
    }
    // The recorder is cleared first, so the result holds only this job. Every printer gets 0 and
    // the date, which defaults to the 06/10/2010 mailing.
    std::vector<PrintOp> print(void (*printer)(DocumentContext&, int, const std::string&),
                               const std::string& date = "06/10/2010") {
        kit.recorder().clear();
        DocumentContext c = kit.context();
        c.frame.StartPrintJob("Application", "Portrait", "Duplex");
        printer(c, 0, date);
        c.frame.EndPrintJob();
        return kit.recorder().ops();
    }
    DocumentKit kit;
};

// Each LienSatisfiedMode flag adds one trailing new page when it is off, and so does each
// SkipFinalNewPage flag. The first sheet stays landscape and the stamp appears only in satisfied
// mode, rotated 45 degrees.
TEST_F(LongApps, OnePageFormIsLandscapeThenBackAndLastPageOrTheStampAlone) {
    struct Case {
        bool satisfied, skip;
        const char *sequence, *pages, *title;
    } cases[] = {
        {false, false, "656 np np np", "LPPP", "Application for Lien Sale"},
        {false, true, "656 np np", "LPP", "Application for Lien Sale"},
        {true, false, "656 np", "LP", "Lien Satisfied (Vehilce)"},
        {true, true, "656", "L", "Lien Satisfied (Vehilce)"},
    };
    for (const Case& k : cases) {
        kit.state.LienSatisfiedMode = k.satisfied;
        kit.state.SkipFinalNewPage = k.skip;
        const auto ops = print(LongVApp);
        // The streamed flags name the failing case in the test output.
        EXPECT_EQ(formSequence(ops), k.sequence) << k.satisfied << k.skip;
        EXPECT_EQ(pageOrientations(ops), k.pages) << k.satisfied << k.skip;
        EXPECT_EQ(kit.printer->Title(), k.title);
        EXPECT_EQ(kit.state.LienSatisfiedMode, k.satisfied);  // read, never changed
        EXPECT_EQ(placeOf(ops, "Lien Satisfied"),
                  k.satisfied ? at(4.5, 5.0, 45, "30 bold MS Sans Serif") : "missing");
    }
    // The stamp blanks the middle of the form with two white boxes, then clears the fill.
    kit.state.LienSatisfiedMode = true;
    // In satisfied mode the only boxes are the stamp's pair, the second inset 0.02 in on every
    // side of the first.
    std::vector<std::string> boxes;
    for (const PrintOp& op : print(LongVApp))
        if (op.kind == PrintOp::Kind::Box) boxes.push_back(op.toString());
    EXPECT_EQ(boxes, (std::vector<std::string>{"box 4.000 2.750 6.750 5.250 pen 2 solid",
                                               "box 4.020 2.770 6.730 5.230 pen 2 solid"}));
    EXPECT_EQ(kit.printer->Title(), "Lien Satisfied (Vehilce)");
    // After the 30-point stamp, the printer leaves state.PrintFont at 8 points.
    EXPECT_EQ(kit.state.PrintFont.size, 8);
}

// The first half prints with no parties and agency PPI as a customer's job; the second half sets
// Is Tower, so the company signs.
TEST_F(LongApps, OnePageFormFieldsAndTheSignerOfACustomerOrATower) {
    kit.order.Lttr = true;
    kit.order.Other2 = dollars(25);
    kit.order.Agency = "PPI";
    setParties(kit.state, {});
    auto ops = print(LongVApp);
    const char* bold8 = "8 bold MS Sans Serif";
    EXPECT_EQ(placeOf(ops, "1004-REF1004"), at(1.75, 0.65, 0, "7 bold MS Sans Serif"));
    EXPECT_EQ(placeOf(ops, "CA N/A"), at(2.55, 2.72, 0, bold8));
    EXPECT_EQ(placeOf(ops, "2004"), at(3.95, 2.72, 0, bold8));
    // Amounts are right-aligned in ten characters, so 12.5 prints as "     12.50".
    EXPECT_EQ(placeOf(ops, "     12.50"), at(1.55, 3.75, 0, bold8));
    EXPECT_EQ(placeOf(ops, "BAR 1234"), at(5.10, 3.75, 0, bold8));
    // The charge after the BAR, clear of it.
    EXPECT_EQ(placeOf(ops, "     25.00 [VC 10652.5(b)]"),
              at(5.10 + widthOf("BAR 1234", 8) + 0.10, 3.75, 0, bold8));
    // Ten days of storage at 35.00 up to the mailing.
    EXPECT_EQ(placeOf(ops, "    350.00"), at(3.00, 4.10, 0, bold8));
    // Occurrences are counted from zero, so this is the third time the mailing date appears.
    EXPECT_EQ(placeOf(ops, "06/10/2010", 2), at(5.25, 5.66, 0, bold8));
    // The LTTR box, the no-party box and the blank agency marker.
    EXPECT_EQ(placeOf(ops, "X"), at(4.72, 1.42, 0, bold8));
    // With no parties, the second "X" marks the no-party box. The PPI agency then leaves a single
    // blank as its marker.
    EXPECT_EQ(placeOf(ops, "X", 1), at(4.68, 4.63, 0, bold8));
    EXPECT_EQ(placeOf(ops, " "), at(4.68, 4.66, 0, bold8));
    // The customer signs; the company is the lien holder below, the sale address in 7 pt.
    EXPECT_EQ(placeOf(ops, "BAY TOW By"), at(1.55, 5.66, 0, bold8));
    // The signature follows the signer line, 0.10 in past its measured width, in the script font.
    EXPECT_EQ(placeOf(ops, "Dana Reyes"),
              at(1.55 + widthOf("BAY TOW By", 8) + 0.10, 5.66, 0, "12 Segoe Script"));
    EXPECT_EQ(placeOf(ops, "510"), at(5.30, 6.00, 0, bold8));
    EXPECT_EQ(placeOf(ops, "555-0123"), at(5.85, 6.00, 0, bold8));
    EXPECT_EQ(placeOf(ops, "SALE ADD: 5 Lot Road Hayward 945419999"),
              at(3.75, 6.34, 0, "7 bold MS Sans Serif"));
    EXPECT_EQ(placeOf(ops, "R-4471"), at(5.25, 7.02, 0, bold8));

    // In this mode the tower's own address line, the agency's name and the trimmed city appear.
    // The lien-holder number and the sale address are left out.
    kit.company.Pause = true;  // Is Tower: the company signs, no lien-holder block
    kit.order.Lttr = false;
    kit.order.Agency = "CHP";
    kit.order.PName = "Highway Patrol";
    kit.order.PCity = " Oakland ";
    kit.order.PState = "CA";
    kit.order.PZip = "94601";
    setParties(kit.state, {party("R", "OWNER")});
    ops = print(LongVApp);
    EXPECT_EQ(placeOf(ops, "X"), at(1.60, 1.42, 0, bold8));
    EXPECT_EQ(placeOf(ops, "X", 1), at(4.68, 4.66, 0, bold8));  // the agency marker only
    EXPECT_EQ(placeOf(ops, "Harbor Lien Services By"), at(1.55, 5.66, 0, bold8));
    EXPECT_EQ(placeOf(ops, "Oakland, CA 94607"), at(1.55, 6.68, 0, bold8));
    EXPECT_EQ(placeOf(ops, "Highway Patrol"), at(7.40, 2.00, 0, bold8));
    EXPECT_EQ(placeOf(ops, "Oakland, CA 94601"), at(7.40, 2.64, 0, bold8));
    EXPECT_EQ(placeOf(ops, "R-4471"), "missing");
    EXPECT_EQ(placeOf(ops, "SALE ADD: 5 Lot Road Hayward 945419999"), "missing");
}

TEST_F(LongApps, OnePageFormPlacesPartiesBySlotAndColumn) {
    const char* f = "8 bold MS Sans Serif";
    struct Case {
        std::string agency;
        std::vector<Lines> parties;
        std::vector<std::pair<std::string, std::string>> expected;  // text, place
    } cases[] = {
        {"PPI",
         {party("R", "R1"), party("R", "R2"), party("L", "L1"),
          party("I", "I1", "ATTN", "1 St", "Town"), party("B", "B1"), party("I", "I6"),
          party("L", "L7"), party("I", "I8"), party("I", "I9")},
         {{"R1", at(7.40, 3.20, 0, f)},
          {"R2", at(7.40, 3.20, 0, f)},  // a second R overprints the first
          {"L1", at(7.40, 4.30, 0, f)},
          {"I1", at(7.40, 5.56, 0, f)},
          {"ATTN 1 St", at(7.40, 5.88, 0, f)},
          {"Town", at(7.40, 6.20, 0, f)},
          {"B1", at(7.40, 2.00, 0, f)},
          {"I6", at(8.90, 5.56, 0, f)},
          {"L7", at(8.90, 4.50, 0, f)},
          {"I8", at(8.90, 6.52, 0, f)},
          {"I9", "missing"}}},
        {"TOW",
         {party("I", "I1"), party("I", "I2"), party("I", "I3"), party("B", "B4"), party("X", "X5"),
          party("B", "B6")},
         {{"I1", at(7.40, 5.56, 0, f)},
          {"I2", at(7.40, 6.52, 0, f)},
          {"I3", at(7.40, 7.48, 0, f)},
          {"B4", "missing"},  // the agency holds that place
          {"X5", "missing"},
          {"B6", "missing"}}},
    };
    for (const Case& k : cases) {
        kit.order.Agency = k.agency;
        setParties(kit.state, k.parties);
        const auto ops = print(LongVApp);
        // The text is streamed so a failure names the party that was misplaced.
        for (const auto& [text, place] : k.expected) EXPECT_EQ(placeOf(ops, text), place) << text;
        // The second "X" is the agency marker, which is absent only for PPI.
        EXPECT_EQ(placeOf(ops, "X", 1), k.agency == "PPI" ? "missing" : at(4.68, 4.66, 0, f));
    }
}

TEST_F(LongApps, TwoPageFormSlotsTheFirstOwnersAndListsTheOthersOnPageTwo) {
    kit.order.Agency = "ABN";
    setParties(
        kit.state,
        {party("R", "R ONE", "", "San Jose, CA 95112"), party("B", "BANK", "", "Reno, NV 89501"),
         party("L", "LENDER", "LOAN DEPT", "PO Box 5", "Fresno, CA 93706"),
         party("R", "R TWO", "", "Elk Grove, CA 95624"), party("I", " ", "", "Nowhere, CA 90000"),
         party("I", "NO COMMA", "", "Springfield 99999")});
    const auto ops = print(LongVAppNew, "01/05/2011");
    EXPECT_EQ(formSequence(ops), "656-1 np 656-2");
    EXPECT_EQ(pageOrientations(ops), "PP");
    EXPECT_EQ(kit.printer->Title(), "Application for Lien Sale");
    const char* f = "8 bold MS Sans Serif";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1004-REF1004", at(0.35, 0.85, 0, "7 bold MS Sans Serif")},
        {"X", at(0.49, 1.25, 0, f)},
        {"X", at(5.72, 5.24, 0, f)},  // agency ABN
        {"CA N/A", at(4.35, 3.30, 0, f)},
        {"06/11/2010", at(0.45, 5.23, 0, f)},
        {"01/05/2011", at(0.45, 4.58, 0, f)},
        {"SALE ADD: 5 Lot Road Hayward 94541", at(2.50, 5.90, 0, f)},
        {"BAY TOW", at(0.45, 5.83, 0, f)},
        {"Alameda", at(4.35, 6.20, 0, f)},
        {"94501", at(7.00, 6.20, 0, f)},
        {"Harbor Lien Services", at(0.45, 6.53, 0, f)},
        {"Oakland", at(4.35, 6.86, 0, f)},
        // The first B in the agency slot, the first R and L in theirs.
        {"BANK", at(0.45, 7.50, 0, f)},
        {"Reno", at(4.35, 7.83, 0, f)},
        {"R ONE", at(0.45, 8.45, 0, f)},
        {"San Jose", at(4.35, 8.78, 0, f)},
        {"95112", at(7.00, 8.78, 0, f)},
        {"LENDER", at(0.45, 10.05, 0, f)},
        {"LOAN DEPT PO Box 5", at(0.45, 10.40, 0, f)},
        {"Fresno", at(4.35, 10.40, 0, f)},
        // Page 2: the other named parties, 0.66 in apart; a line without a comma.
        {"1004-REF1004", at(7.00, 0.85, 0, "7 bold MS Sans Serif")},
        {"R TWO", at(0.45, 1.27, 0, f)},
        {"Elk Grove", at(4.35, 1.60, 0, f)},
        {"NO COMMA", at(0.45, 1.93, 0, f)},
        {"pr", at(6.30, 2.26, 0, f)},
        {"99999", at(7.00, 2.26, 0, f)},
        {"BAY TOW By", at(1.00, 10.31, 0, f)},
        {"Dana Reyes", at(1.10 + widthOf("BAY TOW By", 8), 10.31, 0, "12 Segoe Script")},
        {"01/05/2011", at(6.30, 10.31, 0, f)},
    };
    // The count for each text picks its next occurrence, so texts expected more than once are
    // matched in order.
    std::map<std::string, int> seen;
    for (const auto& [text, place] : expected)
        EXPECT_EQ(placeOf(ops, text, seen[text]++), place) << text;
    EXPECT_EQ(placeOf(ops, "Nowhere"), "missing");
}

// Parties that would reach the signature line continue on a page after the form, under the
// same heading as its second page.
TEST_F(LongApps, TwoPageFormContinuesALongPartyListOnAPageOfItsOwn) {
    // At 0.66 in apart from 1.27, party 13 lands at 1.27 + 12 × 0.66 = 9.19. Parties 14 and 15
    // start over at 1.27 and 1.93 on the extra page.
    std::vector<Lines> parties;
    for (int i = 1; i <= 15; ++i)
        parties.push_back(party("I", "PARTY " + std::to_string(i), "", "Hayward, CA 94541"));
    setParties(kit.state, parties);
    const auto ops = print(LongVAppNew, "01/05/2011");
    EXPECT_EQ(formSequence(ops), "656-1 np 656-2 np");
    EXPECT_EQ(pageOrientations(ops), "PPP");
    const char* f = "8 bold MS Sans Serif";
    EXPECT_EQ(placeOf(ops, "PARTY 13"), at(0.45, 9.19, 0, f));
    EXPECT_EQ(placeOf(ops, "PARTY 14"), at(0.45, 1.27, 0, f));
    EXPECT_EQ(placeOf(ops, "PARTY 15"), at(0.45, 1.93, 0, f));
    // The heading again, after the signature line of the form's page.
    const std::vector<std::string> texts = textsOf(ops);
    // The order heading and VIN must each appear exactly once after the signer line, as the
    // continuation page's heading.
    const auto signer = std::find(texts.begin(), texts.end(), "BAY TOW By");
    ASSERT_NE(signer, texts.end());
    EXPECT_EQ(std::count(signer, texts.end(), "1004-REF1004"), 1);
    EXPECT_EQ(std::count(signer, texts.end(), kit.order.Vin), 1);
}

// The vessel form rotates every text 90 degrees. It turns FormContrast back on after the test
// clears it, and places the eleventh party on an extra page at the first interested party's spot.
TEST_F(LongApps, VesselFormIsTurnedWithItsPartiesAcrossTheSheet) {
    kit.loadOrder(DocumentKit::kTowedBoat);
    fillVehicle(kit.order);
    kit.order.Agency = "PPI";
    setParties(kit.state,
               {party("R", "R1", "", "a, CA 1"), party("L", "L2"), party("I", "I3"),
                party("I", "I4"), party("I", "I5"), party("I", "I6"), party("I", "I7"),
                party("B", "B8"), party("I", "I9"), party("X", "X10"), party("I", "I11")});
    kit.state.FormContrast = false;
    const auto ops = print(LongBApp);
    // The eleventh goes on a page after the form, at the first interested party's place.
    EXPECT_EQ(formSequence(ops), "152:ccw np");
    EXPECT_TRUE(kit.state.FormContrast);
    for (const PrintOp& op : ops) {
        if (op.kind == PrintOp::Kind::Text) {
            EXPECT_EQ(op.rotation, 90) << op.text;
        }
    }
    const char* f = "7 bold MS Sans Serif";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1020-REF1020", at(0.50, 6.30, 90, f)},
        {"1HGCM82633A101021", at(2.30, 8.20, 90, f)},  // the trailer
        {"X", at(4.82, 8.20, 90, f)},
        {"06/11/2010", at(4.83, 7.00, 90, f)},
        {"R1", at(3.03, 4.75, 90, f)},
        {"a, CA 1", at(3.68, 4.75, 90, f)},
        {"L2", at(3.96, 4.75, 90, f)},
        {"I3", at(5.34, 4.75, 90, f)},
        {"I4", at(6.34, 4.75, 90, f)},
        {"I5", at(7.34, 4.75, 90, f)},
        {"I6", at(5.34, 2.50, 90, f)},
        {"I7", at(6.34, 2.50, 90, f)},
        {"B8", at(1.70, 2.50, 90, f)},
        {"I9", at(7.34, 2.50, 90, f)},
        {"X10", "missing"},
        {"I11", at(5.34, 4.75, 90, f)},
        {"COAST MARINA STORAGE By", at(6.53, 8.85, 90, f)},
        {"Dana Reyes",
         at(6.53, 8.95 - windowTextWidth("COAST MARINA STORAGE By"), 90, "12 Segoe Script")},
        {"Harbor Lien Services", at(7.53, 10.35, 90, f)},
    };
    for (const auto& [text, place] : expected) EXPECT_EQ(placeOf(ops, text), place) << text;
}

// Each printer is run after a plain font state and again after a large, styled one. The recorded
// lines must match, so output doesn't depend on the fonts a caller left.
TEST_F(LongApps, PrintOutIsTheSameWhateverFontAnEarlierDocumentLeft) {
    setParties(kit.state, {party("R", "R1"), party("L", "L1")});
    for (auto printer : {LongVApp, LongVAppNew, LongBApp}) {
        kit.state.PrintFont = PrintFont{kDefaultPrintFace, 8};
        kit.state.Label40 = PrintFont{"Segoe Script", 12};
        print(printer);
        const auto plain = kit.recorder().lines();
        kit.state.PrintFont = PrintFont{"Courier New", 20, false, true, true};
        kit.state.Label40 = PrintFont{"Segoe Script", 30, true};
        print(printer);
        EXPECT_EQ(kit.recorder().lines(), plain);
    }
}

// Fractions are times of day, so any time on 31 December 2010 still takes the one-page form, and a
// zero date takes it too.
TEST(LienApplicationChoice, TheOnePageVehicleFormUpToTheEndOf2010) {
    EXPECT_TRUE(OnePageVehicleApp(0));
    EXPECT_TRUE(OnePageVehicleApp(day(2010, 12, 31) + 0.75));
    EXPECT_FALSE(OnePageVehicleApp(day(2011, 1, 1)));
}

}  // namespace

}  // namespace lien_applications_test
