/*
 * Checks how a stored answer's text becomes parties and lines, in the DMV record layout (D_Lines
 * 0, and 1 in the toggle test) and in the KSR report layout (D_Lines -1). partiesText then turns a
 * KsrDecoded into the view's text: party lines between two frame lines, plus the vehicle and
 * status lines. ShowKsrParties looks a row up by control and order and must leave the dataset's
 * index, filter and position as it found them. KsrPartiesView swaps one memo for two on each press
 * of its check button. The fixture's SetUp adds two condition rows, and conditionsOf hands them to
 * DecodeDmvRecord as descriptions.
 */
#include "dmv/ksr_decoding.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "data/data_module.h"
#include "data/ksr.h"
#include "dmv/ksr_parties_view.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/dmv_test_records.h"
#include "xb_text.h"

namespace ksr_decoding_test {

namespace {

// The 94-dash line separates vehicles in the decoded lines; the 111-dash frame opens and closes
// the party list that partiesText builds.
const std::string kSeparator(94, '-');
const std::string kFrame(111, '-');

// Only Data and D_Lines are set; the tests pick the layout through D_Lines alone.
TKsr row(const std::string& data, int dLines = 0) {
    TKsr k;
    k.Data = data;
    k.D_Lines = dLines;
    return k;
}

// The party lines of the view without its two frame lines.
std::vector<std::string> shownParties(const KsrPartiesText& text) {
    // EXPECT rather than ASSERT because gtest's ASSERT macros need a function that returns void,
    // and this one returns the lines.
    EXPECT_GE(text.parties.size(), 2u);
    EXPECT_EQ(text.parties.front(), kFrame);
    EXPECT_EQ(text.parties.back(), kFrame);
    return {text.parties.begin() + 1, text.parties.end() - 1};
}

// The five parties that goldenRecord shows; its sixth decoded party has no name and is left out.
// In the third line "NV" is that party's City field, not an address.
const std::vector<std::string> kGoldenParties = {
    "R: JANE Q DOE, 123 MAIN ST, APT 4, BLDG C, FRESNO, 93721",
    "L: FIRST CREDIT UNION, LOAN DEPT, PO BOX 55, SACRAMENTO, 95814",
    "L: WESTERN BANK, RENO, NV, 89501",
    "I: BOB SMITH, 9 OAK AVE, CLOVIS, ",
    "I: ACME AUTO SALES, 77 FIRST ST, MADERA, ",
};

// Descriptions from CONDITIO.DBF: "05" and "06" have rows, "28" has none.
const std::vector<std::string> kGoldenLines = {
    "YEAR: 03 MAKE: HONDA        BODY: SEDAN 4D     LIC#: 7ABC123 VIN#: " + pad(kGoldenVin, 30) +
        " EXP: 06/30/25",
    kSeparator,
    "05 01/01/24 VLT STOP (DMV) CORRESPONDENCE **WARNING THIS MUST BE CLEARED BEFORE LIEN SALE "
    "CAN BE STARTED**",
    "06 02/02/24 DOJ STOP: DOJ STOLEN",
    "28 03/03/24  01 SALVAGE TITLE ISSUED 01 ",
    kSeparator,
    "YEAR: 99 MAKE: FORD         BODY: PICKUP       LIC#: OLDPLT1 VIN#: " + pad("OLDVIN", 30) +
        " EXP: 01/01/99",
    kSeparator,
};

// Here city and state are joined with a bare comma ("FRESNO,CA"), unlike the DMV layout.
const std::vector<std::string> kKsrParties = {
    "R: JANE Q DOE, 123 MAIN ST, FRESNO,CA 93721",
    "L: FIRST CREDIT UNION, LOAN DEPT, PO BOX 55, SUITE 9, SACRAMENTO,CA 95814",
    "R: JOHN DOE, C/O MARY DOE, 55 ELM ST, VISALIA,CA 93277",
    "I: BOB SMITH, 9 OAK AVE, CLOVIS,CA ",
    "I: ACME AUTO SALES, 77 FIRST ST, MADERA,CA ",
};

// The vehicle line and separator come first, then the report's copied lines as they stand.
const std::vector<std::string> kKsrLines = {
    "YEAR: 03 MAKE: HONDA      B BODY: SD LIC: 7ABC LIC#: 7ABC123 VIN#: 1HGCM82633A004352 EXP: "
    "06/30/25",
    kSeparator,
    "REC STOPS ON FILE",
    "05 01/01/24 VLT-STOP",
    "06 02/02/24 DOJ-STOP",
    "REC NOTES",
    "NOTE LINE",
};

// Each test gets a fresh data folder and module, with condition rows "05" and "06" already stored.
class KsrDecodingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dm_ = ws_.openModule();
        // Both descriptions carry stray blanks, and the golden lines show them trimmed on both
        // sides ("VLT STOP (DMV) CORRESPONDENCE", "DOJ STOP: DOJ STOLEN").
        for (auto [code, text] : {std::pair{"05", "VLT STOP (DMV)  "}, {"06", "  DOJ STOP"}}) {
            dm_->tbCondition.Append();
            dm_->tbCondition.FieldByName("CODE").SetAsString(code);
            dm_->tbCondition.FieldByName("CONDITION").SetAsString(text);
            dm_->tbCondition.Post();
        }
    }

    // Stores a new KSR row whose order and control ShowKsrParties later searches by.
    static void insertKsr(int order, const std::string& control, const std::string& data,
                          int dLines) {
        TKsr k = row(data, dLines);
        k.Order = order;
        k.Control = control;
        k.InsertNew();
    }

    // Members are destroyed in reverse order, so dm_ closes its tables before the data folder
    // fixture goes away.
    DataFolderFixture ws_;
    ui::ScriptedUserDialogs user_;
    std::unique_ptr<TMyDataModule> dm_;
};

TEST_F(KsrDecodingTest, DmvRecordLayoutWithDescriptionsFromTheConditionTable) {
    const KsrDecoded decoded = DecodeDmvRecord(row(goldenRecord()), conditionsOf(dm_->tbCondition));
    EXPECT_EQ(decoded.KsrLines, kGoldenLines);
    // The second answer's owner has a type and zip but no name: kept, not shown.
    ASSERT_EQ(decoded.KsrParties.size(), 6u);
    EXPECT_EQ(decoded.KsrParties[5].Type, "R");
    // Party fields keep their full width of 30, blank-padded; only the view trims them.
    EXPECT_EQ(decoded.KsrParties[0].Address3, pad("BLDG C", 30));
    EXPECT_EQ(decoded.KsrParties[2].City, pad("NV", 30));

    const KsrPartiesText text = partiesText(decoded);
    EXPECT_EQ(shownParties(text), kGoldenParties);
    EXPECT_EQ(text.lines, kGoldenLines);
}

TEST_F(KsrDecodingTest, KsrReportLayout) {
    const KsrDecoded decoded = DecodeKsrReport(row(ksrReportRecord(), -1));
    ASSERT_EQ(decoded.KsrParties.size(), 5u);
    // Pieces keep their leading blank; the view trims them.
    EXPECT_EQ(decoded.KsrParties[1].Address2, " SUITE 9");
    // The name keeps its padding to 30 even in the report layout.
    EXPECT_EQ(decoded.KsrParties[3].Name, pad("BOB SMITH", 30));
    // The line before the first "CTRL" is not stored; the copied lines follow the vehicle.
    const KsrPartiesText text = partiesText(decoded);
    EXPECT_EQ(shownParties(text), kKsrParties);
    EXPECT_EQ(text.lines, kKsrLines);
}

struct OwnerCase {
    const char* what;
    std::string text;
    // Each case reads only the last decoded party, because a later line may add a party.
    std::vector<std::string> party;  // type, name, name2, address 1, address 2, city, state, zip
};

// In the first case the piece after the name lands in City, not in an address. A later CITY: line
// moves it to Address2 and sets City and State, while the zip from the owner line stays 93721.
TEST_F(KsrDecodingTest, OwnerAndCityLines) {
    const OwnerCase cases[] = {
        {"two commas: the first further line is the city",
         "RO: AL BEE, 4 ELM ST, MERCED CA  95340",
         {"R", "AL BEE", "", "", "", " 4 ELM ST", "", ""}},
        {"one comma: the city is the whole rest",
         "RO: AL BEE, MERCED",
         {"R", "AL BEE", "", "", "", " MERCED", "", ""}},
        {"no comma", "RO: AL BEE", {"R", "AL BEE", "", "", "", "", "", ""}},
        {"legal owner: state and zip whatever the commas",
         "L/O: BANK, RENO NV  89501",
         {"L", "BANK", "", "", "", " RENO NV  89501", "NV", "89501"}},
        {"a later city line",
         "RO: AL BEE, 4 ELM ST, FRESNO, CA  93721\r\nCITY: MERCED, XY 1",
         {"R", "AL BEE", " 4 ELM ST", "", "", " MERCED", "XY", "93721"}},
        {"a city line before any party is dropped",
         "CITY:MERCED CA\r\nBUYER:" + pad("ZED", 30),
         {"I", pad("ZED", 30), "", "", "", "", "", ""}},
    };
    // Each text is decoded as a KSR report (D_Lines -1), and the case name is printed with any
    // failure.
    for (const OwnerCase& c : cases) {
        const KsrDecoded d = DecodeKsrReport(row(c.text, -1));
        ASSERT_FALSE(d.KsrParties.empty()) << c.what;
        const MyRli& r = d.KsrParties.back();
        EXPECT_EQ((std::vector<std::string>{r.Type, r.Name, r.Name2, r.Address1, r.Address2, r.City,
                                            r.State, r.Zip}),
                  c.party)
            << c.what;
    }

    // A city line without a comma gives every party its state, the seventh and later too.
    std::string buyers;
    // Eight BUYER/CITY pairs, so the check reaches past a sixth party to the seventh and eighth.
    for (int i = 1; i <= 8; ++i)
        buyers += "BUYER:" + pad("B" + std::to_string(i), 30) + "\r\nCITY:LODI CA\r\n";
    const KsrDecoded d = DecodeKsrReport(row(buyers, -1));
    ASSERT_EQ(d.KsrParties.size(), 8u);
    for (const MyRli& r : d.KsrParties) {
        EXPECT_EQ(r.City, "LODI");
        EXPECT_EQ(r.State, "CA");
    }
}

// The header line gives one party with no name, and twenty J1/E1 pairs add twenty owners and
// twenty status lines.
TEST_F(KsrDecodingTest, EveryPartyAndLineKeptFifteenShown) {
    std::vector<std::string> lines = {recordLine("M00001", "IR", {})};
    for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back(recordLine("M00001", "J1", {{29, "OWNER " + n}, {89, "CITY " + n}}));
        lines.push_back(
            recordLine("M00001", "E1", {{17, "93"}, {19, "240101"}, {27, "STATUS " + n}}));
    }
    std::string data;
    for (const std::string& l : lines) data += l + "\r\n";
    const KsrDecoded decoded = DecodeDmvRecord(row(data), conditionsOf(dm_->tbCondition));
    // 1 header party plus 20 owners makes 21; decoding keeps all of them.
    ASSERT_EQ(decoded.KsrParties.size(), 21u);
    EXPECT_EQ(xbTrimRight(decoded.KsrParties[20].Name), "OWNER 20");
    ASSERT_EQ(decoded.KsrLines.size(), 20u);

    const KsrPartiesText text = partiesText(decoded);
    // Slot 1 (the header's) has no name; slots 2 to 15 are the first 14 owners.
    const std::vector<std::string> parties = shownParties(text);
    // The view has 15 party slots; the header takes slot 1 and shows no line, so 14 named owners
    // appear.
    ASSERT_EQ(parties.size(), 14u);
    EXPECT_EQ(parties.back(), "I: OWNER 14, CITY 14, ");
    ASSERT_EQ(text.lines.size(), 15u);
    // Only the first 15 lines are shown, and the E1 date "240101" shows as 01/01/24.
    EXPECT_EQ(text.lines.back(), "93 01/01/24   STATUS 15  ");
}

// Three rows: two share control A12345 with different layouts, and the third is the order on
// screen.
TEST_F(KsrDecodingTest, RowFoundByControlAndOrderWhateverTheFilter) {
    insertKsr(1001, "A12345", ksrReportRecord(), -1);
    insertKsr(1002, "A12345", goldenRecord(), 0);
    insertKsr(1003, "Z99999", ksrReportRecord(), -1);
    TXbDataSet& ksrs = dm_->tbKSRs;
    // The order on screen limits the dataset by a range and a filter.
    TKsr shown;
    shown.Order = 1003;
    shown.SetIndex("ORDER");
    // The range and filter leave only order 1003 visible, yet the lookups below must still find
    // 1001 and 1002.
    shown.RangeOnOrder();
    ksrs.SetFilter("ORDER = 1003");
    ksrs.SetFiltered(true);

    TKsr current;
    KsrDecoded decoded;
    // D_LINES 0 is the DMV record layout; the row of the other order is the KSR layout.
    KsrPartiesText text = ShowKsrParties(*dm_, current, "A12345", 1002, decoded);
    EXPECT_EQ(shownParties(text), kGoldenParties);
    EXPECT_EQ(text.lines, kGoldenLines);
    EXPECT_EQ(current.Order, 1002);
    // RecNo 2 is the second row inserted, the one for order 1002.
    EXPECT_EQ(current.RecNo, 2);

    // A trailing blank on the control still matches the row stored without one.
    text = ShowKsrParties(*dm_, current, "A12345 ", 1001, decoded);
    EXPECT_EQ(shownParties(text), kKsrParties);
    EXPECT_EQ(current.Order, 1001);

    text = ShowKsrParties(*dm_, current, "A12345", 1003, decoded);
    // No row has control A12345 with order 1003: only the two frame lines come back, decoded is
    // emptied, and current keeps the last row found (1001).
    EXPECT_EQ(text.parties, (std::vector<std::string>{kFrame, kFrame}));
    EXPECT_TRUE(decoded.KsrParties.empty());
    EXPECT_TRUE(text.lines.empty());
    EXPECT_EQ(current.Order, 1001);

    // The dataset ends on the index, filter and record (the 1003 row, number 3) it had before the
    // lookups.
    EXPECT_EQ(ksrs.IndexName(), "ORDER");
    EXPECT_TRUE(ksrs.Filtered());
    EXPECT_EQ(ksrs.RecNo(), 3);
}

TEST_F(KsrDecodingTest, TogglePressedTwice) {
    // D_Lines 1 still decodes as the DMV record layout, as the golden text checked below shows.
    insertKsr(1002, "A12345", goldenRecord(), 1);
    TKsr current;
    KsrPartiesView view(
        *dm_, current, [] { return std::string("A12345"); }, [] { return 1002; });
    view.resize(800, 700);
    view.memo1()->setGeometry(10, 29, 600, 561);
    view.show();
    EXPECT_EQ(view.checkButton()->toolTip(), "Check KSR IPs");
    EXPECT_TRUE(view.memo2()->isHidden());
    EXPECT_TRUE(view.memo3()->isHidden());

    QTest::mouseClick(view.checkButton(), Qt::LeftButton);
    EXPECT_TRUE(view.memo1()->isHidden());
    EXPECT_FALSE(view.memo2()->isHidden());
    EXPECT_FALSE(view.memo3()->isHidden());
    // 561 / 2 = 280.5 gives the even 280.
    EXPECT_EQ(view.memo3()->geometry(), QRect(10, 29, 600, 280));
    // memo3 takes the top half of memo1's place and memo2 starts below it: 29 + 280 = 309.
    EXPECT_EQ(view.memo2()->geometry(), QRect(10, 309, 600, 280));
    // Seven lines: the frame, the five shown parties and the frame.
    EXPECT_EQ(view.memo2()->toPlainText().split('\n').size(), 7);
    EXPECT_EQ(view.memo2()->toPlainText().split('\n')[1].toStdString(), kGoldenParties[0]);
    EXPECT_EQ(view.memo3()->toPlainText().split('\n')[3].toStdString(), kGoldenLines[3]);
    EXPECT_TRUE(view.memo2()->isReadOnly());
    EXPECT_EQ(view.memo3()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(view.lastDecoded().KsrParties.size(), 6u);

    QTest::mouseClick(view.checkButton(), Qt::LeftButton);
    EXPECT_FALSE(view.memo1()->isHidden());
    EXPECT_TRUE(view.memo2()->isHidden());
    EXPECT_TRUE(view.memo3()->isHidden());
    // The second press restores memo1 at its original size.
    EXPECT_EQ(view.memo1()->geometry(), QRect(10, 29, 600, 561));
}

}  // namespace

}  // namespace ksr_decoding_test
