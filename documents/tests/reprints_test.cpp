// Reprint Customer Liens: the orders a request finds, each printed as a job of its own, and the
// reprint packets.
#include "documents/reprints.h"

#include "data/company.h"
#include "data/data_module.h"
#include "support/packet_test.h"
#include "xb_dataset.h"

namespace reprints_test {

namespace {

// Builds on the Packets fixture; the helpers below edit single order rows, build requests and read
// back the job titles the recorder captured.
class Reprints : public Packets {
  protected:
    // Sets an order row's column in JOB.DBF.
    void setOrder(int orderNo, const std::string& column, const std::string& value) {
        // The row is found by its ORDER number in tbSingleOrder. A failed Locate ends only this
        // helper, and the test records the failure. Every value is set as a string, dates in
        // MM/DD/YYYY form.
        TXbDataSet& orders = *kit.data->Dataset("tbSingleOrder");
        ASSERT_TRUE(orders.Locate("ORDER", Variant(orderNo), 0));
        orders.Edit();
        orders.FieldByName(column).SetAsString(value);
        orders.Post();
    }
    // The titles of the jobs recorded.
    std::vector<std::string> jobs() {
        // One title per Begin op, in recorded order, so the list shows both which orders printed
        // and in what order, one job per order.
        std::vector<std::string> titles;
        for (const PrintOp& op : kit.recorder().ops())
            if (op.kind == PrintOp::Kind::Begin) titles.push_back(op.text);
        return titles;
    }
    // A March 2026 window from the 1st to the 31st; tests that need other dates overwrite
    // startDate and endDate.
    ReprintRequest request(const std::string& code, int group, int form) {
        ReprintRequest r;
        r.customerCode = code;
        r.startDate = "03/01/2026";
        r.endDate = "03/31/2026";
        r.lienGroup = group;
        r.form = form;
        return r;
    }
    // The orders table the reprint searches, separate from tbSingleOrder, which setOrder edits;
    // the tests check its filter and index after each run.
    TXbDataSet& orders() { return kit.data->tbOrders; }
};

TEST_F(Reprints, TheCustomersOrdersMailedInTheRangePrintInTheGroupChosen) {
    // B1's orders: 1001 SL, 1004 LL, 1006 RL, 1008 VL, 1012 CB, 1013 HH mailed in March; 1002 SV
    // in April; C2's 1007 RB in March.
    for (int order : {1001, 1004, 1006, 1008, 1012, 1013, 1007})
        setOrder(order, "LIEN", "03/10/2026");
    // 1002 is mailed one day after the window closes, so it never prints.
    setOrder(1002, "LIEN", "04/01/2026");
    setOrder(1006, "LIEN", "03/31/2026");  // the end day counts
    // The form used in every case; its jobs are titled "Warrenty - " plus the order number, as the
    // cases below expect.
    const int warranty = 3;
    // Group 0 takes all six of B1's March orders, and other groups take subsets: 1 gives 1001
    // (SL), 2 gives 1004 (LL) and 1006 (RL), 3 gives 1008 (VL), 5 gives none of B1's but C2's 1007
    // (RB).
    struct {
        std::string code;
        int group;
        std::vector<std::string> titles;
    } cases[] = {
        {"B1",
         0,
         {"Warrenty - 1001", "Warrenty - 1004", "Warrenty - 1006", "Warrenty - 1008",
          "Warrenty - 1012", "Warrenty - 1013"}},
        {"B1", 1, {"Warrenty - 1001"}},
        {"B1", 2, {"Warrenty - 1004", "Warrenty - 1006"}},
        {"B1", 3, {"Warrenty - 1008"}},
        {"B1", 5, {}},
        {"C2", 5, {"Warrenty - 1007"}},
    };
    for (const auto& k : cases) {
        // Cleared before each case so jobs() sees only this run's Begins; the returned count must
        // equal the number of jobs.
        kit.recorder().clear();
        DocumentContext c = kit.context();
        EXPECT_EQ(ReprintCustomerLiens(c, request(k.code, k.group, warranty)),
                  static_cast<int>(k.titles.size()));
        EXPECT_EQ(jobs(), k.titles) << k.code << " " << k.group;
        // Whatever filter and index the run used, the orders table must end unfiltered, with an
        // empty filter and the JB index.
        EXPECT_FALSE(orders().Filtered());
        EXPECT_EQ(orders().Filter(), "");
        EXPECT_EQ(orders().IndexName(), "JB");
    }
}

TEST_F(Reprints, TheOrdersPrintInTheOrderOfTheActiveTagAndEachTakesItsOwnMailDate) {
    // Through the LIENDT index, 1004 (mailed 03/05) comes before 1001 (mailed 03/20) although its
    // number is higher.
    setOrder(1001, "LIEN", "03/20/2026");
    setOrder(1004, "LIEN", "03/05/2026");
    orders().SetIndexName("LIENDT");
    std::vector<std::pair<int, TDateTime>> shown;
    ReprintHooks hooks;
    // Records the order number and the run's mail date each time an order is shown, which proves
    // each order's run takes the date from its own LIEN column.
    hooks.showOrder = [&] { shown.emplace_back(kit.order.Order, kit.state.RunMailDate); };
    DocumentContext c = kit.context();
    ReprintCustomerLiens(c, request("B1", 0, 3), hooks);
    EXPECT_EQ(shown, (std::vector<std::pair<int, TDateTime>>{{1004, day(2026, 3, 5)},
                                                             {1001, day(2026, 3, 20)}}));
    EXPECT_EQ(kit.state.RunPartyCount, 3);  // 1001's parties
}

TEST_F(Reprints, ABadDateIsRefusedBeforeAnyFilterIsBuilt) {
    // A filter set beforehand must still be in place after a refused request.
    orders().SetFilter("HOLD = 'SL'");
    // Each bad date must raise EConvertError quoting the string as given: an impossible month and
    // day, an empty end date, and a string shaped like a filter expression, which must be refused
    // as a date and never reach the filter.
    for (const auto& [start, end, message] :
         {std::tuple{"13/45/2026", "03/31/2026", "'13/45/2026' is not a valid date"},
          std::tuple{"03/01/2026", "", "'' is not a valid date"},
          std::tuple{"03/01/2026", "1=1) .OR. (.T.", "'1=1) .OR. (.T.' is not a valid date"}}) {
        ReprintRequest r = request("B1", 0, 3);
        r.startDate = start;
        r.endDate = end;
        DocumentContext c = kit.context();
        try {
            ReprintCustomerLiens(c, r);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << start << " " << end;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(orders().Filter(), "HOLD = 'SL'");
        // Nothing at all is recorded: the refusal comes before any job begins.
        EXPECT_TRUE(kit.recorder().ops().empty());
    }
}

TEST_F(Reprints, ACustomerCodeHoldingQuotesFindsOnlyItsOwnOrders) {
    // A customer code holding both kinds of quote; only 1001 carries it, so 1004, still B1's and
    // mailed in range, must stay out, and the quotes must neither break nor widen the match.
    setOrder(1001, "CUSTOMER", "O'B\"1");
    for (int order : {1001, 1004}) setOrder(order, "LIEN", "03/10/2026");
    DocumentContext c = kit.context();
    EXPECT_EQ(ReprintCustomerLiens(c, request("O'B\"1", 0, 3)), 1);
    EXPECT_EQ(jobs(), (std::vector<std::string>{"Warrenty - 1001"}));
}

TEST_F(Reprints, AnOrderRenumberedSinceTheScanSaysSoAndTheRunGoesOn) {
    for (int order : {1001, 1004, 1006}) setOrder(order, "LIEN", "03/10/2026");
    ReprintHooks hooks;
    // Fires when `done` is 0, after the scan has picked its orders; renumbering 1004 to 9004 at
    // that point makes its lookup fail. The run shows the error for 1004, still prints 1001 and
    // 1006, and returns 2.
    hooks.progress = [&](int, int done) {
        if (done != 0) return;
        setOrder(1004, "ORDER", "9004");
    };
    kit.dialogs.expectMessage(ui::MessageKind::Error, "Error with Order#: 1004.");
    DocumentContext c = kit.context();
    EXPECT_EQ(ReprintCustomerLiens(c, request("B1", 0, 3), hooks), 2);
    EXPECT_EQ(jobs(), (std::vector<std::string>{"Warrenty - 1001", "Warrenty - 1006"}));
}

// Stored long boats whose mail log has not run keep RLI 0: Notice and Billing still puts each
// party's stored-vehicle notice on a page of its own, counting the parties as the batch does.
TEST_F(Reprints, NoticeAndBillingGivesEachPartyAPageOfItsOwn) {
    for (int order : {1005, 1007}) {
        setOrder(order, "LIEN", "03/10/2026");
        // OTHER2 is 40 on both C2 orders, so each is treated as stored.
        setOrder(order, "OTHER2", "40");
    }
    // Makes sure entry 5 is Notice and Billing, so a reordered form list fails here with a plain
    // message rather than in the sequences below.
    ASSERT_EQ(reprintForms()[5].caption, std::string("Notice and Billing"));
    DocumentContext c = kit.context();
    EXPECT_EQ(ReprintCustomerLiens(c, request("C2", 5, 5)), 2);
    std::vector<std::string> sequences;
    std::vector<PrintOp> ops;
    // Splits the recording into jobs: ops are cleared at each Begin, which is then kept, and a
    // job's sequence is taken at its End before the End itself is added.
    for (const PrintOp& op : kit.recorder().ops()) {
        if (op.kind == PrintOp::Kind::End) sequences.push_back(packetSequence(ops));
        if (op.kind == PrintOp::Kind::Begin) ops.clear();
        ops.push_back(op);
    }
    // 1005 notifies its owner, its lender and the Arizona office; 1007 its owner and lender.
    EXPECT_EQ(sequences, (std::vector<std::string>{"tnsv np tnsv np tnsv", "tnsv np tnsv"}));
}

// The reprint packets, by class and kind.
TEST_F(Reprints, ThePacketsOfTheReprintFollowTheirOwnRules) {
    // The mailed date for most cases; the 2010 and 2005 dates select the older form editions.
    const TDateTime in2026 = day(2026, 2, 27);
    // Both packets get the loaded order's Hold and TowType as their target.
    auto customer = [](DocumentContext& c) {
        reprintCustomerPacket(c, FormTarget{c.order.Hold, c.order.TowType});
    };
    auto mailing = [](DocumentContext& c) {
        reprintMailingPacket(c, FormTarget{c.order.Hold, c.order.TowType});
    };
    // Each case gives a description, the order, its mailed date, the packet, a setup applied to
    // the kit, and the expected sequence. An empty sequence, as for cancelled 1012 and the
    // uncertified long boat 1005, means the packet prints nothing.
    const std::vector<PacketCase> cases = {
        {"customer, long application 2010: its date mailed on the form", 1004, day(2010, 6, 1),
         customer, kNoSetup, "656 np np np np tnsv np np tnsv np np"},
        {"customer, long application 2011", 1004, in2026, customer, kNoSetup,
         "656-1 np 656-2 np np nbi np np np nbi np np np"},
        {"customer, long final with the vehicle report", 1006, in2026, customer,
         [](DocumentKit& k) {
             k.company.Extract = true;
             k.order.ReqNo = "C1001";
         },
         "280:ccw np np 168 np ksr np np wslb:ccw np"},
        {"customer, long final boat", 1007, in2026, customer, kNoSetup,
         "166:ccw np np 178 np np np wslb:ccw np"},
        {"customer, short vehicle", 1001, in2026, customer,
         [](DocumentKit& k) { k.company.IncludeLongApp = true; },
         "168a np np 343-1 np 343-2 np 156-1 np np 668:ccw np np"},
        {"customer, short boat, stored: the last party's notice", 1003, in2026, customer,
         [](DocumentKit& k) { k.order.Other2 = Currency::fromInt(40); },
         "156b:ccw np np 177 np np np tnsv np wssb:ccw np"},
        {"customer, cancelled", 1012, in2026, customer, kNoSetup, ""},
        {"mailing, long application 2010, out-of-state office", 1004, day(2010, 6, 1), mailing,
         [](DocumentKit& k) {
             k.order.State = "NV";
             k.state.PartyLines[2].CertNo = "DMV";
         },
         "656 np np np np np np np osdmv np np"},
        {"mailing, long boat application not certified", 1005, in2026, mailing, kNoSetup, ""},
        {"mailing, long final with DOJ notice", 1006, in2026, mailing,
         [](DocumentKit& k) { k.company.FDOJ = true; },
         "280:ccw np np np v31 np np 280:ccw np np np v31 np np 280:ccw np np"},
        {"mailing, abandoned mailed 04/06/2005", 1008, day(2005, 4, 6), mailing,
         [](DocumentKit& k) { k.order.TowType = "E"; },
         "684b:ccw np v23 np np 684b:ccw np v23 np np"},
        {"mailing, short vehicle out of state", 1002, in2026, mailing,
         [](DocumentKit& k) { k.company.Billings = true; },
         "668:ccw np nbi np 668:ccw np nbi np 668:ccw np np osdmv np np 668:ccw np"},
        {"mailing, short boat", 1003, in2026, mailing,
         [](DocumentKit& k) { k.company.NoSOF = true; },
         "156b:ccw np np 156b:ccw np np 156b:ccw np np 256a np 256b"},
    };
    for (const PacketCase& k : cases) check(k);
}

}  // namespace

}  // namespace reprints_test
