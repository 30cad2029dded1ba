/*
 * Tests the notice documents by printing them through the DocumentTest kit and checking the
 * recorded print operations: which forms and plain pages come out, where each text lands, in what
 * font, and what the printing leaves in kit.state. The fixture loads an order with fixed vehicle,
 * charge, date, customer and company values plus a batch mark, so each expected position and
 * amount can be written out. Tests then change a field or the party list, print, and compare.
 * Small helpers filter the recorded operations, and lambda factories bind a party and a given date
 * to each notice function so one value can be printed repeatedly.
 */
#include "documents/notices.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "data/data_module.h"
#include "documents/disposal_notices.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "platform/core/exception.h"
#include "support/document_test.h"
#include "xb_dataset.h"

namespace notices_test {

namespace {

// Builds the bold default-face font of the given size; tests use it to measure text width the way
// the notices do, and to compare with kit.state.PrintFont after a print.
PrintFont bold(double size) {
    PrintFont f{kDefaultPrintFace, size};
    f.bold = true;
    return f;
}

// Counts whole-text matches only, so a longer text that merely contains `text` is not counted.
int count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

// The texts printed after the last new page.
std::vector<std::string> textsOfLastPage(const std::vector<PrintOp>& ops) {
    // Clearing on each NewPage leaves only what follows the last page break; with no break, every
    // text is returned, and a last page with no text gives an empty vector.
    std::vector<std::string> texts;
    for (const PrintOp& op : ops) {
        // Both ifs are checked for each op, so a NewPage op empties the list and is itself never
        // added.
        if (op.kind == PrintOp::Kind::NewPage) texts.clear();
        if (op.kind == PrintOp::Kind::Text) texts.push_back(op.text);
    }
    return texts;
}

// The first text printed at (x, y); "missing" when none is.
std::string textAt(const std::vector<PrintOp>& ops, double x, double y) {
    // Coordinates are compared within 1e-9 because printed positions come from floating-point
    // arithmetic; the first match in print order wins.
    for (const PrintOp& op : ops)
        if (op.kind == PrintOp::Kind::Text && std::abs(op.x1 - x) < 1e-9 &&
            std::abs(op.y1 - y) < 1e-9)
            return op.text;
    // Returns the same "missing" word the place expectations use for absent text, so the two
    // checks read alike.
    return "missing";
}

// Fixture for every notice test; print() records operations through the kit, and the second
// argument to print chooses the tower variant of the start-up copy.
class Notices : public DocumentTest {
  protected:
    // Tests that never call load start from the short vehicle order with all the values below.
    void SetUp() override { load(DocumentKit::kShortVehicle); }
    // Reloads `orderNo` and overwrites the fields the notices print, so tests that switch orders
    // call this again rather than carry over changed fields or batch state. Towing of 12345000
    // units prints as 1234.50, so one currency unit is 10000 units.
    void load(int orderNo) {
        kit.loadOrder(orderNo);
        TOrder& o = kit.order;
        o.Lic = "5XYZ987";
        o.Year = 1999;
        o.Model = "CIVIC";
        o.Body = "4D";
        o.Engno = "ENG42";
        // A rate of 20.00 a day; from DateIn 02/20/2021 to the batch day 03/02/2021 is 10 days in
        // a 28-day February, giving the 200.00 the short vehicle notice prints.
        o.Rate = Currency::fromInt(20);
        o.Towing = Currency::fromUnits(12345000);
        o.Other3 = Currency::fromInt(45);
        o.DateIn = day(2021, 2, 20);
        o.FDT = day(2021, 2, 21);
        o.Billed = day(2021, 2, 22);
        o.Sale = day(2021, 3, 20);
        // A zero Lien means the order was not mailed, so notices that print a mailing day print
        // the date given to them instead.
        o.Lien = 0;
        o.CustSaleTime = "10:00 A";
        o.CustAddress2 = "PO Box 9";
        o.CustMCity = "Encinal, CA";
        o.CustMZip = "94502";
        o.CustPhone1 = "(510)555-0123";
        kit.company.Address2 = "PO Box 77";
        kit.company.MCity = "Emeryville";
        kit.company.MZip = "94608";
        kit.company.Phone1 = "(510)555-0100";
        // Printed by a batch run.
        kit.batch = BatchMark{"9400100000000000000017", day(2021, 3, 2) + 0.4};
    }
};

// The factories capture party and date by value, so each returned printer still works after the
// call and can be printed several times.
auto shortVehicle(int party = 1, std::string date = "06/01/2021") {
    return [=](DocumentContext& c) { NotVShort(c, party, date); };
}
auto shortVessel(int party = 1) {
    return [=](DocumentContext& c) { NotBShort(c, party, "06/01/2021"); };
}
// The long notices take the party explicitly; the party chooses what the final addressed page
// holds.
auto longVehicle(int party) {
    return [=](DocumentContext& c) { NotVLong(c, party, "06/01/2021"); };
}
auto longVessel(int party) {
    return [=](DocumentContext& c) { NotBLong(c, party, "06/01/2021"); };
}
// Wraps the stored-vehicle notice, which is printed upright and addressed to `party`.
auto storedNotice(int party) {
    return [=](DocumentContext& c) { PrintStoredNotice(c, party, "06/01/2021"); };
}

// The font description at() gives for the 7-point bold face used on the short forms.
const char* f7 = "7 bold MS Sans Serif";

TEST_F(Notices, ShortVehicleNoticeIsOnePageWhateverThePartyWithTheCustomerAsLienholder) {
    // Two parties of type R (the first with four lines), one L and three I, so the test covers
    // owners sharing a place and interested parties taking successive lines.
    setParties({party("R", "R1", "r2", "r3", "r4"), party("L", "L1"), party("I", "I1"),
                party("R", "R2"), party("I", "I2"), party("I", "I3")});
    kit.company.City = "Oakland";  // no comma: no city part, the last two letters as state
    const auto ops = print(shortVehicle(1));
    // A single form with no following plain page: six parties fit within the form's places.
    EXPECT_EQ(formSequence(ops), "668:ccw");
    EXPECT_FALSE(kit.state.FormContrast);
    // The short vehicle notice ignores the party, so parties 0 and 2 print exactly the texts of
    // party 1.
    EXPECT_EQ(textsOf(print(shortVehicle(0))), textsOf(ops));
    EXPECT_EQ(textsOf(print(shortVehicle(2))), textsOf(ops));

    // With no date mailed, 06/01/2021 appears twice: in the mailing-day place and in its own
    // place. The certified number comes from the batch mark.
    expectPlaces(ops, {{"1001-REF1001", at(0.40, 9.85, 90, f7)},
                       {"N/A", at(1.87, 7.65, 90, f7)},
                       {"99", at(2.19, 8.65, 90, f7)},
                       {"02/22/2021", at(2.56, 8.35, 90, f7)},
                       {"X", at(2.55, 4.60, 90, f7)},
                       {"200.00", at(3.05, 9.65, 90, f7)},  // 10 days at 20.00 to the batch's day
                       {"1234.50", at(3.05, 8.00, 90, f7)},
                       {"45.00", at(3.05, 5.15, 90, f7)},
                       // No date mailed: the date given, also in its own place.
                       {"06/01/2021", at(3.55, 9.65, 90, f7)},
                       {"06/01/2021", at(4.48, 9.65, 90, f7)},
                       {"10:00 A", at(3.55, 5.20, 90, f7)},
                       {"Bundled with Cert# ", at(4.50, 1.45, 90, f7)},
                       {"9400100000000000000017", at(4.60, 1.45, 90, f7)},
                       {"PO Box 9", at(3.90, 9.65, 90, f7)},
                       {"Encinal", at(3.90, 6.40, 90, f7)},
                       {"BAY TOW By", at(4.45, 8.55, 90, f7)},
                       {"510", at(4.75, 6.25, 90, f7)},
                       {"555-0123", at(4.75, 5.95, 90, f7)},
                       {"Alameda", at(5.10, 6.40, 90, f7)},
                       {"Harbor Lien Services", at(5.45, 9.65, 90, f7)},
                       {"R-4471", at(5.45, 5.05, 90, f7)},
                       {"nd", at(5.80, 5.20, 90, f7)},
                       // Owners of a type over each other; interested parties one to a
                       // line, clear of the agent's address.
                       {"R1", at(2.60, 3.40, 90, f7)},
                       {"r4", at(2.90, 3.40, 90, f7)},
                       {"R2", at(2.60, 3.40, 90, f7)},
                       {"L1", at(3.60, 3.40, 90, f7)},
                       {"I1", at(5.70, 3.40, 90, f7)},
                       {"I2", at(6.20, 3.40, 90, f7)},
                       {"I3", at(6.70, 3.40, 90, f7)},
                       {"VIN RECORD NOT ON FILE", "missing"}});
    EXPECT_EQ(textAt(ops, 5.80, 6.40), "missing");  // "Oakland" has no city part
    // The contact starts a tenth beyond the end of the signature text.
    EXPECT_EQ(
        placeOf(ops, "Dana Reyes"),
        at(4.45, 8.55 - textWidthInches(bold(7), "BAY TOW By") - 0.10, 90, "12 Segoe Script"));

    // A tower signs itself and names no agent; the mailing date is the order's own.
    kit.order.Lien = day(2021, 3, 1);
    // Setting Lien gives the order its own mailing date, 03/01/2021, which replaces the date
    // given.
    const auto tower = print(shortVehicle(), true);
    // As tower, the company's mailing address, phone and city fill the agent block, and the
    // tower's own name no longer prints.
    expectPlaces(tower, {{"PO Box 77, Emeryville 94608", at(3.70, 9.65, 90, f7)},
                         {"Harbor Lien Services By", at(4.45, 8.55, 90, f7)},
                         {"(510)555-0100", at(4.75, 6.75, 90, f7)},
                         {"R-4471", at(4.75, 4.05, 90, f7)},
                         {"Oakland 94607", at(5.10, 6.75, 90, f7)},
                         {"03/01/2021", at(3.55, 9.65, 90, f7)},
                         {"BAY TOW", "missing"}});
    // Tower signature: the contact starts at 8.45 minus the width of "Harbor Lien Services By",
    // i.e. 8.55 less the same tenth of an inch gap.
    EXPECT_EQ(placeOf(tower, "Dana Reyes"),
              at(4.45, 8.45 - textWidthInches(bold(7), "Harbor Lien Services By"), 90,
                 "12 Segoe Script"));
}

// Each agency decides where the "X" goes and what fills the billed box: the word "Abandoned", the
// billed date, or nothing.
TEST_F(Notices, ShortVehicleAgencyAndOptionsNotAvailable) {
    struct Case {
        const char* agency;
        const char* billedBox;  // the text at (2.56, 8.35), "" for none
        double markY;           // where the "X" goes
    } agencies[] = {{"ABN", "Abandoned", 4.60},
                    {"BNK", "", 4.60},
                    {"PD", "02/22/2021", 5.15},
                    {"CHP", "02/22/2021", 4.60}};
    // The agency alone changes between prints, so any difference in the mark or the box comes from
    // it.
    for (const Case& k : agencies) {
        kit.order.Agency = k.agency;
        const auto ops = print(shortVehicle());
        EXPECT_EQ(placeOf(ops, "X"), at(2.55, k.markY, 90, f7)) << k.agency;
        // At most one of the two box texts may print; BNK must print neither.
        EXPECT_EQ(count(textsOf(ops), "Abandoned") + count(textsOf(ops), "02/22/2021"),
                  *k.billedBox ? 1 : 0)
            << k.agency;
        if (*k.billedBox) {
            EXPECT_EQ(placeOf(ops, k.billedBox), at(2.56, 8.35, 90, f7));
        }
    }

    // A line of 84 X's is printed over each option that does not apply.
    const std::string crossed(84, 'X');
    struct Days {
        int days;
        const char* line;
    } days[] = {{2, "Option Not Available: Court Judgement on File "},
                {3, "Option Not Available: Release of Interest on File "},
                {4,
                 "Option Not Available: Authorization to Continue due to Unsucessful Service on "
                 "File "},
                {5, nullptr},
                {0, nullptr}};
    // Days 2, 3 and 4 each choose one "Option Not Available" line; 5 and 0 choose none and print
    // no crossed lines.
    for (const Days& k : days) {
        kit.order.Days = k.days;
        const auto ops = print(shortVehicle());
        const auto texts = textsOf(ops);
        // Three crossed lines accompany any option line, placed at the three heights checked
        // below.
        EXPECT_EQ(count(texts, crossed), k.line ? 3 : 0) << k.days;
        EXPECT_EQ(count(texts, "Option Not Available: Court Judgement on File ") +
                      count(texts, "Option Not Available: Release of Interest on File ") +
                      count(texts,
                            "Option Not Available: Authorization to Continue due to Unsucessful "
                            "Service on File "),
                  k.line ? 1 : 0)
            << k.days;
        if (k.line) {
            // The option line sits above the three crossed lines in one column at 9.65.
            EXPECT_EQ(placeOf(ops, k.line), at(6.54, 9.65, 90, f7));
            expectPlaces(ops, {{crossed, at(6.85, 9.65, 90, f7)},
                               {crossed, at(7.16, 9.65, 90, f7)},
                               {crossed, at(7.77, 9.65, 90, f7)}});
        }
    }
}

TEST_F(Notices, ShortVehicleWithoutRegisteredOwnerLooksUpTheDmvAnswer) {
    // The answer for request Q77 carries the phrase in mixed case; the notice prints it upper
    // case.
    kit.addRow("tbKSRs", {{"RECNO", "3"},
                          {"ORDER", "1001"},
                          {"CONTROL", "Q77"},
                          {"D_LINES", "-1"},
                          {"DATA", "NO HIT\r\nVin Record Not On File\r\n"}});
    // A stray answer without a control number belongs to no request.
    kit.addRow("tbKSRs", {{"RECNO", "4"},
                          {"ORDER", "999"},
                          {"CONTROL", ""},
                          {"D_LINES", "-1"},
                          {"DATA", "VIN RECORD NOT ON FILE"}});
    const std::string phrase = "VIN RECORD NOT ON FILE";
    struct Case {
        const char* reqNo;
        bool registered;
        bool printed;
    } cases[] = {{"Q77", false, true},
                 {"Q77", true, false},
                 {"C1001", false, false},  // an answer with a record
                 {"Z0", false, false},     // no answer at all
                 {"", false, false}};
    // The phrase prints only for Q77 with no R party: a registered owner suppresses it, and other
    // request numbers find no matching answer.
    for (const Case& k : cases) {
        kit.order.ReqNo = k.reqNo;
        setParties(k.registered ? std::vector<Lines>{party("R", "R1")}
                                : std::vector<Lines>{party("L", "L1")});
        // The index is reset to ORDER before each print, so the KCTRL check below sees the notice
        // switch the index itself rather than a leftover from the previous case.
        kit.data->tbKSRs.SetIndexName("ORDER");
        const auto ops = print(shortVehicle());
        EXPECT_EQ(placeOf(ops, phrase), k.printed ? at(2.70, 3.40, 90, f7) : "missing")
            << k.reqNo << k.registered;
        // The lookup happens only when there is no registered owner and a request number is set.
        if (!k.registered && *k.reqNo) {
            EXPECT_STRCASEEQ(kit.data->tbKSRs.IndexName().c_str(), "KCTRL") << k.reqNo;
        }
    }
}

TEST_F(Notices, ShortVehicleStoredVehicleChargeBesideTheLienFee) {
    // 125000 units is 12.50, printed with its code reference beside the lien fee.
    kit.order.Other2 = Currency::fromUnits(125000);
    const auto ops = print(shortVehicle());
    expectPlaces(ops, {{"12.50 [VC 10652.5(b)]", at(3.05, 6.45, 90, f7)},
                       {"45.00", at(3.05, 5.15, 90, f7)}});
    // Ends before the lien fee starts.
    EXPECT_GT(6.45 - textWidthInches(bold(7), "12.50 [VC 10652.5(b)]"), 5.15);
    // A zero charge prints nothing rather than a 0.00 amount.
    kit.order.Other2 = Currency();
    EXPECT_EQ(count(textsOf(print(shortVehicle())), "0.00 [VC 10652.5(b)]"), 0);
}

// Interested parties past the places a form has on the sheet go on following plain pages under
// the form's reference, from the form's first place on; none is left out or printed twice.
TEST_F(Notices, InterestedPartiesPastTheFormsPlacesContinueOnFollowingPages) {
    // Two owner-side parties plus thirteen interested ones, more than any of these forms holds.
    std::vector<Lines> parties = {party("R", "R1"), party("L", "L1")};
    for (int k = 1; k <= 13; ++k) parties.push_back(party("I", "I" + std::to_string(k)));
    // Per form: the pages expected, where the reference goes, and which party is the first to
    // overflow to the next page.
    const struct {
        const char* name;
        int order;
        std::function<void(DocumentContext&)> print;
        bool tower;
        const char* forms;
        int pages;
        std::string reference;  // where the form and each following page have it
        const char* firstOver;  // the first party past the form's places, on the page after it
        std::string place;
    } cases[] = {
        {"short vehicle", DocumentKit::kShortVehicle, shortVehicle(), false, "668:ccw np np", 3,
         at(0.40, 9.85, 90, f7), "I6", at(5.70, 3.40, 90, f7)},
        {"short vehicle, tower", DocumentKit::kShortVehicle, shortVehicle(), true, "668:ccw np", 2,
         at(0.40, 9.85, 90, f7), "I11", at(5.70, 3.40, 90, f7)},
        {"short vessel", DocumentKit::kShortBoat, shortVessel(), false, "156b:ccw np np", 3,
         at(0.50, 10.00, 90, f7), "I7", at(5.20, 3.60, 90, f7)},
        {"disposal", DocumentKit::kShortVehicle, [](DocumentContext& c) { NotU300(c, 1, ""); },
         false, "684a:ccw np", 2, at(0.35, 9.40, 90, f7), "I8", at(3.70, 3.00, 90, f7)},
    };
    // SCOPED_TRACE tags each failure with the case name, because all cases share one set of
    // expectations.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        // Reloading resets order, company and batch, so each case starts from the fixture values.
        load(t.order);
        setParties(parties);
        const auto ops = print(t.print, t.tower);
        EXPECT_EQ(formSequence(ops), t.forms);
        const std::vector<std::string> texts = textsOf(ops);
        // Every interested party prints exactly once across the form and its following pages.
        for (int k = 1; k <= 13; ++k) EXPECT_EQ(count(texts, "I" + std::to_string(k)), 1) << k;
        const std::string reference = orderReference(kit.order);
        // Once on the form and once on each following page.
        EXPECT_EQ(count(texts, reference), t.pages);
        // placeOf's third argument selects the nth occurrence, so the reference is checked on the
        // form and on each following page.
        for (int n = 0; n < t.pages; ++n) EXPECT_EQ(placeOf(ops, reference, n), t.reference);
        EXPECT_EQ(placeOf(ops, t.firstOver), t.place);
        // The first overflowing party immediately follows the reference, showing that each
        // following page starts with the reference and then resumes at the form's first party
        // place.
        const auto over = std::find(texts.begin(), texts.end(), t.firstOver);
        EXPECT_EQ(*std::prev(over), reference);
    }
}

TEST_F(Notices, ShortVesselNoticeWithAndWithoutTrailer) {
    // The short boat order prints on the vessel form, which switches FormContrast on, unlike the
    // vehicle notice.
    load(DocumentKit::kShortBoat);
    kit.order.TStatus = "21FT";
    kit.order.Agency = "MCH";
    // The blank fourth line of R is omitted, and the B party is never printed on this form.
    setParties({party("R", "R1", "r2", "r3", " "), party("L", "L1", "l2", "l3", "l4"),
                party("I", "I1"), party("B", "B1"), party("I", "I2"), party("I", "I3")});
    const auto ops = print(shortVessel());
    EXPECT_EQ(formSequence(ops), "156b:ccw");
    EXPECT_TRUE(kit.state.FormContrast);
    EXPECT_EQ(textsOf(print(shortVessel(0))), textsOf(ops));
    expectPlaces(ops, {{"1003-REF1003", at(0.50, 10.00, 90, f7)},
                       {"CA - ", at(2.06, 8.85, 90, f7)},
                       {"BAYLI", at(2.06, 8.00, 90, f7)},
                       {"1999", at(2.06, 7.45, 90, f7)},
                       {"21FT", at(2.06, 6.55, 90, f7)},
                       {" - ", at(2.36, 8.85, 90, f7)},
                       {"0", at(2.36, 7.45, 90, f7)},
                       {"X", at(2.68, 6.26, 90, f7)},
                       {"06/01/2021", at(3.70, 9.60, 90, f7)},
                       {"10:00 AM", at(3.70, 5.90, 90, f7)},
                       {"Encinal", at(4.05, 6.40, 90, f7)},
                       {"03/02/2021", at(4.69, 9.60, 90, f7)},
                       {"COAST MARINA STORAGE by", at(4.69, 8.35, 90, f7)},
                       {"555-0123", at(5.05, 4.80, 90, f7)},
                       {"Bundled with Cert# 9400100000000000000017", at(4.88, 2.30, 90, f7)},
                       {"Harbor Lien Services", at(5.70, 9.40, 90, f7)},
                       {"555-0100", at(5.70, 6.45, 90, f7)},
                       {"12 Dock Street Oakland, CA 94607", at(6.00, 9.40, 90, f7)},
                       {"R1", at(2.30, 3.60, 90, f7)},
                       {"r3", at(2.50, 3.60, 90, f7)},
                       {" ", "missing"},  // a blank fourth line is left out
                       {"l4", at(3.60, 3.60, 90, f7)},
                       // Interested parties one to a line, clear of the addresses.
                       {"I1", at(5.20, 3.60, 90, f7)},
                       {"I2", at(5.70, 3.60, 90, f7)},
                       {"I3", at(6.20, 3.60, 90, f7)},
                       {"B1", "missing"},
                       {"Dana Reyes", "missing"}});

    // The trailer of a towed boat; the agent block follows the company's own option, not the
    // start-up copy.
    load(DocumentKit::kTowedBoat);
    kit.order.Exp = day(2022, 5, 31);
    kit.order.Exp2 = day(2023, 1, 31);
    // With the company's Pause set, no agent block prints, even though the start-up copy passed
    // false.
    kit.company.Pause = true;
    const auto towed = print(shortVessel(), false);
    expectPlaces(towed, {{"CA - 2022", at(2.06, 8.85, 90, f7)},
                         {"CA - 2023", at(2.36, 8.85, 90, f7)},
                         {"Harbor Lien Services", "missing"},
                         {"R-4471", "missing"}});
    EXPECT_EQ(placeOf(towed, kit.order.Vin2), at(2.36, 6.00, 90, f7));
    // PPI marks the same box as MCH; SSF marks the box at 6.95.
    kit.order.Agency = "PPI";
    EXPECT_EQ(placeOf(print(shortVessel()), "X"), at(2.68, 6.26, 90, f7));
    kit.order.Agency = "SSF";
    EXPECT_EQ(placeOf(print(shortVessel()), "X"), at(2.68, 6.95, 90, f7));
}

TEST_F(Notices, LongVehicleNoticeSlotsAndLegend) {
    // Order 1006 uses the long vehicle form, printed with 8-point text and 6-point party slots.
    load(1006);
    kit.order.Comments = "LIEN 0123456789 MORE";
    kit.order.Exp = day(2022, 5, 31);
    std::vector<Lines> parties = {party("R", "R1", "r2", "r3", "r4"), party("R", "R2"),
                                  party("L", "L1"), party("R", "R3"), party("R", "R4")};
    // Five owner-side parties plus ten interested ones, fifteen in all.
    for (int k = 1; k <= 10; ++k) parties.push_back(party("I", "I" + std::to_string(k)));
    setParties(parties);
    const auto ops = print(longVehicle(0));
    EXPECT_EQ(formSequence(ops), "280:ccw");
    EXPECT_TRUE(kit.state.FormContrast);
    // FormCount records the number of parties read, 15 here.
    EXPECT_EQ(kit.state.FormCount, "15");
    EXPECT_EQ(kit.state.PrintFont, bold(8));
    const char* f6 = "6 bold MS Sans Serif";
    const char* f8 = "8 bold MS Sans Serif";
    // Interested-party names carry a "*" or space prefix, and the legend explains the star. Some
    // interested parties share slot positions with owners, e.g. *I4 with R2.
    expectPlaces(ops, {{"* Denotes an Interested Party", at(4.57, 8.40, 90, f6)},
                       {"R1", at(3.22, 9.60, 90, f6)},
                       {"r4", at(3.52, 9.60, 90, f6)},
                       {"R2", at(3.22, 8.40, 90, f6)},
                       {"R3", at(3.22, 7.20, 90, f6)},
                       {"R4", at(3.22, 7.20, 90, f6)},
                       {"L1", at(3.69, 9.60, 90, f6)},
                       {"I1", at(4.19, 9.60, 90, f6)},
                       {" I2", at(4.19, 8.40, 90, f6)},
                       {"*I4", at(3.22, 8.40, 90, f6)},
                       {"*I7", at(3.69, 7.20, 90, f6)},
                       {" I8", at(4.20, 6.00, 90, f6)},
                       {"*I10", at(3.69, 3.60, 90, f6)},
                       {"X", at(1.50, 10.35, 90, f8)},
                       {"1006-REF1006", at(0.40, 1.00, 90, f8)},
                       {"05/31/2022", at(2.37, 6.75, 90, f8)},
                       {"0123456789", at(4.90, 7.45, 90, f8)},
                       {"06/01/2021", at(6.36, 10.35, 90, f8)},
                       {"PO Box 9", at(5.20, 10.35, 90, f8)},
                       {"Encinal, CA 94502", at(5.55, 10.35, 90, f8)},
                       {"BAY TOW by", at(6.36, 8.85, 90, f8)},
                       {"555-0123", at(6.68, 6.90, 90, f8)},
                       {"R-4471", at(7.66, 7.45, 90, f8)},
                       {"12 Dock Street Oakland, CA 94607", at(7.98, 10.35, 90, f8)}});
    // The contact is placed to the left of the measured width of "BAY TOW By", even though the
    // printed text reads "by".
    EXPECT_EQ(placeOf(ops, "Dana Reyes"),
              at(6.36, 8.75 - textWidthInches(bold(8), "BAY TOW By"), 90, "12 Segoe Script"));

    // Past the tenth interested party the list goes on on a page after the form's, under the
    // form's reference and in the same slots; entries past PartyCount are not read, and an
    // unset expiry prints empty.
    parties.resize(4);
    // Keeps the first four parties and adds eleven interested ones: fifteen entries again.
    for (int k = 1; k <= 11; ++k) parties.push_back(party("I", "I" + std::to_string(k)));
    setParties(parties);
    // A PartyCount of 14 stops reading after I10, so I11 is never printed and FormCount is "14".
    kit.state.PartyCount = 14;
    kit.order.Exp = 0;
    const auto more = print(longVehicle(0));
    EXPECT_EQ(kit.state.FormCount, "14");
    expectPlaces(more, {{"I10", "missing"},
                        {"*I10", at(3.69, 3.60, 90, f6)},
                        {"I11", "missing"},
                        {" I11", "missing"}});
    // An unset expiry leaves its place empty rather than printing a zero date.
    EXPECT_EQ(textAt(more, 2.37, 6.75), "missing");
    EXPECT_EQ(formSequence(more), "280:ccw");
    parties.resize(15);
    // Setting the same fifteen again makes I11 read; it goes to the plain page after the form, in
    // the form's first interested slot.
    setParties(parties);
    const auto all = print(longVehicle(0));
    EXPECT_EQ(formSequence(all), "280:ccw np");
    expectPlaces(all, {{"1006-REF1006", at(0.40, 1.00, 90, f8)},
                       {"1006-REF1006", at(0.40, 1.00, 90, f8)},
                       {"I11", at(4.19, 9.60, 90, f6)},
                       {" I11", "missing"}});
    // The added page holds only the reference and the overflowing party.
    EXPECT_EQ(textsOfLastPage(all), (std::vector<std::string>{"1006-REF1006", "I11"}));

    // Tower copy: the company's own addresses replace the customer's, and no agent number prints.
    const auto tower = print(longVehicle(0), true);
    expectPlaces(tower, {{"PO Box 77", at(5.55, 8.35, 90, f8)},
                         {"Emeryville 94608", at(5.20, 10.35, 90, f8)},
                         {"Harbor Lien Services by", at(6.36, 8.85, 90, f8)},
                         {"(510)555-0100", at(6.68, 7.45, 90, f8)},
                         {"Oakland, CA 94607", at(7.34, 10.35, 90, f8)},
                         {"R-4471", "missing"}});
}

TEST_F(Notices, LongNoticesEndWithAPageAddressedToTheParty) {
    load(1006);
    setParties({party("R", "R1", "r2", "r3", "r4"),
                party("I", "Oregon DMV", "1905 Lana Ave NE", "Salem, OR 97314", "", "DMV")});
    const char* f10 = "10 bold MS Sans Serif";
    // Party 1 ends with an upright page addressed to R1, with the company as return address and
    // the order reference.
    auto ops = print(longVehicle(1));
    EXPECT_EQ(formSequence(ops), "280:ccw np");
    // PrintFont stays at bold 7 after the long notice finishes, not at the 8-point form font.
    EXPECT_EQ(kit.state.PrintFont, bold(7));
    EXPECT_EQ(textsOfLastPage(ops),
              (std::vector<std::string>{"Harbor Lien Services", "PO Box 77", "Emeryville 94608",
                                        "1006 REF1006", "R1", "r2", "r3", "r4"}));
    expectPlaces(ops, {{"Harbor Lien Services", at(7.66, 10.35, 90, "8 bold MS Sans Serif")},
                       {"Harbor Lien Services", at(1.25, 1.22, 0, f10)},
                       {"1006 REF1006", at(1.25, 2.48, 0, f10)},
                       {"R1", at(3.22, 9.60, 90, "6 bold MS Sans Serif")},
                       {"R1", at(1.25, 2.72, 0, f10)},
                       {"r4", at(3.52, 9.60, 90, "6 bold MS Sans Serif")},
                       {"r4", at(1.25, 3.08, 0, f10)}});
    // The copy for the out-of-state DMV office has an empty page instead.
    ops = print(longVehicle(2));
    EXPECT_EQ(formSequence(ops), "280:ccw np");
    EXPECT_TRUE(textsOfLastPage(ops).empty());

    load(1007);
    setParties({party("R", "R1", "r2", "r3", "r4"),
                party("I", "Oregon DMV", "1905 Lana Ave NE", "Salem, OR 97314", "", "DMV")});
    // The vessel notice for party 2 addresses the last page to the Oregon DMV party, without a
    // return address.
    ops = print(longVessel(2));
    EXPECT_EQ(formSequence(ops), "166:ccw np");
    EXPECT_EQ(kit.state.PrintFont, bold(7));
    EXPECT_EQ(textsOfLastPage(ops),
              (std::vector<std::string>{"1007 REF1007", "Oregon DMV", "1905 Lana Ave NE",
                                        "Salem, OR 97314"}));
    // Index 1 is the second "Salem" text; the first is the party slot on the form.
    EXPECT_EQ(placeOf(ops, "Salem, OR 97314", 1), at(0.75, 2.96, 0, f10));

    // A party that is not on the list is refused before anything prints.
    for (int bad : {16, 99}) {
        // Clearing the recorder first lets the check below show that the throwing calls printed
        // nothing.
        kit.recorder().clear();
        DocumentContext c = kit.context();
        EXPECT_THROW(NotVLong(c, bad, ""), Exception);
        EXPECT_THROW(NotBLong(c, bad, ""), Exception);
        EXPECT_THROW(PrintStoredNotice(c, bad, ""), Exception);
        EXPECT_TRUE(kit.recorder().ops().empty());
    }
}

TEST_F(Notices, LongVesselNoticeMovesItsPartiesWithOneCursor) {
    load(1007);
    kit.order.TStatus = "21FT";
    // No billed date, so the date given fills the billing place.
    kit.order.Billed = 0;
    // An interested party before the owners sends them to the cursor's second place.
    setParties({party("I", "I1"), party("R", "R1", "r2", "r3", "r4"), party("B", "B1"),
                party("L", "L1"), party("I", "I2"), party("I", "I3")});
    const auto ops = print(longVessel(0));
    EXPECT_EQ(formSequence(ops), "166:ccw");
    EXPECT_TRUE(kit.state.FormContrast);
    // Six parties read, in the order given.
    EXPECT_EQ(kit.state.FormCount, "6");
    expectPlaces(ops, {{"I1", at(5.50, 3.60, 90, f7)},
                       {"R1", at(2.40, 1.60, 90, f7)},
                       {"r4", at(2.70, 1.60, 90, f7)},
                       {"B1", at(5.50, 1.60, 90, f7)},
                       {"L1", at(3.40, 3.60, 90, f7)},
                       {"I2", at(6.00, 3.60, 90, f7)},
                       {"I3", at(6.00, 1.60, 90, f7)},
                       {"1007-REF1007", at(0.35, 9.90, 90, f7)},
                       {"CA ", at(1.87, 8.85, 90, f7)},
                       {" ", at(2.17, 8.85, 90, f7)},
                       {"0", at(2.17, 7.50, 90, f7)},
                       // No billing date: the date given.
                       {"06/01/2021", at(2.53, 9.70, 90, f7)},
                       {"X", at(2.50, 6.33, 90, f7)},
                       {"10:00 AM", at(3.53, 5.80, 90, f7)},
                       {"X", at(4.28, 9.67, 90, f7)},
                       {"COAST MARINA STORAGE by", at(5.45, 8.50, 90, f7)},
                       {"555-0123", at(5.77, 4.75, 90, f7)},
                       {"Harbor Lien Services", at(6.44, 9.70, 90, f7)},
                       {"Oakland", at(6.75, 6.05, 90, f7)}});
    // Placed by the width in the main window's font.
    EXPECT_EQ(placeOf(ops, "Dana Reyes"),
              at(5.45, 8.60 - windowTextWidth("COAST MARINA STORAGE By"), 90, "12 Segoe Script"));
    // Self storage marks the other box; a tower company names no agent.
    kit.order.Lttr = true;
    kit.company.Pause = true;
    const auto other = print(longVessel(0), false);
    expectPlaces(other, {{"X", at(2.50, 6.93, 90, f7)}, {"Harbor Lien Services", "missing"}});
}

TEST_F(Notices, ReportOfStoredVehicleOverItsVectorForm) {
    // Form 31 is registered as a page form, and its single text row carries the vector-form
    // marker, so the notice draws over a vector form ("v31").
    kit.addRow("tbForms", {{"FORMID", "31"}, {"PAGE", "P"}});
    kit.addRow("tbFData", {{"FORMID", "31"},
                           {"TYPE", "T"},
                           {"X1", "0.5"},
                           {"Y1", "0.5"},
                           {"SIZE", "0"},
                           {"FONT", "10"},
                           {"TEXT", vectorFormMarker(31)}});
    // Lien gives the mailing date printed beside the tower's name.
    kit.order.Lien = day(2021, 3, 1);
    kit.order.Exp = day(2022, 5, 31);
    kit.customer.Address2 = "PO Box 5";
    kit.customer.MCity = "Alameda";
    kit.customer.MZip = "94501";
    kit.customer.Phone1 = "(510)555-0999";
    // Set beforehand to check the value the report leaves in place.
    kit.state.FormContrast = true;
    const char* f8 = "8 bold MS Sans Serif";
    const auto ops = print(DOJNotice);
    EXPECT_EQ(formSequence(ops), "v31");
    EXPECT_TRUE(kit.state.FormContrast);
    expectPlaces(ops, {{"BAY TOW", at(0.65, 2.10, 0, f8)},
                       {"03/01/2021", at(6.75, 2.10, 0, f8)},
                       {"PO Box 5, Alameda 94501", at(0.65, 2.60, 0, f8)},
                       {"(510)555-0999", at(6.75, 2.60, 0, f8)},
                       {"1999 CIVIC 4D", at(1.60, 3.20, 0, f8)},
                       {"5XYZ987 CA 22", at(3.00, 3.20, 0, f8)},
                       {"CRef#: 1001", at(6.00, 3.20, 0, f8)},
                       {"02/20/2021", at(7.00, 3.20, 0, f8)},
                       {"Harbor Lien Services", at(4.95, 10.47, 0, f8)},
                       {"BAY TOW", at(1.90, 10.47, 0, f8)},
                       {"Dana Reyes", at(1.90, 10.22, 0, "12 Segoe Script")}});
    // As tower, the company's name, address and phone fill the top block.
    const auto tower = print(DOJNotice, true);
    expectPlaces(tower, {{"Harbor Lien Services", at(0.65, 2.10, 0, f8)},
                         {"PO Box 77, Emeryville 94608", at(0.65, 2.60, 0, f8)},
                         {"(510)555-0100", at(6.75, 2.60, 0, f8)}});
}

TEST_F(Notices, NoticeOfStoredVehicleUprightWithItsAddressee) {
    kit.order.Exp = day(2022, 5, 31);
    // The surrounding spaces are trimmed before printing.
    kit.order.Instr1 = " 1 Main St ";
    kit.order.Mile = 12;
    // A negative charge prints in parentheses, here $(5.00).
    kit.order.Other3 = Currency::fromInt(-5);
    // 5800 units prints as $0.58 postage.
    kit.company.Postage = Currency::fromUnits(5800);
    kit.customer.Address2 = "PO Box 5";
    kit.customer.MCity = "Alameda, CA";
    kit.customer.MZip = "94501";
    kit.customer.Phone1 = "(510)555-0999";
    kit.state.FormContrast = true;
    setParties({party("R", "R1", "r2", "r3", "r4")});
    const char* f10 = "10 bold MS Sans Serif";
    // The start-up copy says tower; this notice follows the company's own option.
    const auto ops = print(storedNotice(1), true);
    EXPECT_EQ(formSequence(ops), "tnsv");
    // The stored-vehicle notice turns FormContrast off though the test set it on.
    EXPECT_FALSE(kit.state.FormContrast);
    expectPlaces(ops, {{"1001 REF1001", at(6.75, 0.88, 0, f10)},
                       {"1999 HONDA", at(0.65, 4.15, 0, f10)},
                       {"5XYZ987 CA 2022", at(3.10, 4.15, 0, f10)},
                       {"1 Main St", at(2.20, 4.65, 0, f10)},
                       {"12", at(5.80, 5.65, 0, f10)},
                       {"BAY TOW", at(0.60, 6.10, 0, f10)},
                       {"Alameda, CA", at(1.60, 7.50, 0, f10)},
                       {"06/01/2021", at(0.60, 7.50, 0, f10)},
                       {"$1,234.50", at(5.30, 9.33, 0, f10)},
                       {"$20.00", at(5.30, 9.45, 0, f10)},
                       {"$0.58", at(5.30, 9.57, 0, f10)},
                       {"$(5.00)", at(5.30, 9.69, 0, f10)},
                       {"PO Box 5", at(1.00, 9.52, 0, f10)},
                       {"Alameda, CA 94501", at(1.00, 9.64, 0, f10)},
                       {"(510)555-0999", at(1.00, 9.76, 0, f10)},
                       {"R1", at(1.00, 2.96, 0, f10)},
                       {"r4", at(1.00, 3.36, 0, f10)},
                       {"Harbor Lien Services", "missing"}});

    // Pause makes the company the tower here; party 0 prints no addressee, so R1 is missing.
    kit.company.Pause = true;
    const auto tower = print(storedNotice(0));
    expectPlaces(tower, {{"Harbor Lien Services", at(0.60, 6.10, 0, f10)},
                         {"Oakland, CA", at(1.60, 7.50, 0, f10)},
                         {"Harbor Lien Services", at(4.50, 9.40, 0, f10)},
                         {"Oakland, CA 94607", at(4.50, 9.64, 0, f10)},
                         {"BAY TOW", at(3.27, 7.50, 0, f10)},
                         {"R1", "missing"}});
}

}  // namespace

}  // namespace notices_test
