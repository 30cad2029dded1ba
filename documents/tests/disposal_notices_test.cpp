/*
 * Tests the printing of the disposal notices and statements, the choice between the older and
 * newer statement by date, and the text helpers that split city lines, phones and money. The
 * Disposal fixture loads order 1008 with fixed values and a batch mark. Each test then adjusts
 * parties or company flags, prints through print() and checks the form sequence and each text's
 * place, rotation and font. The last two tests need no fixture and call the functions directly.
 */
#include "documents/disposal_notices.h"

#include <gtest/gtest.h>

#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "support/document_test.h"

namespace disposal_notices_test {

namespace {

class Disposal : public DocumentTest {
  protected:
    void SetUp() override {
        // The assignments below override the loaded order's values, so the load has to come first.
        kit.loadOrder(1008);
        TOrder& o = kit.order;
        o.Lic = "5XYZ987";
        o.State = "CA";
        o.Year = 1999;
        o.Model = "CIVIC";
        o.Rate = Currency::fromInt(20);
        o.DateIn = day(2021, 2, 20);
        o.Sale = day(2021, 3, 20);
        o.Lien = 0;
        o.CustPhone1 = "(510)555-0123";
        // The blanks around the zip are deliberate: the tower statement expects "94607" trimmed.
        kit.company.Zip = " 94607 ";
        kit.company.Phone1 = "(510)555-0100";
        // Printed by a batch run.
        kit.batch = BatchMark{"9400100000000000000017", day(2021, 3, 2) + 0.4};
    }
};

// These wrappers fix entry 1 and an empty string, so the notices fit the one-argument printer that
// print() takes.
void notice(DocumentContext& c) { NotU300(c, 1, ""); }
void noticeE(DocumentContext& c) { NotU300e(c, 1, ""); }

TEST_F(Disposal, NoticeIsTurnedAndPlacesOwnersAndInterestedPartiesInColumns) {
    setParties({party("R", "R1", "", "a"), party("L", "L1", "2nd", "3rd", "4th"), party("I", "I1"),
                party("I", "I2"), party("I", "I3"), party("I", "I4"), party("B", "B1")});
    // This entry is written past the counted seven, so it must not appear even though it is an I.
    kit.state.PartyLines[8] = party("I", "BEYOND COUNT");
    const auto ops = print(notice);
    EXPECT_EQ(formSequence(ops), "684a:ccw");
    EXPECT_TRUE(kit.state.FormContrast);
    const char* f = "7 bold MS Sans Serif";
    // Each party's lines step 0.10 in x, with a blank line keeping its slot: R1 at 2.00, its third
    // line "a" at 2.20, and L1 at 2.70 with its fourth line at 3.00. Interested parties step 0.50
    // from 3.70, and the fourth wraps back to 3.70 in a second column at y 1.65.
    expectPlaces(ops, {
                          {"1008-REF1008", at(0.35, 9.40, 90, f)},
                          // No LIEN date: the batch's day.
                          {"03/02/2021", at(2.65, 7.65, 90, f)},
                          {"03/02/2021", at(5.65, 9.60, 90, f)},
                          {"1999 CIVIC", at(2.35, 8.70, 90, f)},
                          {"20.00", at(3.30, 8.60, 90, f)},
                          {"Bundled with Cert# 9400100000000000000017", at(5.65, 3.00, 90, f)},
                          {"R1", at(2.00, 3.00, 90, f)},
                          {"a", at(2.20, 3.00, 90, f)},
                          {"L1", at(2.70, 3.00, 90, f)},
                          {"4th", at(3.00, 3.00, 90, f)},
                          {"I1", at(3.70, 3.00, 90, f)},
                          {"I2", at(4.20, 3.00, 90, f)},
                          {"I3", at(4.70, 3.00, 90, f)},
                          {"I4", at(3.70, 1.65, 90, f)},
                          {"B1", "missing"},
                          {"BEYOND COUNT", "missing"},
                          {"BAY TOW By", at(5.65, 7.55, 90, f)},
                          {"Harbor Lien Services", at(4.65, 9.65, 90, f)},
                      });
    // The signature must end where "BAY TOW By" begins, so its y is 7.45 less that caption's width
    // in the default face at bold 7.
    PrintFont bold7{kDefaultPrintFace, 7};
    bold7.bold = true;
    EXPECT_EQ(placeOf(ops, "Dana Reyes"),
              at(5.60, 7.45 - textWidthInches(bold7, "BAY TOW By"), 90, "12 Segoe Script"));

    // With a LIEN date and as a tower.
    kit.order.Lien = day(2021, 3, 1);
    // With Pause set, the company's name carries "By", the date appears on two lines and the "BAY
    // TOW" caption is dropped.
    kit.company.Pause = true;
    const auto tower = print(notice);
    expectPlaces(tower, {{"03/01/2021", at(2.65, 7.65, 90, f)},
                         {"Harbor Lien Services By", at(5.45, 7.55, 90, f)},
                         {"03/01/2021", at(5.65, 9.60, 90, f)},
                         {"03/01/2021", at(5.45, 9.60, 90, f)},
                         {"BAY TOW", "missing"}});
}

TEST_F(Disposal, TowTypeENoticeTakesEntriesByNumberWhateverTheirType) {
    std::vector<Lines> parties;
    // Odd entries get type B and even entries type X. Neither type is R, L or I, so any entry
    // placed shows that type E goes by number alone.
    for (int i = 1; i <= 9; ++i)
        parties.push_back(party(i % 2 ? "B" : "X", "P" + std::to_string(i), "n2", "a1", "a2"));
    setParties(parties);
    // The agency phone is split into area code and number, each at its own y.
    kit.order.PPhone = "(916)555-0199";
    const auto ops = print(noticeE);
    // Six on the form, clear of the cert line; the others on the next page, from its first place.
    EXPECT_EQ(formSequence(ops), "684b:ccw np");
    const char* f9 = "9 bold MS Sans Serif";
    const char* f7 = "7 bold MS Sans Serif";
    expectPlaces(ops, {{"1008 - REF1008", at(0.25, 1.25, 90, f9)},
                       {"N/A", at(3.40, 7.60, 90, f9)},
                       {"916", at(3.05, 5.25, 90, f9)},
                       {"555-0199", at(3.05, 4.85, 90, f9)},
                       {"    220.00", at(4.70, 9.55, 90, f9)},  // storage: 11 days at 20.00
                       {"BAY TOW by", at(8.05, 7.60, 90, f9)},
                       {"Bundled with Cert# 9400100000000000000017", at(5.61, 3.00, 90, f7)},
                       {"P1", at(2.45, 3.00, 90, f7)},
                       {"a2", at(2.75, 3.00, 90, f7)},
                       {"P4", at(4.65, 1.50, 90, f7)},
                       {"P6", at(5.05, 1.50, 90, f7)},
                       {"1008 - REF1008", at(0.25, 1.25, 90, f9)},
                       {"P7", at(2.45, 3.00, 90, f7)},
                       {"P8", at(3.35, 3.00, 90, f7)},
                       {"P9", at(4.65, 3.00, 90, f7)}});
    // Here the width comes from windowTextWidth, not from a PrintFont measure as in the first
    // test.
    EXPECT_EQ(placeOf(ops, "Dana Reyes"),
              at(7.70, 8.05 - windowTextWidth("BAY TOW By"), 90, "12 Segoe Script"));
}

TEST_F(Disposal, StatementMarksTheBoxOfDaysInAFontOfItsOwn) {
    struct Case {
        int days, parties;
        // Days 0 puts the box at 3.69 with a party and at 4.35 without. Days 2 to 5 run from 3.88
        // to 4.80, and days 1 and 6 mark no box.
        double y;  // 0: no box
    } cases[] = {{0, 1, 3.69}, {0, 0, 4.35}, {1, 1, 0},    {2, 1, 3.88},
                 {3, 1, 4.35}, {4, 0, 4.55}, {5, 1, 4.80}, {6, 1, 0}};
    const char* f = "9 bold MS Sans Serif";
    for (const Case& k : cases) {
        kit.order.Days = k.days;
        setParties(k.parties ? std::vector<Lines>{party("R", "R1")} : std::vector<Lines>{});
        // A different font is set before each print, so the check below shows that the statement
        // restores the caller's font after drawing the X in its own.
        kit.state.PrintFont = PrintFont{"Courier New", 14};
        const auto ops = print(SofFU500);
        EXPECT_EQ(placeOf(ops, "X"), k.y ? at(2.42, k.y, 0, f) : "missing") << k.days;
        EXPECT_EQ(kit.state.PrintFont, (PrintFont{"Courier New", 14}));
    }
    // This print reuses the last case, Days 6 with one R party.
    auto ops = print(SofFU500);
    EXPECT_EQ(formSequence(ops), "686a");
    expectPlaces(ops, {{"1008-REF1008", at(1.50, 0.35, 0, f)},
                       {"510", at(6.25, 1.91, 0, f)},
                       {"555-0123", at(6.65, 1.91, 0, f)},
                       {"Alameda", at(2.30, 2.57, 0, f)},
                       {"5XYZ987 CA", at(2.30, 2.89, 0, f)},
                       {"HONDA 1999", at(4.20, 2.89, 0, f)},
                       {"03/20/2021", at(2.30, 10.43, 0, f)},
                       {"R-4471", at(5.15, 9.08, 0, f)}});
    // With Pause set, the statement uses the company's whole phone, trimmed zip and city. It also
    // moves the sale date up and drops the R-4471 text.
    kit.company.Pause = true;
    ops = print(SofFU500);
    expectPlaces(ops, {{"(510)555-0100", at(6.55, 1.91, 0, f)},
                       {"94607", at(7.30, 2.57, 0, f)},
                       {"Oakland", at(2.30, 2.57, 0, f)},
                       {"03/20/2021", at(2.30, 10.12, 0, f)},
                       {"R-4471", "missing"}});
}

TEST_F(Disposal, VectorStatementsAndTheDeclaration) {
    kit.order.Agency = "CHP";
    // The stray blanks in the name lines must collapse to single blanks in "n2 a1 a2".
    setParties({party("R", "R1", "n2 ", " a1", "a2"), party("L", "L1"), party("I", "I3")});
    const char* f9 = "9 bold MS Sans Serif";
    const char* f7 = "7 bold MS Sans Serif";
    auto ops = print(SofFU500e);
    EXPECT_EQ(formSequence(ops), "v49");
    expectPlaces(ops, {{"R1", at(2.30, 4.76, 0, f9)},
                       {"n2 a1 a2", at(2.30, 5.07, 0, f9)},
                       {"L1", at(2.30, 6.31, 0, f9)},
                       {"I3", "missing"},
                       {"CHP", at(2.30, 4.14, 0, f9)},
                       {"400 Pier Road Alameda, CA 94501", at(2.30, 8.98, 0, f9)}});
    int boxes = 0;
    // Four X boxes in all, counted anywhere on the page.
    for (const std::string& t : textsOf(ops)) boxes += t == "X";
    EXPECT_EQ(boxes, 4);

    struct Case {
        void (*printer)(DocumentContext&);
        bool skip;
        const char* sequence;
    } cases[] = {{SofFU300, false, "v18 np"},
                 {SofFU300, true, "v18"},
                 {SofFU300e, false, "v32"},
                 {DofOppe, false, "v23"}};
    for (const Case& k : cases) {
        // SkipFinalNewPage only removes the trailing "np" of SofFU300. The other printers end
        // without a new page either way.
        kit.state.SkipFinalNewPage = k.skip;
        EXPECT_EQ(formSequence(print(k.printer)), k.sequence);
    }
    // The old statement's sale date in the font the form's drawing left (its last element).
    EXPECT_EQ(placeOf(print(SofFU300), "03/20/2021"), at(0.75, 6.85, 0, "9 Arial"));
    expectPlaces(print(SofFU300e), {{"1008 - REF1008", at(7.50, 0.50, 0, f7)},
                                    {"BAY TOW By", at(2.00, 6.85, 0, f7)}});
    // In a batch the declaration dates by the batch's day, even with a LIEN date.
    kit.order.Lien = day(2021, 3, 1);
    expectPlaces(print(DofOppe), {{"1008 - REF1008", at(0.25, 7.00, 0, f7)},
                                  {"03/02/2021", at(0.75, 4.00, 0, f7)},
                                  {"03/02/2021", at(0.75, 7.40, 0, f7)},
                                  {"Harbor Lien Services", at(0.60, 3.34, 0, f7)},
                                  {"BAY TOW By", at(3.75, 7.40, 0, f7)}});
}

TEST(DisposalChoice, TheOlderStatementUpToTheSixthOfApril2005) {
    // Zero counts as old. A fraction of .9 on 6 April is still old, so the whole of that day takes
    // the older statement.
    EXPECT_TRUE(OldDisposalStatement(0));
    EXPECT_TRUE(OldDisposalStatement(day(2005, 4, 6) + 0.9));
    EXPECT_FALSE(OldDisposalStatement(day(2005, 4, 7)));
}

TEST(DocumentText, SplitsOfCityLinesPhonesAndMoney) {
    struct Split {
        const char *line, *city, *state, *zip;
    } splits[] = {{"San Jose, CA 95112", "San Jose", "CA", "95112"},
                  {"Springfield 99999", "", "pr", "99999"},
                  {"", "", "", ""}};
    for (const Split& s : splits) {
        const CityStateZip parts = splitCityLine(s.line);
        EXPECT_EQ(parts.city, s.city) << s.line;
        EXPECT_EQ(parts.state, s.state) << s.line;
        EXPECT_EQ(parts.zip, s.zip) << s.line;
    }
    EXPECT_EQ(cityPart("Alameda"), "");
    EXPECT_EQ(statePart("Alameda "), "da");
    EXPECT_EQ(cityPart("Alameda, CA"), "Alameda");
    EXPECT_EQ(areaCode("(510)555-0123"), "510");
    // A string too short for the usual layout comes back unchanged.
    EXPECT_EQ(phoneNumber("555-01"), "555-01");
    EXPECT_EQ(phoneNumberAt6("(510)555-0123"), "555-0123");
    // money10 right-aligns to ten characters. A value of -12345 units prints as -1.23, so units
    // carry four decimals and only two are shown.
    EXPECT_EQ(money10(Currency::fromInt(150)), "    150.00");
    EXPECT_EQ(money10(Currency::fromUnits(-12345)), "     -1.23");
    EXPECT_EQ(expiryText(0), "N/A");
    // Zero reads "N/A", while a negative value prints nothing at all.
    EXPECT_EQ(expiryText(-3), "");
}

}  // namespace

}  // namespace disposal_notices_test
