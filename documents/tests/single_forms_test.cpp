// The single-form choices: each row of the table prints its documents of the order on screen as
// one job.
#include "documents/single_forms.h"

#include "data/company.h"
#include "documents/packets.h"
#include "support/packet_test.h"

namespace single_forms_test {

namespace {

// One single-form choice: `item` is its row in the table, and `expected` is the job's page
// sequence, empty when the job holds no form pages.
struct FormCase {
    int item;
    int order;
    const char* towType;  // as the Orders tab shows it; nullptr: the order's own
    std::string job;      // title and sides
    std::string expected;
};

class SingleForms : public Packets {
  protected:
    // Choice `item` for order `orderNo` as the command prints it; the job's begin line, then
    // its sequence.
    std::pair<std::string, std::string> single(int item, int orderNo, const char* towType,
                                               TDateTime mailed = day(2026, 2, 27)) {
        // The order is reloaded for every call, and the party count and Rli are set back to 0, so
        // whatever the choice reports afterwards comes from its own run.
        load(orderNo, mailed);
        kit.state.RunPartyCount = 0;
        kit.order.Rli = 0;
        // Only a non-null override replaces the tow type the order was loaded with.
        if (towType) kit.order.TowType = towType;
        kit.recorder().clear();
        DocumentContext c = kit.context();
        // "CERT-1" is the batch certificate number the run is expected to store.
        PrintSingleForm(c, item, FormTarget{kit.order.Hold, kit.order.TowType}, "CERT-1");
        const std::vector<PrintOp>& ops = kit.recorder().ops();
        // An empty begin line when nothing was recorded; otherwise the first op, the job's Begin.
        return {ops.empty() ? "" : ops.front().toString(), packetSequence(ops)};
    }
    // Every expected job title except choice 2's goes through this: portrait, duplex, one copy;
    // choice 2 expects simplex.
    static std::string duplex(const std::string& title) {
        return "begin \"" + title + "\" portrait duplex copies 1";
    }
};

TEST_F(SingleForms, EveryChoicePrintsItsDocumentsAsOneJob) {
    auto job = duplex;
    // The tow type changes the form: with "E", 1008's certification prints v49 instead of 686a,
    // and its notice 684b instead of 684a. Out-of-state 1002 (NV) adds an osdmv page to its
    // notice, while 1030 (OR) does not, yet its storage notice letter still does.
    const std::vector<FormCase> cases = {
        {0, 1005, nullptr, job("Long LB App - 1005"), "152:ccw"},
        {0, 1001, nullptr, job("Long SL App - 1001"), ""},
        {1, 1006, nullptr, job("Cerification RL - 1006"), "168"},
        {1, 1007, nullptr, job("Cerification RB - 1007"), "178 np"},
        {1, 1001, nullptr, job("Cerification SL - 1001"), "168a"},
        {1, 1003, nullptr, job("Cerification SB - 1003"), "177 np"},
        {1, 1008, nullptr, job("Cerification VL - 1008"), "686a"},
        {1, 1008, "E", job("Cerification VL - 1008"), "v49"},
        {1, 1004, nullptr, job("Cerification LL - 1004"), ""},
        {2, 1001, nullptr, "begin \"Single New Bill of Sale - 1001\" portrait simplex copies 1",
         ""},
        {3, 1001, nullptr, job("Bill of Sale - 1001"), "135"},
        {4, 1001, nullptr, job("Notice SL for - 1001"), "668:ccw"},
        {4, 1002, nullptr, job("Notice SV for - 1002"), "668:ccw np osdmv"},
        {4, 1030, nullptr, job("Notice SL for - 1030"), "668:ccw"},  // "Suppress OS DMV"
        {4, 1003, nullptr, job("Notice SB for - 1003"), "156b:ccw"},
        {4, 1006, nullptr, job("Notice RL for - 1006"), "280:ccw"},
        {4, 1007, nullptr, job("Notice RB for - 1007"), "166:ccw"},
        {4, 1008, nullptr, job("Notice VL for - 1008"), "684a:ccw"},
        {4, 1008, "E", job("Notice VL for - 1008"), "684b:ccw"},
        {5, 1001, nullptr, job("Warrenty - 1001"), "wssv:ccw np"},
        {6, 1001, nullptr, job("Cover Sheet - 1001"), "cover"},
        {7, 1001, nullptr, job("Notice and Billing or Storage Letter - 1001"),
         "nbi np np nbi np np nbi np"},
        {7, 1006, nullptr, job("Notice and Billing or Storage Letter - 1006"), "nbi np np nbi np"},
        {8, 1001, nullptr, job("DOJ Notice - 1001"), "v31"},
        {9, 1001, nullptr, job("Newspaper Ad - 1001"), ""},
        {10, 1001, nullptr, job("App for Registration - 1001"), "343-1 np 343-2 np 156-1 np"},
        {11, 1001, nullptr, job("Statement of Facts - 1001"), "256a np 256b"},
        {12, 1001, nullptr, job("Old Short SOF: - 1001"), ""},
        {13, 1001, nullptr, job("Trouble Ticket - 1001"), "tt:ccw"},
        // A California order's letter prints nothing: a blank page stays between the breaks.
        {14, 1001, nullptr, job("Storage Notice - 1001"), "tnsv np np tnsv np tnsv np tnsv np"},
        // The letter whatever "Suppress OS DMV" says.
        {14, 1030, nullptr, job("Storage Notice - 1030"), "tnsv np osdmv np tnsv np tnsv np"},
        {15, 1001, nullptr, job("Long Boat App - 1001"), "v42 np"},
        {16, 1001, nullptr, job("CPA 1001"), "v38"},
        {17, 1001, nullptr, job("Solider and Sailors Letter - 1001"), ""},
        {18, 1001, nullptr, job("Notice of Transfer - 1001"), "138a np 138b"},
        {19, 1008, nullptr, job("Customer Packet - VL - 1008"), "684a:ccw np np 686a np"},
        {19, 1009, nullptr, job("Customer Packet - VB - 1009"), ""},
        {19, 1011, nullptr, job("Customer Packet - NL - 1011"), ""},
        {20, 1006, nullptr, job("Mailing Packet - RL - 1006"),
         "280:ccw np np 280:ccw np np 280:ccw np"},
        {20, 1003, nullptr, job("Mailing Packet - SB - 1003"),
         "156b:ccw np nbi np 156b:ccw np nbi np 156b:ccw np nbi np"},
    };
    // single() reloads the order for each case, so one case's changes don't carry into the next.
    for (const FormCase& k : cases) {
        const auto [begin, sequence] = single(k.item, k.order, k.towType);
        EXPECT_EQ(begin, k.job) << k.item << " " << k.order;
        EXPECT_EQ(sequence, k.expected) << k.item << " " << k.order;
    }
}

// The edition of the order's date mailed; one not mailed yet takes today's.
TEST_F(SingleForms, TheApplicationFollowsTheOrdersDateMailed) {
    // The edition switches between 31 December 2010 (old three-page 656) and 1 January 2011
    // (two-part 656-1 and 656-2); a zero date picks the newer edition.
    for (const auto& [mailed, expected] :
         {std::pair{day(2010, 12, 31), "656 np np np"},
          std::pair{day(2011, 1, 1), "656-1 np 656-2"}, std::pair{TDateTime(0), "656-1 np 656-2"}})
        EXPECT_EQ(single(0, 1004, nullptr, mailed).second, expected) << InVal(mailed);
}

TEST_F(SingleForms, TheRunTakesItsMailDatePartiesAndNumberFromTheOrder) {
    // Set beforehand so the run can be seen clearing it.
    kit.state.SkipFinalNewPage = true;
    single(7, 1001, nullptr);
    EXPECT_FALSE(kit.state.SkipFinalNewPage);
    EXPECT_EQ(kit.state.RunMailDate, day(2026, 2, 27));
    // 1001's three parties set both the run's party count and the order's Rli, which single() had
    // reset to 0.
    EXPECT_EQ(kit.state.RunPartyCount, 3);
    EXPECT_EQ(kit.order.Rli, 3);
    EXPECT_EQ(kit.state.BatchCertNumber, "CERT-1");
}

TEST_F(SingleForms, AnOrderThatCannotPrintSaysSoAndItsJobEnds) {
    // Unmailed 1008 with tow type E cannot finish its customer packet. The error is shown and the
    // call returns false, the first form's pages stay recorded, and the job is still ended, so the
    // printer is no longer printing.
    load(1008, 0);  // not mailed
    kit.order.TowType = "E";
    kit.recorder().clear();
    kit.dialogs.expectMessage(ui::MessageKind::Error, "Error with Order#: 1008.");
    DocumentContext c = kit.context();
    EXPECT_FALSE(PrintSingleForm(c, 19, FormTarget{"VL", "E"}, ""));
    EXPECT_EQ(packetSequence(kit.recorder().ops()), "684b:ccw np");
    EXPECT_FALSE(kit.printer->Printing());
}

}  // namespace

}  // namespace single_forms_test
