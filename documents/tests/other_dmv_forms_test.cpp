/*
 * Checks the DMV form printers one at a time. Each test builds a FormsKit and runs a printer
 * through its print helper inside a print job. It then reads back either the compact form sequence
 * the kit derives from the recorder's operations or the recorder's text lines. The printed helper
 * searches those lines for text at an exact coordinate and returns the rotation-and-font part
 * between them, so assertions can check placement, font and presence. Cases are tables of order
 * number, optional setup lambda and expected result, run in a loop with each case's label streamed
 * into failure messages.
 */
#include "documents/other_dmv_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/document_kit.h"
#include "support/form_markers.h"

namespace other_dmv_forms_test {

namespace {

// The kit with the images and vector forms these printers use beyond its own.
struct FormsKit : DocumentKit {
    // reloadForms runs after the five images are added, so the kit's form list includes them.
    // Vector forms 15 and 42 then each get one tbForms row and one tbFData text row carrying
    // vectorFormMarker(id).
    FormsKit() {
        for (const char* n : {"256a", "343-1", "343-2", "wssb", "wssv"}) addFormImage(n, n);
        reloadForms();
        for (int id : {15, 42}) {
            addRow("tbForms", {{"FORMID", std::to_string(id)}, {"PAGE", "P"}});
            addRow("tbFData", {{"FORMID", std::to_string(id)},
                               {"TYPE", "T"},
                               {"X1", "0.5"},
                               {"Y1", "0.5"},
                               {"SIZE", "10"},
                               {"TEXT", vectorFormMarker(id)}});
        }
    }

    // Runs one printer on `orderNo` inside a job and gives what the recorder saw.
    std::vector<std::string> print(int orderNo, const std::function<void(DocumentContext&)>& fn,
                                   const std::function<void(DocumentContext&)>& prepare = {}) {
        // The order is loaded before prepare runs, so the setup lambda edits the freshly loaded
        // order instead of being overwritten by the load.
        loadOrder(orderNo);
        DocumentContext c = context();
        if (prepare) prepare(c);
        c.frame.StartPrintJob("Form", "Portrait", "Duplex");
        // Clearing after StartPrintJob keeps whatever the job start records out of both the
        // sequence and the returned lines.
        recorder().clear();
        fn(c);
        // The sequence is taken before EndPrintJob, so operations recorded at job end are left out
        // of it. The returned lines are read afterwards and do include them.
        sequence = formSequence(recorder().ops());
        c.frame.EndPrintJob();
        return recorder().lines();
    }
    std::string sequence;
};

// Rounds to three decimals to match the recorder's text lines, which also absorbs floating error.
// For example, 0.38 + 0.22 * 14 = 3.46 becomes "3.460".
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// The recorded line of `text` printed at (x, y): its rotation and font, or "" when absent.
std::string printed(const std::vector<std::string>& lines, double x, double y,
                    const std::string& text) {
    // A line matches when it starts with "text X Y ", ends with the quoted text and has something
    // in between. For the line text 0.380 4.180 r0 "MS Sans Serif" 11 bold "A", the result is r0
    // "MS Sans Serif" 11 bold.
    const std::string head = "text " + fmt(x) + " " + fmt(y) + " ";
    const std::string tail = " \"" + text + "\"";
    for (const std::string& l : lines)
        if (l.rfind(head, 0) == 0 && l.size() > head.size() + tail.size() &&
            l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
            return l.substr(head.size(), l.size() - head.size() - tail.size());
    // The first match wins. An empty result means no such line, so tests compare against "" to
    // check presence.
    return {};
}

// Compares only the form sequence. The Warrenty count shows as that many repeated groups, and a
// count of 0 prints nothing. The same printer picks a different form by order, as with wslb, wssb
// and wssv.
TEST(OtherDmvForms, EachPrinterDrawsItsFormsAndPages) {
    FormsKit kit;
    struct Case {
        const char* what;
        int order;
        std::function<void(DocumentContext&)> fn;
        std::string sequence;
    } cases[] = {
        {"warranty, long class", 1006, [](DocumentContext& c) { Warrenty(c, 3); },
         "wslb:ccw np np wslb:ccw np np wslb:ccw np"},
        {"warranty, long boat too", 1007, [](DocumentContext& c) { Warrenty(c, 1); },
         "wslb:ccw np"},
        {"warranty, boat", 1003, [](DocumentContext& c) { Warrenty(c, 1); }, "wssb:ccw np"},
        {"warranty, vehicle", 1001, [](DocumentContext& c) { Warrenty(c, 1); }, "wssv:ccw np"},
        {"warranty, no copies", 1001, [](DocumentContext& c) { Warrenty(c, 0); }, ""},
        {"notice of transfer", 1001, NoticeOfTransfer, "138a np 138b"},
        {"bill of sale", 1001, BillOfSale, "135"},
        {"statement of facts", 1001, StatementOfFacts, "256a np 256b"},
        {"registration, in state", 1001, AppForRegistration, "343-1 np 343-2 np 156-1 np"},
        {"registration, out of state", 1002, AppForRegistration, "343-1 np 343-2 np 31-1 np 31-2"},
        {"application to continue", 1006, PrintAppToConintue, "v42 np"},
        {"old statement of facts", 1001, OldStatementOfFacts, "v15"},
        {"trouble ticket", 1001, TroubleTicket, "tt:ccw"},
        {"billing sheet", 1004, [](DocumentContext& c) { BillingInvoice(c, 1); }, "nbi"},
        {"notice sheet, short class", 1001, [](DocumentContext& c) { PrintNBI(c, 1, 0); }, "nbi"},
        {"notice sheet, long class", 1004, [](DocumentContext& c) { PrintNBI(c, 1, 0); }, "nbi np"},
    };
    // One kit serves every case, and print reloads the order each time.
    for (const Case& t : cases) {
        kit.print(t.order, t.fn);
        EXPECT_EQ(kit.sequence, t.sequence) << t.what;
    }
}

// City boxes start at x 0.38 and lie 0.22 apart, so box 15 sits at 3.46. In "SOUTH SAN FRANCISCO",
// counting spaces, the 15th character is the C expected there. "Alameda, CA" is expected to leave
// that box empty.
TEST(OtherDmvForms, NoticeOfTransferBoxesTheCityStateAndSaleDate) {
    FormsKit kit;
    struct Case {
        const char* city;
        bool suppress;
        const char* box1;   // first city box
        const char* box15;  // last city box
        const char* state;  // first state box
        const char* month;  // first date box, "" when none
    } cases[] = {
        {"Alameda, CA", false, "A", "", "C", "0"},
        {"SOUTH SAN FRANCISCO", false, "S", "C", "C", "0"},
        {"Alameda, CA", true, "A", "", "C", ""},
    };
    for (const Case& t : cases) {
        const auto lines = kit.print(kit.kShortVehicle, NoticeOfTransfer, [&](DocumentContext& c) {
            c.order.CustCity = t.city;
            // With the sale date 2026-03-14, the first month box at x 5.95 is expected to hold
            // "0". Unless Supress is set, the box at x 7.49 is expected to hold "6".
            c.order.Sale = dates::EncodeDate(2026, 3, 14);
            c.company.Supress = t.suppress;
        });
        // The first city box must use this exact rotation and font, not merely be present.
        EXPECT_EQ(printed(lines, 0.38, 4.18, t.box1), "r0 \"MS Sans Serif\" 11 bold") << t.city;
        EXPECT_EQ(printed(lines, 0.38 + 0.22 * 14, 4.18, t.box15) != "", *t.box15 != 0) << t.city;
        EXPECT_NE(printed(lines, 3.89, 4.18, t.state), "") << t.city;
        EXPECT_EQ(printed(lines, 5.95, 2.99, t.month) != "", std::string(t.month) != "");
        if (!t.suppress) {
            EXPECT_NE(printed(lines, 7.49, 2.99, "6"), "");
        }
    }
}

TEST(OtherDmvForms, ApplicationToContinueMarksTheClassAndSignsForTowerOrCustomer) {
    FormsKit kit;
    struct Case {
        int order;
        double markY;  // 0: no mark
        bool status;
    } cases[] = {{1007, 3.6, true},
                 {1006, 3.0, false},
                 {1001, 3.2, false},
                 {1008, 3.4, false},
                 {1004, 0, false}};
    // Each kit order is expected to put its X on a different row at x 1.83: 1006 at 3.0, 1001 at
    // 3.2, 1008 at 3.4 and 1007 at 3.6, while 1004 gets none. Only order 1007 prints TStatus.
    for (const Case& t : cases) {
        const auto lines = kit.print(t.order, PrintAppToConintue,
                                     [](DocumentContext& c) { c.order.TStatus = "SALVAGE"; });
        // All four rows are checked, so a case fails both on a missing mark and on an extra one.
        for (double y : {3.0, 3.2, 3.4, 3.6})
            EXPECT_EQ(printed(lines, 1.83, y, "X") != "", y == t.markY) << t.order << " " << y;
        EXPECT_EQ(printed(lines, 5.85, 2.55, "SALVAGE") != "", t.status) << t.order;
    }
    // isTower chooses the signer: the company name when set, the customer name otherwise, each
    // followed by " By". RegNo at (5.0, 6.9) is expected only for the customer.
    for (bool tower : {true, false}) {
        std::string signer;
        const auto lines = kit.print(1001, PrintAppToConintue, [&](DocumentContext& c) {
            c.isTower = tower;
            signer = (tower ? c.company.CName : c.order.CustName) + " By";
        });
        EXPECT_NE(printed(lines, 3.0, 8.15, signer), "") << tower;
        EXPECT_EQ(printed(lines, 5.0, 6.9, kit.company.RegNo) != "", !tower) << tower;
    }
}

TEST(OtherDmvForms, OldStatementOfFactsMarksTheReasonCodeOnBothCopies) {
    FormsKit kit;
    // Reason codes 1 to 6 map to the listed rows. Code 7 maps to none, which the y of 0 stands
    // for.
    const std::pair<const char*, double> cases[] = {
        {"1", 3.48}, {"2", 3.6}, {"3", 3.72}, {"4", 3.86}, {"5", 3.98}, {"6", 4.1}, {"7", 0}};
    for (const auto& [code, y] : cases) {
        // [code = code] copies the structured binding, because a C++17 lambda cannot capture a
        // structured binding directly.
        const auto lines = kit.print(1001, OldStatementOfFacts, [code = code](DocumentContext& c) {
            c.order.Instr = std::string(code) + " LEFT ON STREET";
        });
        // The two copies sit 6.0 apart on x (1.52 and 7.52). Each must carry exactly one X in the
        // mark rows, printed unrotated in 8-point bold.
        for (double x : {1.52, 7.52}) {
            int marks = 0;
            for (double at : {3.48, 3.6, 3.72, 3.86, 3.98, 4.1})
                marks += printed(lines, x, at, "X") != "";
            EXPECT_EQ(marks, y == 0 ? 0 : 1) << code;
            if (y != 0) {
                const std::string how = printed(lines, x, y, "X");
                EXPECT_EQ(how.substr(0, 3), "r0 ") << how;
                EXPECT_NE(how.find("\" 8 bold"), std::string::npos) << how;
            }
        }
        // The leading code and blank are expected to be dropped from Instr, leaving "LEFT ON
        // STREET" on both copies.
        EXPECT_NE(printed(lines, 0.75, 4.45, "LEFT ON STREET"), "") << code;
        EXPECT_NE(printed(lines, 6.75, 4.45, "LEFT ON STREET"), "") << code;
    }
}

TEST(OtherDmvForms, TroubleTicketPrintsEveryNotesLineOnBothCopies) {
    FormsKit kit;
    auto lines = kit.print(1001, TroubleTicket, [](DocumentContext& c) {
        // The facts are split on CRLF. The padded middle line is expected trimmed to "NO PLATES".
        c.order.Facts = "KEYS IN CAR\r\n  NO PLATES  \r\nWINDOW BROKEN";
    });
    // The copies sit at y 10.25 and 4.75. The notes lines run rotated 90 degrees at x 3.25, 3.49
    // and 3.73, 0.24 apart.
    for (double y : {10.25, 4.75}) {
        EXPECT_EQ(printed(lines, 3.25, y, "KEYS IN CAR"), "r90 \"MS Sans Serif\" 10 bold");
        EXPECT_NE(printed(lines, 3.49, y, "NO PLATES"), "");
        EXPECT_NE(printed(lines, 3.73, y, "WINDOW BROKEN"), "");
    }
    EXPECT_TRUE(printed(lines, 6.71, 4.3, kit.order.CustName + " by") != "");
    // With empty facts, no text may start at x 3.250 at all.
    lines = kit.print(1001, TroubleTicket, [](DocumentContext& c) { c.order.Facts.clear(); });
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("text 3.250 ", 0), std::string::npos);
}

TEST(OtherDmvForms, NoticeSheetsPrintTheTowReasonAndThePartyBlock) {
    FormsKit kit;
    // TowType letters A to J map to reason texts at (1.0, 5.5). K maps to none. An empty code
    // reads as a public agency tow.
    const std::pair<const char*, const char*> reasons[] = {{"A", "Illegally Parked"},
                                                           {"B", "Customer Parking"},
                                                           {"C", "Fire Hazard"},
                                                           {"D", "Wrong Stall"},
                                                           {"E", "Abandoned"},
                                                           {"F", "Obstruction"},
                                                           {"G", "Fire Lane"},
                                                           {"H", "Hanicapped"},
                                                           {"I", "Driver/Owner Authorized"},
                                                           {"J", "Public Authorized"},
                                                           {"K", ""},
                                                           {"", "Public Agency Tow"}};
    for (const auto& [code, reason] : reasons) {
        const auto lines = kit.print(
            1004, [](DocumentContext& c) { BillingInvoice(c, 1); },
            [code = code](DocumentContext& c) {
                c.order.TowType = code;
                c.order.Instr1 = "AT 5TH AND MAIN";
            });
        if (*reason) {
            EXPECT_NE(printed(lines, 1.0, 5.5, reason), "") << code;
        }
        // An empty code prints "Not Applicable" where Instr1 would otherwise go.
        EXPECT_EQ(printed(lines, 1.0, 4.0, "Not Applicable") != "", *code == 0) << code;
        EXPECT_EQ(printed(lines, 1.0, 4.0, "AT 5TH AND MAIN") != "", *code != 0) << code;
        // For K, no text of any kind may sit at (1.0, 5.5).
        if (std::string(code) == "K") {
            for (const std::string& l : lines) {
                EXPECT_EQ(l.rfind("text 1.000 5.500", 0), std::string::npos);
            }
        }
    }

    // Each layout has the party block origin (x, y) and the exact first box line its printer is
    // expected to record.
    struct Layout {
        const char* what;
        std::function<void(DocumentContext&)> fn;
        double x, y;
        const char* box;
    } layouts[] = {
        {"billing", [](DocumentContext& c) { BillingInvoice(c, 2); }, 1.5, 2.65,
         "box 7.250 2.450 5.000 3.150 pen 2 solid"},
        {"notice", [](DocumentContext& c) { PrintNBI(c, 2, 0); }, 1.25, 2.6,
         "box 0.750 2.450 3.500 3.150 pen 2 solid"},
    };
    const Lines four{"NAME", "NAME TWO", "1 MAIN ST", "FRESNO CA 93706", "R", ""};
    const Lines noSecond{"NAME", "", "1 MAIN ST", "FRESNO CA 93706", "R", ""};
    for (const Layout& l : layouts) {
        auto lines =
            kit.print(1004, l.fn, [&](DocumentContext& c) { c.state.PartyLines[2] = four; });
        // With a second name line present, the city line falls three 0.1 steps below the origin.
        EXPECT_NE(printed(lines, l.x, l.y + 0.3, "FRESNO CA 93706"), "") << l.what;
        const auto box = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& x) { return x.rfind("box ", 0) == 0; });
        ASSERT_NE(box, lines.end()) << l.what;
        EXPECT_EQ(*box, l.box) << l.what;
        lines =
            kit.print(1004, l.fn, [&](DocumentContext& c) { c.state.PartyLines[2] = noSecond; });
        // With an empty second line, the address and city move up one step each, to y + 0.1 and y
        // + 0.2. This shows the empty line is skipped rather than left blank.
        EXPECT_NE(printed(lines, l.x, l.y + 0.1, "1 MAIN ST"), "") << l.what;
        EXPECT_NE(printed(lines, l.x, l.y + 0.2, "FRESNO CA 93706"), "") << l.what;
    }
}

}  // namespace

}  // namespace other_dmv_forms_test
