/*
 * Tests the letter printers: cover sheet, out-of-state DMV letter, ad request, soldier letter and
 * due diligence letter, plus the word wrapping used to lay out letters. texts runs a printer
 * inside a job on the kit's recording backend and returns the quoted strings it drew, with a
 * marker for each page break. asRead prints the same letter to a PDF and reads it back with
 * pdftotext, so whole sentences can be checked as a reader sees them. Optional prepare callbacks
 * change the context before printing, to show which state the letters use and which they ignore.
 */
#include "documents/letters.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <functional>

#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/due_diligence_letter.h"
#include "documents/form_pen.h"
#include "platform/print/pdf_backend.h"
#include "platform/print/print_font.h"
#include "support/document_kit.h"
#include "support/placed_texts.h"

namespace letters_test {

namespace {

using Printer = std::function<void(DocumentContext&)>;

// The order is loaded before the context is built, and prepare runs before the job starts, so it
// can move datasets or fields the letter will read.
std::vector<std::string> texts(DocumentKit& kit, int orderNo, const Printer& fn,
                               const Printer& prepare = {}) {
    kit.loadOrder(orderNo);
    DocumentContext c = kit.context();
    if (prepare) prepare(c);
    c.frame.StartPrintJob("Letter", "Portrait", "Duplex");
    // Clearing after StartPrintJob drops the job's opening records, leaving only what fn drew.
    kit.recorder().clear();
    fn(c);
    c.frame.EndPrintJob();
    std::vector<std::string> out;
    for (const std::string& l : kit.recorder().lines()) {
        if (l.rfind("page", 0) == 0) out.push_back("--page--");
        // text x y rN "face" size [bold] "text"
        if (l.rfind("text ", 0) == 0) {
            // Three nested finds reach the third quote, which opens the text after the quoted face
            // name; the substring then drops that quote and the closing one.
            const size_t open = l.find('"', l.find('"', l.find('"') + 1) + 1);
            out.push_back(l.substr(open + 1, l.size() - open - 2));
        }
    }
    return out;
}

bool has(const std::vector<std::string>& t, const std::string& text) {
    // Only a whole drawn string matches; a sentence spread over several lines is checked with
    // asRead instead.
    return std::find(t.begin(), t.end(), text) != t.end();
}

// The page as a person reads it: the letter printed to a PDF and read back as text.
std::string asRead(DocumentKit& kit, int orderNo, const Printer& fn) {
    // A static counter gives each call in the run its own PDF file.
    static int n = 0;
    const std::string pdf = kit.ws.tempFolder() + "letter" + std::to_string(++n) + ".pdf";
    kit.loadOrder(orderNo);
    // A separate printer with a PDF backend, built from the kit's own state, so the letter sees
    // the same order and tables as under texts.
    TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
    TPrintFrame frame(printer, kit.state, *kit.data, kit.formImages, kit.loadedFormNumbers,
                      kit.ws.tempFolder());
    DocumentContext c{frame,       kit.state,     *kit.data,         kit.order,
                      kit.company, kit.customer,  kit.rli,           kit.ksr,
                      kit.mailLog, kit.newspaper, kit.company.Pause, kit.batch};
    frame.StartPrintJob("Letter", "Portrait", "Duplex");
    fn(c);
    frame.EndPrintJob();
    QProcess p;
    // pdftotext with -layout keeps the page's line order; "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    // simplified turns every run of blanks and line breaks into one space, so an anchor can span
    // wrapped lines.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified().toStdString();
}

TEST(CoverSheet, PrintsTheClassInstructionsOrNothingForABoat) {
    DocumentKit kit;
    // A boat order gets no cover sheet at all.
    EXPECT_TRUE(texts(kit, DocumentKit::kShortBoat, CoverSheet).empty());
    struct Case {
        int order;
        const char* heading;  // "" for none
        int steps;
    } cases[] = {{1001, "Vehicles Valued Less than $4000", 7},
                 {1006, "Vehicles Valued More than $4000", 6},
                 {1008, "Vehicles Valued Less than $500", 3},
                 {1004, "", 0}};
    for (const Case& t : cases) {
        const auto p = texts(kit, t.order, CoverSheet, [](DocumentContext& c) {
            c.state.PartyLines[1] = {"OWNER ONE", "1 MAIN ST", "FRESNO CA", "", "R", ""};
            c.state.PartyLines[9] = {"NINTH PARTY", "", "", "", "I", ""};
        });
        EXPECT_TRUE(has(p, "OWNER ONE") && has(p, "NINTH PARTY")) << t.order;
        EXPECT_TRUE(has(p,
                        "If the VIN Numbers do not match THESE PAPERS ARE NOT VALID.  Call our "
                        "office Immediately."))
            << t.order;
        // With no heading the expected value is false; with a heading, the heading must be
        // present.
        EXPECT_EQ(*t.heading != 0 && has(p, t.heading), *t.heading != 0) << t.order;
        int steps = 0;
        // A step label is three characters with ')' second, such as "1) ".
        for (const std::string& s : p) steps += s.size() == 3 && s[1] == ')';
        EXPECT_EQ(steps, t.steps) << t.order;
        EXPECT_EQ(has(p, "Vehicle Dismantler Only!"), t.order == 1008);
        EXPECT_EQ(std::count(p.begin(), p.end(), "--page--"), 0);
    }
    const std::string read = asRead(kit, 1006, CoverSheet);
    EXPECT_NE(read.find("Have the buyer sign and receive a copy the Buyer/Seller Warrenty."),
              std::string::npos)
        << read;
}

TEST(OutOfStateDmvLetter, GoesOnlyToAnotherStatesOfficeWhateverTheLayoutFlag) {
    DocumentKit kit;
    // The short vehicle order gets no letter, and neither does the out-of-state order once its
    // state is set to "TX".
    EXPECT_TRUE(texts(kit, DocumentKit::kShortVehicle, [](DocumentContext& c) {
                    OSDMVLetter(c, true);
                }).empty());
    EXPECT_TRUE(texts(
                    kit, DocumentKit::kOutOfState, [](DocumentContext& c) { OSDMVLetter(c, true); },
                    [](DocumentContext& c) { c.order.State = "TX"; })
                    .empty());
    for (bool flag : {true, false}) {
        kit.recorder().clear();
        const auto p = texts(kit, DocumentKit::kOutOfState,
                             [flag](DocumentContext& c) { OSDMVLetter(c, flag); });
        EXPECT_TRUE(has(p, "ATTENTION Foreign State Vehicle Titling Authority:")) << flag;
        // Under either flag value a bold 9-point Arial text starts at 0.5, 3.3 in, so the flag
        // does not move this line.
        EXPECT_NE(std::find_if(kit.recorder().lines().begin(), kit.recorder().lines().end(),
                               [](const std::string& l) {
                                   return l.rfind("text 0.500 3.300 r0 \"Arial\" 9 bold", 0) == 0;
                               }),
                  kit.recorder().lines().end());
    }
    const std::string read =
        asRead(kit, DocumentKit::kOutOfState, [](DocumentContext& c) { OSDMVLetter(c, false); });
    EXPECT_NE(read.find("notification of a pending lien sale on the vehicle discriped below:"),
              std::string::npos)
        << read;
}

TEST(AdRequest, NamesBothUnitsOfATowedBoatAndTheLastAdDate) {
    DocumentKit kit;
    struct Case {
        int order;
        int units;
        int daysBefore;
    } cases[] = {{DocumentKit::kTowedBoat, 2, 10},
                 {DocumentKit::kShortBoat, 1, 10},
                 {DocumentKit::kShortVehicle, 1, 5}};
    for (const Case& t : cases) {
        const TDateTime sale = dates::EncodeDate(2026, 6, 20);
        const auto p =
            texts(kit, t.order, AdRequest, [&](DocumentContext& c) { c.order.Sale = sale; });
        int units = 0;
        for (const std::string& s : p) units += s.rfind("on a ", 0) == 0;
        EXPECT_EQ(units, t.units) << t.order;
        EXPECT_EQ(has(p, "AND"), t.units == 2) << t.order;
        // InVal formats the date as the letter writes it; sale minus days gives the latest day the
        // ad may run.
        const std::string last = InVal(sale - t.daysBefore);
        bool found = false;
        for (const std::string& s : p)
            found |= s.find("no later than " + last + ".") != std::string::npos;
        EXPECT_TRUE(found) << t.order;
        // After each letter the newspapers table is left on its News1 index.
        EXPECT_EQ(kit.data->tbNewspapers.IndexName(), "News1");
    }
    const std::string read = asRead(kit, DocumentKit::kShortVehicle, AdRequest);
    EXPECT_NE(read.find("Please run the ad for ONE DAY ONLY."), std::string::npos) << read;
}

// The letter describes the order on screen and writes to the party row chosen in the Orders
// tab's grid, wherever the browse table and the party runs' dataset were left; a class "M" gets
// a second page for the base commander.
TEST(SoldierLetter, OrderOnScreenAndTheGridsPartyRow) {
    DocumentKit kit;
    const int party =
        kit.addParty(1001, "R", "PVT JONES", "", "1 Barracks Rd", "Fort Ord", "CA", "93941");
    struct Case {
        const char* hold;
        bool partySelected;
        int pages;
    } cases[] = {{"SL", true, 1}, {"MV", true, 2}, {"MV", false, 2}};
    for (const Case& t : cases) {
        // HOLD is set on the browse table's row for 1001 and posted before texts loads the order,
        // so the loaded order carries it.
        ASSERT_TRUE(kit.data->tbOrders.Locate("ORDER", Variant(1001), 0));
        kit.data->tbOrders.Edit();
        kit.data->tbOrders.FieldByName("HOLD").SetAsString(t.hold);
        kit.data->tbOrders.Post();
        const auto p = texts(kit, 1001, PrintSoliderLetter, [&](DocumentContext& c) {
            // The browse table on another order, the party runs' dataset on a trailer's party.
            c.data.tbOrders.Locate("ORDER", Variant(DocumentKit::kSecondUnit), 0);
            c.data.tbRLI.Locate("NAME", Variant("TRAILER OWNER"), 0);
            TXbDataSet& grid = c.data.tbSingleRLIs;
            if (t.partySelected)
                grid.SetRecNo(party);
            else
                grid.Locate("NAME", Variant("TRAILER OWNER"), 0);
        });
        // An "MV" hold gives two pages whether or not a party is chosen; the commander's page only
        // greets by name when the party is chosen.
        EXPECT_EQ(std::count(p.begin(), p.end(), "--page--") + 1, t.pages) << t.hold;
        EXPECT_EQ(has(p, "Dear PVT JONES"), t.partySelected) << t.hold;
        EXPECT_FALSE(has(p, "Dear TRAILER OWNER")) << t.hold;
        EXPECT_EQ(has(p, "Dear Base Commander"), t.partySelected && t.pages == 2) << t.hold;
        const std::string vin = kit.order.Vin;
        bool describesOrder = false;
        for (const std::string& s : p) describesOrder |= s.find("VIN: " + vin) != std::string::npos;
        EXPECT_TRUE(describesOrder) << t.hold;
    }
    // asRead has no prepare step, so the grid row is chosen before it runs.
    kit.data->tbSingleRLIs.SetRecNo(party);
    const std::string read = asRead(kit, 1001, PrintSoliderLetter);
    EXPECT_NE(read.find("Dear PVT JONES"), std::string::npos) << read;
    EXPECT_NE(read.find("Dear Base Commander"), std::string::npos) << read;
}

}  // namespace

namespace {

// The paper an ad goes to is the order's customer's, found by its code, wherever the customers
// dataset stands and whatever customer number the order keeps.
TEST(AdRequest, GoesToThePaperOfTheOrdersOwnCustomer) {
    DocumentKit kit;
    kit.addRow("tbNewspapers", {{"NEWSPAPER", "BAY TIMES"}, {"PHONE", "510-555-0101"}});
    kit.addRow("tbNewspapers", {{"NEWSPAPER", "MARIN NEWS"}, {"PHONE", "415-555-0202"}});
    TXbDataSet& customers = kit.data->tbCustomers;
    // Each customer's newspaper phone matches one paper's phone; the phone is the only link
    // between the two rows.
    for (auto [code, phone] : {std::pair{"B1", "510-555-0101"}, {"C2", "415-555-0202"}}) {
        ASSERT_TRUE(customers.Locate("CUSCODE", Variant(std::string(code)), 0));
        customers.Edit();
        customers.FieldByName("NEWSPHONE").SetAsString(phone);
        customers.Post();
    }
    const auto p = texts(kit, DocumentKit::kShortVehicle, AdRequest, [&](DocumentContext& c) {
        // Zeroing the customer number and moving the customers dataset to C2 shows that the letter
        // looks the customer up by the order's code alone.
        c.order.CustNo = 0;
        customers.Locate("CUSCODE", Variant(std::string("C2")), 0);
    });
    EXPECT_TRUE(has(p, "BAY TIMES"));
    EXPECT_FALSE(has(p, "MARIN NEWS"));

    // A customer code that names no customer asks for no paper at all.
    const auto none = texts(kit, DocumentKit::kShortVehicle, AdRequest,
                            [&](DocumentContext& c) { c.order.Customer = "GONE"; });
    EXPECT_FALSE(has(none, "BAY TIMES"));
    EXPECT_FALSE(has(none, "MARIN NEWS"));
}

}  // namespace

namespace {

// The letter as the customer reads it: to the customer, about the order's vehicle or vessel,
// asking for the document chosen, dated the day given; its lines fit the sheet even with the
// widest values.
TEST(DueDiligenceLetter, AsksTheCustomerForTheMissingDocumentOfTheOrdersUnit) {
    DocumentKit kit;
    const TDateTime date = dates::EncodeDate(2026, 3, 10);
    // Each letter captures its document name and the fixed date by value, so each call prints the
    // same date.
    const auto letter = [&](const std::string& document) {
        return [=](DocumentContext& c) { DueDiligenceLetter(c, document, date); };
    };
    const std::string vehicle =
        asRead(kit, DocumentKit::kShortVehicle, letter("Copy of Registration"));
    for (const char* anchor :
         {"Harbor Lien Services", "03/10/2026", "BAY TOW 400 Pier Road Alameda, CA 94501",
          "Re: Order No. 1001 Your Ref: REF1001", "Vehicle: ", "Dear BAY TOW:",
          "To go on with the lien sale of the vehicle described above we need the following "
          "document from you: Copy of Registration",
          "The lien sale of this vehicle cannot go on until we have received it.",
          "please call us at 510-555-0100.", "Dana Reyes Harbor Lien Services"})
        EXPECT_NE(vehicle.find(anchor), std::string::npos) << anchor << "\n" << vehicle;

    const std::string vessel = asRead(kit, DocumentKit::kShortBoat, letter("Hull Photo"));
    for (const char* anchor :
         {"COAST MARINA STORAGE", "Vessel: ", "lien sale of the vessel", "Hull Photo"})
        EXPECT_NE(vessel.find(anchor), std::string::npos) << anchor << "\n" << vessel;

    // The widest values wrap or are cut within the sheet; nothing overprints.
    kit.loadOrder(DocumentKit::kShortVehicle);
    // The order is loaded, widened, then loaded again so the widest values reach kit.order.
    widen(kit.data->tbSingleOrder, {"ORDER", "HOLD", "CUSTOMER"});
    kit.loadOrder(DocumentKit::kShortVehicle);
    DocumentContext c = kit.context();
    kit.recorder().clear();
    c.frame.StartPrintJob("Letter", "Portrait", "Duplex");
    // A 60-character document name tests the wrapping and cutting of the widest text.
    DueDiligenceLetter(c, widest(60), date);
    c.frame.EndPrintJob();
    // placementFaults lists any text that overprints or runs off the sheet; an empty list means
    // every line fits.
    EXPECT_EQ(placementFaults(kit.recorder()), std::vector<std::string>{});
}

// A letter of its own job for an order that still exists and a document named; else the word
// and nothing printed.
TEST(DueDiligenceLetter, PrintsAsAJobOfItsOwnOrSaysWhyNot) {
    DocumentKit kit;
    const TDateTime date = dates::EncodeDate(2026, 3, 10);
    struct Case {
        int order;
        const char* document;
        std::string word, job;
    } cases[] = {
        {1004, "Copy of Registration", "",
         "begin \"Due Diligence Letter - 1004\" portrait duplex copies 1"},
        {1004, "  ", kNoMissingDocument, ""},
        {4711, "Copy of Registration", "Order 4711 is no longer in the orders table.", ""},
    };
    for (const Case& k : cases) {
        kit.recorder().clear();
        DocumentContext c = kit.context();
        EXPECT_EQ(PrintDueDiligenceLetter(c, k.order, k.document, date), k.word) << k.order;
        const auto& ops = kit.recorder().ops();
        EXPECT_EQ(ops.empty() ? "" : ops.front().toString(), k.job) << k.order;
        // Whether the call prints or refuses, the printer must not be left inside a job.
        EXPECT_FALSE(kit.printer->Printing());
    }
}

// A sentence broken into lines keeps every word, in order, and each line fits its room; a word
// wider than the room is broken inside.
TEST(WrapToWidth, KeepsEveryWordAndEachLineFits) {
    DocumentKit kit;  // measuring needs the application's fonts
    const PrintFont f{"Arial", 9, true};
    // A single word too wide for 2 in, so it must be broken inside the word.
    const std::string longWord(60, 'W');
    const struct {
        std::string text;
        double room;
        size_t lines;  // 0: more than one
    } cases[] = {
        {"fits on one line", 7.5, 1},
        {"", 7.5, 1},
        {"On 06/20/2026 at 98765 NORTHWESTERN MEMORIAL HIGHWAY #100 SOUTH SAN FRANCISCO "
         "HEIGHTS, CA a Lien Sale will be held",
         6.5, 0},
        {"a  gap   of blanks " + longWord + " after", 2.0, 0},
    };
    for (const auto& t : cases) {
        const std::vector<std::string> lines = wrapToWidth(t.text, f, t.room);
        if (t.lines)
            EXPECT_EQ(lines.size(), t.lines) << t.text;
        else
            EXPECT_GT(lines.size(), 1u) << t.text;
        std::string joined, expected;
        for (const std::string& l : lines) {
            EXPECT_LE(textWidthInches(f, QString::fromStdString(l)), t.room) << l;
            joined += l;
        }
        // Only non-blank characters are compared, because blanks between words may be dropped or
        // merged at breaks; breaking inside a word adds no characters.
        for (char ch : t.text)
            if (ch != ' ') expected += ch;
        joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
        EXPECT_EQ(joined, expected);
    }
}

}  // namespace

}  // namespace letters_test
