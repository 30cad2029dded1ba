/*
 * Checks the review lamps that DoRecordsResearch sets by comparing the clerk's review boxes with a
 * stored answer text, in both the DMV record layout and the KSR layout. The text builders give the
 * same 2003 Honda in each layout, with optional tails on the vehicle and expiry lines. `matching`
 * fills boxes equal to that vehicle, so every case expects all lamps green except those it lists.
 * `run` compares colours through `describe`, so a failure names the lamps that differ instead of
 * array indices.
 */
#include "dmv/review_lamps.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "support/dmv_test_records.h"

namespace review_lamps_test {

namespace {

const std::string kVin = std::string(kGoldenVin);

// Report texts of the two stored layouts for one vehicle: a 2003 Honda, body 4D, plate 7ABC123,
// expiring 06/30/25. The KSR report carries a message line and "LEN:" and "ENG:" lines, so its
// vehicle and expiry lines are not lines 3 and 4.
std::string dmvText(const std::string& vehicleTail = "", const std::string& expiryTail = "",
                    const std::string& extra = "") {
    // vehicleTail and expiryTail are appended to those lines, and `extra` becomes a line after the
    // owner, where status lines stand.
    return crlf({"CNTL#: A12345 ASOF: 03/15/24 LIC#: 7ABC123 VIN#: " + pad(kVin, 20) +
                     " MAKE: HON YR: 03 REFR:1001   ",
                 "",
                 "YR: 03 MAKE: " + pad("HONDA", 12) + " BTM: " + pad("4D", 12) +
                     " LIC#: 7ABC123 VIN#: " + pad(kVin, 30) + vehicleTail,
                 "EXP: 06/30/25 OCID: 03/10/23 RCID: 02/15/23 SOLD: 03/01/23 CLAS: AU" + expiryTail,
                 "TYPE: 11 FEE : 0123 BODY: A", "ENG#: ENG998877", "", "RO: JANE DOE, FRESNO",
                 extra});
}

// An empty engineLine leaves a blank line in place of the "ENG:" line, giving a KSR text with no
// engine number.
std::string ksrText(const std::string& vehicleTail = "", const std::string& expiryTail = "",
                    const std::string& extra = "",
                    const std::string& engineLine = "ENG: ENG998877") {
    return crlf(
        {"CTRL: 0012345 ASOF: 03/15/24 INQ: 7ABC123 REFR: 1001", "NOTICE: RECORD UNDER REVIEW", "",
         "YR: 03 MAKE: " + pad("HONDA", 10) + " BTM: 4D LIC: 7ABC123 VIN: " + kVin + vehicleTail,
         "LEN: 21 06", engineLine,
         "EXP: 06/30/25 OCID: 03/10/23 RCID: 02/15/23 SOLD: 03/01/23 CLAS: AU" + expiryTail,
         "TYP: 11 VEH: A BODY: 4D LOCD: X PWR: G CC: 10", "", "RO: JANE DOE, FRESNO", extra, "",
         "END"});
}

// The year box holds four digits and the expiry date MM/DD/YYYY, while the texts hold "03" and
// "06/30/25"; the sixth box is empty.
ReviewBoxes matching() { return {kVin, "2003", "HONDA", "4D", "7ABC123", "", "06/30/2025"}; }

using Lit = std::map<ReviewLamp, LampColour>;

// The colours expected: green but for `lit`.
LampColours expected(const Lit& lit) {
    // Starts from all green and overrides only the listed lamps.
    LampColours c;
    c.fill(LampColour::Green);
    for (const auto& [lamp, colour] : lit) c[lamp] = colour;
    return c;
}

// Lists each non-green lamp as name=colour, or "all green" when none is lit.
std::string describe(const LampColours& c) {
    std::string s;
    for (int i = 0; i < kReviewLampCount; ++i)
        if (c[i] != LampColour::Green)
            s += std::string(reviewLampNames()[i]) +
                 (c[i] == LampColour::Red ? "=red " : "=yellow ");
    return s.empty() ? "all green" : s;
}

// Only the engine lamp, when a case changes the body box.
LampColour engineLamp(const std::string& text, const char* body, const char* engine) {
    // Starts from the matching boxes, so only the body and engine boxes differ from the text.
    ReviewBoxes b = matching();
    b.body = body, b.engNo = engine;
    return DoRecordsResearch(text, b)[lampEng];
}

struct Case {
    std::string what;
    std::string text;
    std::function<void(ReviewBoxes&)> boxes;
    Lit lit;
};

void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReviewBoxes b = matching();
        // A null `boxes` keeps the matching boxes unchanged.
        if (c.boxes) c.boxes(b);
        EXPECT_EQ(describe(DoRecordsResearch(c.text, b)), describe(expected(c.lit)));
    }
}

constexpr LampColour R = LampColour::Red, Y = LampColour::Yellow;

TEST(ReviewLamps, EachComparisonOfBothLayoutsEqualAndDifferent) {
    std::vector<Case> cases;
    // Each layout gets the same cases. `add` captures its own copies of layout and text, so every
    // case holds its full text.
    for (auto [layout, text] : {std::pair{"dmv", dmvText()}, std::pair{"ksr", ksrText()}}) {
        auto add = [&, layout = std::string(layout), text = text](
                       const char* what, std::function<void(ReviewBoxes&)> f, Lit lit) {
            cases.push_back({layout + ": " + what, text, std::move(f), std::move(lit)});
        };
        add("everything equal", nullptr, {});
        add("year", [](ReviewBoxes& b) { b.year = "2004"; }, {{lampYear, R}});
        // Only the last two digits are compared, so 1903 matches "03". A different plate lights
        // yellow while other differences light red. An expiry box without the leading zero or left
        // empty is red, since the date is not normalised.
        add("year compared by its last two digits", [](ReviewBoxes& b) { b.year = "1903"; }, {});
        add("make", [](ReviewBoxes& b) { b.make = "HONDX"; }, {{lampMake, R}});
        add("body", [](ReviewBoxes& b) { b.body = "2D"; }, {{lampBody, R}});
        add("vin", [](ReviewBoxes& b) { b.vin = "1HGCM82633A004353"; }, {{lampVIN, R}});
        add("vin box trimmed", [](ReviewBoxes& b) { b.vin = " " + kVin + " "; }, {});
        add("plate", [](ReviewBoxes& b) { b.lic = "7ABC124"; }, {{lampLic, Y}});
        add("expiry", [](ReviewBoxes& b) { b.expDate = "07/30/2025"; }, {{lampExpDate, R}});
        add("expiry box empty", [](ReviewBoxes& b) { b.expDate = ""; }, {{lampExpDate, R}});
        add("expiry without leading zero", [](ReviewBoxes& b) { b.expDate = "6/30/2025"; },
            {{lampExpDate, R}});
        add("all at once",
            [](ReviewBoxes& b) { b = {"X", "1999", "FORD", "PK", "1ABC000", "", "01/01/2020"}; },
            {{lampVIN, R},
             {lampYear, R},
             {lampMake, R},
             {lampBody, R},
             {lampLic, Y},
             {lampExpDate, R}});
    }
    run(cases);
}

// Each warning word lights its lamp only on a status line (after the owner in the DMV layout,
// after "STATUS:" in the KSR layout). The same word on the vehicle or expiry line lights nothing.
// Both spellings of each stop word and of salvage count.
TEST(ReviewLamps, WarningWordsOnOtherLinesOnlyAndInTheSystemsSpelling) {
    const std::pair<const char*, ReviewLamp> words[] = {
        {"VLT STOP", lampVLT},         {"VLT-STOP", lampVLT},
        {"DOJ STOP", lampDOJ},         {"DOJ-STOP", lampDOJ},
        {"TRANSACTION", lampTIP},      {"MILITARY", lampMilAdd},
        {"CONFIDENTIAL", lampConfAdd}, {"MAILING ADDRESS:", lampConfAdd},
        {"SALVAGE", lampOther},        {"SALAVAGE", lampOther},
        {"JUNK", lampOther},           {"TAXI", lampOther},
        {"POLICE", lampOther}};
    std::vector<std::string> names;
    names.reserve(std::size(words) * 6);
    std::vector<Case> cases;
    for (const auto& [word, lamp] : words) {
        const std::string w = std::string(" ") + word;
        auto add = [&, &word = word](const std::string& what, std::string text, Lit lit) {
            names.push_back(what + " " + word);
            cases.push_back({names.back().c_str(), std::move(text), nullptr, std::move(lit)});
        };
        add("dmv status line", dmvText("", "", "06 02/02/24" + w), {{lamp, R}});
        add("ksr status line", ksrText("", "", "STATUS:" + w), {{lamp, R}});
        add("dmv vehicle line", dmvText(w), {});
        add("dmv expiry line", dmvText("", w), {});
        add("ksr vehicle line", ksrText(w), {});
        add("ksr expiry line", ksrText("", w), {});
    }
    // A red word stays red whatever follows.
    cases.push_back(
        {"a word on the first line", "DOJ STOP\r\n" + dmvText(), nullptr, {{lampDOJ, R}}});
    run(cases);
}

TEST(ReviewLamps, EngineNumberByBodyList) {
    constexpr LampColour G = LampColour::Green;
    // otherTail puts " V8" after the engine number, so the whole remainder of the ENG line is
    // compared.
    const std::string noEngine = ksrText("", "", "", "");
    const std::string otherTail = ksrText("", "", "", "ENG: ENG998877 V8");
    // List A holds MC and "T " with its trailing blank; "T", "MY" and "4D" are not in it. A list A
    // body with an empty or blank engine box is red even without an ENG line. When an ENG line
    // exists, it is compared with the trimmed box for list A and MY bodies, but never for a car
    // body.
    const struct {
        const char* what;
        std::string text;
        const char *body, *engine;
        LampColour lamp;
    } cases[] = {
        {"list A, box empty", noEngine, "MC", "", R},
        {"list A, box blanks", noEngine, "MC", "   ", R},
        {"T with its blank", noEngine, "T ", "", R},
        {"T without its blank", noEngine, "T", "", G},
        {"MY is not in list A", noEngine, "MY", "", G},
        {"a car body needs none", noEngine, "4D", "", G},
        {"list A, number there, no ENG line", noEngine, "MC", "ENG998877", G},
        {"list A, ENG line equal", ksrText(), "MC", "ENG998877", G},
        {"list A, ENG line equal, box trimmed", ksrText(), "MC", " ENG998877 ", G},
        {"list A, ENG line different", ksrText(), "MC", "ENG998878", R},
        {"MY, ENG line equal", ksrText(), "MY", "ENG998877", G},
        {"MY, ENG line different", ksrText(), "MY", "X", R},
        {"MY, ENG line, box empty", ksrText(), "MY", "", R},
        {"car body, ENG line different", ksrText(), "4D", "X", G},
        {"text after the number", otherTail, "MC", "ENG998877", R},
        // The DMV record layout writes "ENG#:", which is not compared.
        {"dmv layout ENG# line", dmvText(), "MC", "OTHER", G},
        {"dmv layout, list A, box empty", dmvText(), "MC", "", R},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engineLamp(c.text, c.body, c.engine), c.lamp);
    }
}

TEST(ReviewLamps, WhichLineAndWhichField) {
    // The prefix is 50 bytes, so the plate after "LIC#:" sits in columns 51 to 57. That plate is
    // compared, not the one after "LIC:".
    const std::string both = crlf({"CTRL: 1", "",
                                   "YR: 03 MAKE: " + pad("HONDA", 10) + " BTM: 4D LIC: 7ABC123 " +
                                       "LIC#:9ZZZ999"});  // the plate in columns 51-57
    // A second vehicle block follows the first answer; only the first block's lines are compared.
    const std::string second =
        dmvText() + crlf({"YR: 99 MAKE: FORD BTM: PK LIC: OLD VIN: X", "EXP: 01/01/99"});
    // Texts with no vehicle or expiry line, empty text, and a vehicle line cut short with empty
    // boxes all leave every lamp green.
    run({
        // The plate of "LIC#:" is read from columns 51-57 and decides.
        {"LIC: and LIC#: on one line", both, [](ReviewBoxes& b) { b.lic = "9ZZZ999"; }, {}},
        {"LIC: and LIC#: on one line, LIC: equal", both, nullptr, {{lampLic, Y}}},
        {"a second answer's lines are not compared", second, nullptr, {}},
        {"no vehicle or expiry line", "CTRL: 1\r\nNO RECORD\r\n", nullptr, {}},
        {"empty text", "", nullptr, {}},
        {"short vehicle line", "YR: \r\nEXP:", [](ReviewBoxes& b) { b = {}; }, {}},
    });
}

}  // namespace

}  // namespace review_lamps_test
