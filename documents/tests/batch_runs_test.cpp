#include "documents/batch_runs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <set>

#include "data/data_module.h"
#include "data/dataset_settings.h"
#include "data/order.h"
#include "documents/cert_numbers.h"
#include "documents/reprints.h"
#include "platform/core/exception.h"
#include "platform/print/pdf_backend.h"
#include "platform/tests/support/scratch_dir.h"
#include "platform/ui/long_run.h"
#include "support/document_kit.h"
#include "support/form_markers.h"
#include "support/pdf_reading.h"
#include "xb_fault.h"

namespace batch_runs_test {

namespace {

constexpr const char* kBatch = "94071118990000000018";

TDateTime day(int y, int m, int d) { return dates::EncodeDate(y, m, d); }

// Each job of the recording: its title and its form sequence.
std::vector<std::string> jobsOf(const RecordingBackend& recorder) {
    std::vector<std::string> jobs;
    std::vector<PrintOp> ops;
    std::string title;
    for (const PrintOp& op : recorder.ops()) {
        if (op.kind == PrintOp::Kind::Begin) {
            title = op.text;
            ops.clear();
        } else if (op.kind == PrintOp::Kind::End) {
            jobs.push_back(title + ": " + formSequence(ops));
        } else {
            ops.push_back(op);
        }
    }
    return jobs;
}

// JOB.DBF as stored: LIEN SALE BILLED DMV2 FORM1 of an order of the kit.
std::string stamps(DocumentKit& kit, int order) {
    int recNo = 0;
    for (const auto& seed : DocumentKit::orderSeeds()) {
        ++recNo;
        if (seed.order == order) break;
    }
    std::string s;
    for (const char* column : {"LIEN", "SALE", "BILLED", "DMV2", "FORM1"}) {
        std::string value = storedColumn(kit.ws.dataFolder(), "JOB.DBF", recNo, column);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        s += (s.empty() ? "" : " ") + (value.empty() ? std::string("-") : value);
    }
    return s;
}

// JOB.DBF opened as another workstation opens it: a handle of its own, with its own locks.
std::unique_ptr<TXbDataSet> ordersElsewhere(DocumentKit& kit) {
    auto other = std::make_unique<TXbDataSet>();
    other->SetDatabaseName(kit.ws.dataFolder());
    other->SetTableName("JOB.DBF");
    const datadict::DatasetDef& def = *datadict::findDataset("tbSingleOrder");
    other->SetIndexFiles({def.indexFile});
    other->SetLockProtocol(def.lockProtocol);
    other->Open();
    return other;
}

// Another workstation's run stamps the order: printed under its own number on 03/09/2026, or,
// with an empty number, taken back.
void stampElsewhere(DocumentKit& kit, int order, const std::string& number) {
    const auto other = ordersElsewhere(kit);
    ASSERT_TRUE(other->Locate("ORDER", Variant(order), 0));
    other->Edit();
    other->FieldByName("DMV2").SetAsString(number);
    other->FieldByName("LIEN").SetAsString(number.empty() ? "" : "03/09/2026");
    other->FieldByName("FORM1").SetAsBoolean(!number.empty());
    other->Post();
}

// Whether another process finds the order's record lock held (fork, open, try).
bool lockedForAnother(DocumentKit& kit, int order) {
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 2;
        try {
            const auto other = ordersElsewhere(kit);
            if (other->Locate("ORDER", Variant(order), 0)) {
                other->Edit();
                other->Cancel();
                status = 1;
            }
        } catch (const std::exception&) {
            status = 0;  // the engine refused the lock
        }
        ::_exit(status);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class BatchRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        kit.company.Load();
        kit.state.SelectedLiens.clear();
        run.mailDate = day(2026, 3, 10) + 0.4;  // a Tuesday, in the morning
        run.certNumber = kBatch;
    }
    int vehicles() {
        DocumentContext c = kit.context();
        return bVLien(c, run).printed;
    }
    int boats() {
        DocumentContext c = kit.context();
        return bBLien(c, run).printed;
    }
    BatchOutcome vehiclesWith(const BatchPackets& packets) {
        DocumentContext c = kit.context();
        return bVLien(c, run, packets);
    }
    void select(const std::vector<std::string>& orders) { kit.state.SelectedLiens = orders; }
    // A column of an order set before the run, as another run or the user left it.
    void preset(int order, TDateTime lien, TDateTime sale, TDateTime billed,
                const std::string& number = "") {
        kit.loadOrder(order);
        kit.order.DMV2 = number;
        kit.order.Form1 = false;
        kit.order.Lien = lien;
        kit.order.Sale = sale;
        kit.order.Billed = billed;
        ASSERT_TRUE(kit.order.Save(order));
    }

    DocumentKit kit;
    BatchRun run;
};

}  // namespace

namespace {

// A vehicle batch from the picker's selection: one job per order, its packets, its stamps in
// JOB.DBF. A boat picked for a vehicle run gets an empty job and no stamp.
TEST_F(BatchRuns, AVehicleRunPrintsEachClassAndStampsItAsItGoes) {
    select({"1001", "1003", "1004", "1006", "1008", "1011"});
    int steps = 0;
    run.progress = [&](int position, int last) {
        EXPECT_EQ(position, steps++);
        EXPECT_EQ(last, 5);
    };
    EXPECT_EQ(vehicles(), 6);
    EXPECT_EQ(steps, 6);
    // Mailing packet, a new page, customer packet; the notice-only order has no party that
    // takes a notice here (no OTHER2, no billing notices).
    EXPECT_EQ(jobsOf(kit.recorder()),
              (std::vector<std::string>{
                  "Full Packet - SL - 1001: 668:ccw np np 668:ccw np np 668:ccw np np 668:ccw np "
                  "np 168a np np",
                  "Full Packet - SB - 1003: ",
                  "Full Packet - LL - 1004: 656-1 np 656-2 np np 656-1 np 656-2",
                  "Full Packet - RL - 1006: 280:ccw np np 280:ccw np np 280:ccw np np 280:ccw np "
                  "np 168 np",
                  // Each party's notice on a sheet of its own: the parties counted for the
                  // run, not the RLI of an order whose mail log has not run yet (0).
                  "Full Packet - VL - 1008: 684a:ccw np np 684a:ccw np np 684a:ccw np np 686a np",
                  "Full Packet - NL - 1011: ",
              }));
    // LIEN SALE BILLED DMV2 FORM1: the sale 31 days on for a short lien, 20 for a long final,
    // 15 for a disposal; a long lien and a notice get no sale date, a long final no billing.
    const std::vector<std::pair<int, std::string>> expected = {
        {1001, "20260310 20260410 20260310 94071118990000000018 T"},
        {1003, "- - - - -"},
        {1004, "20260310 - 20260310 94071118990000000018 T"},
        {1006, "20260310 20260330 - 94071118990000000018 T"},
        {1008, "20260310 20260325 20260310 94071118990000000018 T"},
        {1011, "20260310 - - 94071118990000000018 T"},
    };
    for (const auto& [order, stamp] : expected) EXPECT_EQ(stamps(kit, order), stamp) << order;
    EXPECT_FALSE(kit.printer->Duplex());  // two-sided printing off after the run
}

// Mailing copies print no customer packet and no page between. An order mailed before keeps
// its dates and takes the new batch number.
TEST_F(BatchRuns, ThePrintTypeChoosesThePacketsAndTheStamps) {
    const struct {
        PrintType type;
        bool mailedBefore;
        const char* jobs;
        const char* stamps;
    } cases[] = {
        {PrintType::MailingCopies, false,
         "Mailing Packet - SL - 1001: 668:ccw np np 668:ccw np np 668:ccw np np 668:ccw np",
         "20260310 20260410 20260310 94071118990000000018 T"},
        {PrintType::AllLiens, true,
         "Full Packet - SL - 1001: 668:ccw np np 668:ccw np np 668:ccw np np 668:ccw np np 168a "
         "np np",
         "20260202 20260305 20260203 94071118990000000018 T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(runName(c.type));
        preset(1001, c.mailedBefore ? day(2026, 2, 2) : 0, c.mailedBefore ? day(2026, 3, 5) : 0,
               c.mailedBefore ? day(2026, 2, 3) : 0);
        kit.recorder().clear();
        run.type = c.type;
        select({"1001"});
        vehicles();
        EXPECT_EQ(jobsOf(kit.recorder()), std::vector<std::string>{c.jobs});
        EXPECT_EQ(stamps(kit, 1001), c.stamps);
    }
}

// Customer packets run over the batch that the customer-copies set-up filtered, print no
// mailing packet and stamp nothing.
TEST_F(BatchRuns, CustomerPacketsTakeTheFilteredOrdersInNumberOrderAndStampNothing) {
    preset(1001, day(2026, 3, 2), day(2026, 4, 2), day(2026, 3, 2), "OLD");
    preset(1006, day(2026, 3, 2), day(2026, 3, 22), 0, "OLD");
    TXbDataSet& orders = kit.data->tbOrders;
    orders.SetFilter("ORDER = 1006 .OR. ORDER = 1001");
    orders.SetFiltered(true);
    orders.Refresh();
    select({"1008"});
    run.type = PrintType::CustomerPackets;
    EXPECT_EQ(vehicles(), 2);
    EXPECT_EQ(kit.state.SelectedLiens, (std::vector<std::string>{"1001", "1006"}));
    EXPECT_EQ(jobsOf(kit.recorder()),
              (std::vector<std::string>{"Customer Packet - SL - 1001: 168a np np",
                                        "Customer Packet - RL - 1006: 280:ccw np np 168 np"}));
    EXPECT_EQ(stamps(kit, 1001), "20260302 20260402 20260302 OLD F");
    EXPECT_EQ(stamps(kit, 1006), "20260302 20260322 - OLD F");
    EXPECT_FALSE(orders.Filtered());
    EXPECT_EQ(orders.IndexName(), "JB");
}

// What the data fields of the kit's layouts (the order number and the customer's name, at
// (1.0, 2.5) and (1.0, 2.7)) printed in each job: the title, then every value once.
std::vector<std::string> dataFieldsOf(const RecordingBackend& recorder) {
    std::vector<std::string> jobs;
    std::set<std::string> values;
    std::string title;
    for (const PrintOp& op : recorder.ops()) {
        if (op.kind == PrintOp::Kind::Begin) {
            title = op.text;
            values.clear();
        } else if (op.kind == PrintOp::Kind::End) {
            std::string job = title + ":";
            for (const std::string& v : values) job += " [" + v + "]";
            jobs.push_back(job);
        } else if (op.kind == PrintOp::Kind::Text && std::abs(op.x1 - 1.0) < 1e-6 &&
                   (std::abs(op.y1 - 2.5) < 1e-6 || std::abs(op.y1 - 2.7) < 1e-6)) {
            values.insert(op.text);
        }
    }
    return jobs;
}

// Two abandoned-vehicle orders of two customers, whose customer packets draw layout 49 with an
// Orders and a Customer data field: every page shows its own order and customer in the batch,
// in the customer copies and in a reprint, wherever the tables' cursors were left.
TEST_F(BatchRuns, EveryPageShowsItsOwnOrderAndCustomerInEveryRun) {
    for (int order : {1008, 1009}) {
        kit.loadOrder(order);
        kit.order.Hold = "VL";  // the reprint packets print disposals of vehicles only
        kit.order.TowType = "E";
        ASSERT_TRUE(kit.order.Save(order));
    }
    TXbDataSet& orders = kit.data->tbOrders;
    TXbDataSet& customers = kit.data->tbCustomers;
    kit.addRow("tbCustomers", {{"CUSCODE", "Z9"}, {"CNAME", "THE ROW LEFT UNDER THE CURSOR"}});
    const auto park = [&] {
        ASSERT_TRUE(orders.Locate("ORDER", Variant(1004), 0));
        ASSERT_TRUE(customers.Locate("CUSCODE", Variant("Z9"), 0));
    };

    park();
    select({"1008", "1009"});
    EXPECT_EQ(vehicles(), 2);
    EXPECT_EQ(dataFieldsOf(kit.recorder()),
              (std::vector<std::string>{"Full Packet - VL - 1008: [1008] [BAY TOW]",
                                        "Full Packet - VL - 1009: [1009] [COAST MARINA STORAGE]"}));

    kit.recorder().clear();
    park();
    orders.SetFilter("ORDER = 1008 .OR. ORDER = 1009");
    orders.SetFiltered(true);
    orders.Refresh();
    run.type = PrintType::CustomerPackets;
    EXPECT_EQ(vehicles(), 2);
    EXPECT_EQ(
        dataFieldsOf(kit.recorder()),
        (std::vector<std::string>{"Customer Packet - VL - 1008: [1008] [BAY TOW]",
                                  "Customer Packet - VL - 1009: [1009] [COAST MARINA STORAGE]"}));

    // The reprint customer packet of each customer's order mailed in the batch.
    for (const auto& [code, expected] :
         {std::pair<std::string, std::string>{"B1", "Customer Packet - 1008: [1008] [BAY TOW]"},
          {"C2",
           "Customer Packet - 1009: [1009] [COAST MARINA "
           "STORAGE]"}}) {
        kit.recorder().clear();
        park();
        DocumentContext c = kit.context();
        ReprintRequest r{code, "03/01/2026", "03/31/2026", 0, 11};
        ASSERT_EQ(reprintForms()[11].caption, std::string("Customer Packet"));
        EXPECT_EQ(ReprintCustomerLiens(c, r), 1) << code;
        EXPECT_EQ(dataFieldsOf(kit.recorder()), std::vector<std::string>{expected}) << code;
    }
}

TEST_F(BatchRuns, ABoatRunPrintsBothPacketsOfShortLongAndFinalBoats) {
    select({"1003", "1005", "1007", "1009"});
    EXPECT_EQ(boats(), 3);
    // The long boat's mailing packet is only its file copy: the customer does not send legal
    // notices certified. A disposal boat is no boat run's order.
    EXPECT_EQ(jobsOf(kit.recorder()),
              (std::vector<std::string>{
                  "Boat Lien Packets - SB - 1003: 156b:ccw np nbi np 156b:ccw np nbi np 156b:ccw "
                  "np nbi np np 156b:ccw np np 177 np np",
                  "Boat Lien Packets - LB - 1005: 152:ccw np np 152:ccw",
                  "Boat Lien Packets - RB - 1007: 166:ccw np np 166:ccw np np 166:ccw np np "
                  "166:ccw np np 178 np np"}));
    // Every boat keeps the batch number, so its parties reach the mail log; a boat's sale is 36
    // days on.
    const std::vector<std::pair<int, std::string>> expected = {
        {1003, "20260310 20260415 20260310 94071118990000000018 T"},
        {1005, "20260310 - 20260310 94071118990000000018 T"},
        {1007, "20260310 20260330 - 94071118990000000018 T"},
        {1009, "- - - - -"}};
    for (const auto& [order, stamp] : expected) EXPECT_EQ(stamps(kit, order), stamp) << order;
}

// Cancel between orders: the orders printed keep their stamps, the rest are untouched; an
// order that is gone is told and the run goes on.
TEST_F(BatchRuns, AStopBetweenOrdersKeepsTheStampsSoFarAndAGoneOrderIsPassedOver) {
    select({"1001", "9999", "1006", "1008"});
    kit.dialogs.expectMessage(ui::MessageKind::Error, "Error with Order#: 9999.");
    int asked = 0;
    run.stopRequested = [&] { return ++asked == 2; };  // after the gone order
    EXPECT_EQ(vehicles(), 1);
    EXPECT_EQ(stamps(kit, 1001), "20260310 20260410 20260310 94071118990000000018 T");
    EXPECT_EQ(stamps(kit, 1006), "- - - - -");
    EXPECT_EQ(stamps(kit, 1008), "- - - - -");
    EXPECT_EQ(jobsOf(kit.recorder()).size(), 1u);
}

// The disk fills as the third order's stamps are stored. Its pages came out, so the run ends
// there: the two before it are marked, nothing after it prints, and the run's last word names
// it as printed but not marked, with the disk full as the reason. Stopped by Cancel instead, the
// last word says what was done.
TEST_F(BatchRuns, AStampThatCannotBeStoredEndsTheRunAtThatOrder) {
    select({"1001", "1006", "1008", "1004"});
    BatchPackets packets = lienPackets();
    // The third order's last packet leaves the disk full for the first write after it.
    packets.disposalVehCustomer = [](DocumentContext& dc) {
        lienPackets().disposalVehCustomer(dc);
        xbfault::SetPlan({xbfault::kWrite, 1, xbfault::Action::Fail});
    };
    DocumentContext c = kit.context();
    const BatchOutcome outcome = bVLien(c, run, packets);
    xbfault::ClearPlan();

    const std::vector<std::string> jobs = jobsOf(kit.recorder());
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[2].rfind("Full Packet - VL - 1008: ", 0), 0u) << jobs[2];
    EXPECT_EQ(stamps(kit, 1001), "20260310 20260410 20260310 94071118990000000018 T");
    EXPECT_EQ(stamps(kit, 1006), "20260310 20260330 - 94071118990000000018 T");
    EXPECT_EQ(stamps(kit, 1008), "- - - - -");
    EXPECT_EQ(stamps(kit, 1004), "- - - - -");
    EXPECT_EQ(outcome.printed, 3);
    const std::string said = batchEndWord(outcome);
    EXPECT_EQ(said.rfind("The pages of order 1008 came out, but it is not marked printed.\r\n"
                         "The disk is full: Error writing to ",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find("\r\nThe run stopped there: nothing after order 1008 was printed."),
              std::string::npos)
        << said;

    // Once space is freed the next batch prints only what is not marked.
    kit.recorder().clear();
    int asked = 0;
    run.stopRequested = [&] { return ++asked == 2; };
    select({"1008", "1004", "1011"});
    const BatchOutcome stopped = vehiclesWith(lienPackets());
    EXPECT_EQ(stamps(kit, 1008), "20260310 20260325 20260310 94071118990000000018 T");
    EXPECT_EQ(batchEndWord(stopped), "Stopped after 2 of 3 orders; 2 printed, 1 not printed.");
}

// Output that cannot be written fails every order alike: the run's box names each order and
// gives the reason once; nothing is stamped.
TEST_F(BatchRuns, AFailureOfEveryOrderIsSaidOnceWithItsReason) {
    select({"1001", "1006"});
    BatchPackets failing = lienPackets();
    for (BatchPackets::Packet* p :
         {&failing.shortVehMailing, &failing.shortVehCustomer, &failing.longVehAppsMailing,
          &failing.longVehAppsCustomer, &failing.longVehFinalMailing, &failing.longVehFinalCustomer,
          &failing.disposalVehMailing, &failing.disposalVehCustomer})
        *p = [](DocumentContext&) {
            throw Exception("Cannot write file BATCH.PDF. No space left on device");
        };
    kit.dialogs.expectMessage(ui::MessageKind::Error,
                              "Error with Order#: 1001.\r\n"
                              "Cannot write file BATCH.PDF. No space left on device\r\n"
                              "Error with Order#: 1006.");
    BatchOutcome outcome;
    {
        ui::LongRun longRun;
        outcome = vehiclesWith(failing);
    }
    EXPECT_EQ(kit.dialogs.pending(), 0);
    EXPECT_EQ(outcome.printed, 0);
    EXPECT_EQ(stamps(kit, 1001), "- - - - -");
    EXPECT_EQ(stamps(kit, 1006), "- - - - -");
}

// A run with nothing to do says so; one that went through says how many it printed.
TEST_F(BatchRuns, TheLastWordSaysWhatTheRunDid) {
    select({});
    EXPECT_EQ(batchEndWord(vehiclesWith(lienPackets())), "There were no orders to print.");
    DocumentContext c = kit.context();
    EXPECT_EQ(billsOfSaleEndWord(AllBillOfSales(c, run), run.mailDate),
              "There are no bills of sale to print for 03/10/2026.");
    select({"1001", "9999"});
    kit.dialogs.expectMessage(ui::MessageKind::Error, "Error with Order#: 9999.");
    EXPECT_EQ(batchEndWord(vehiclesWith(lienPackets())), "Done: 1 of 2 orders printed.");
    EXPECT_EQ(billsOfSaleEndWord(AllBillOfSales(c, run), run.mailDate),
              "Done: 1 bill of sale printed.");
    // One order is one order, printed or stopped.
    BatchOutcome one;
    one.total = one.walked = one.printed = 1;
    EXPECT_EQ(batchEndWord(one), "Done: 1 order printed.");
    one.stopped = true;
    EXPECT_EQ(batchEndWord(one), "Stopped after 1 of 1 order; 1 printed, 0 not printed.");
    // Orders another run printed since they were chosen close the word, as runs of numbers.
    BatchOutcome left;
    left.total = left.walked = 290;
    left.printed = 2;
    for (int n = 5315; n <= 5600; ++n) left.printedElsewhere.push_back(n);
    left.printedElsewhere.insert(left.printedElsewhere.begin(), {5610, 5612, 5613});
    EXPECT_EQ(batchEndWord(left),
              "Done: 2 of 290 orders printed; 289 orders were printed by another workstation "
              "since they were chosen and were left as they are: 5315\x96"
              "5600, 5610, "
              "5612\x96"
              "5613.");
    left.printedElsewhere = {1006};
    left.printed = 289;
    EXPECT_EQ(batchEndWord(left),
              "Done: 289 of 290 orders printed; 1 order was printed by another workstation since "
              "it was chosen and was left as it is: 1006.");
    // After a stamp that could not be stored, on a line of its own.
    left.stampFailure = "The run stopped there.";
    EXPECT_EQ(batchEndWord(left),
              "The run stopped there.\r\n1 order was printed by another workstation since it was "
              "chosen and was left as it is: 1006.");
}

// A list chosen, then another workstation prints some of its orders: at each order's turn the
// run reads it again and leaves one whose stamps changed since it was listed, printing nothing
// for it and keeping the other batch's number, also when the change comes during the run.
TEST_F(BatchRuns, AnOrderAnotherRunPrintedSinceItWasListedIsLeftAsItIs) {
    const struct Case {
        const char* label;
        PrintType type;
        bool boats;
        std::vector<std::string> list;
        int changed;          // stamped elsewhere before the run
        int changedInRun;     // taken back elsewhere while the first order prints (0: none)
        const char* printed;  // the jobs' order numbers
    } cases[] = {
        {"full batch", PrintType::AllLiens, false, {"1001", "1004", "1006"}, 1004, 0, "1001 1006"},
        {"mailing copies", PrintType::MailingCopies, false, {"1001", "1006"}, 1001, 0, "1006"},
        {"boats", PrintType::AllLiens, true, {"1003", "1005", "1007"}, 1005, 0, "1003 1007"},
        {"changed while the run prints",
         PrintType::AllLiens,
         false,
         {"1001", "1008"},
         0,
         1008,
         "1001"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        for (const std::string& n : k.list) preset(std::stoi(n), 0, 0, 0);
        kit.recorder().clear();
        // Listed as the picker read them: not printed.
        select(k.list);
        kit.state.SelectedAsListed.clear();
        for (const std::string& n : k.list) kit.state.SelectedAsListed[std::stoi(n)] = {};
        if (k.changed != 0) stampElsewhere(kit, k.changed, "94071118990000006666");
        BatchPackets packets = lienPackets();
        if (k.changedInRun != 0)
            packets.shortVehMailing = [&](DocumentContext& dc) {
                lienPackets().shortVehMailing(dc);
                stampElsewhere(kit, k.changedInRun, "94071118990000006666");
            };
        run.type = k.type;
        DocumentContext c = kit.context();
        const BatchOutcome outcome = k.boats ? bBLien(c, run, packets) : bVLien(c, run, packets);

        std::string printed;
        for (const std::string& job : jobsOf(kit.recorder())) {
            const size_t colon = job.find(':');
            printed += (printed.empty() ? "" : " ") + job.substr(colon - 4, 4);
        }
        EXPECT_EQ(printed, k.printed);
        const int left = k.changed != 0 ? k.changed : k.changedInRun;
        EXPECT_EQ(outcome.printedElsewhere, std::vector<int>{left});
        // LIEN, DMV2 and FORM1 as the other run left them.
        const std::string kept = stamps(kit, left);
        EXPECT_EQ(kept.substr(0, 9) + kept.substr(kept.size() - 22),
                  "20260309 94071118990000006666 T")
            << kept;
        for (const std::string& n : k.list) {
            if (std::stoi(n) == left) continue;
            EXPECT_NE(stamps(kit, std::stoi(n)).find(kBatch), std::string::npos) << n;
        }
        EXPECT_NE(batchEndWord(outcome).find("was left as it is: " + std::to_string(left) + "."),
                  std::string::npos)
            << batchEndWord(outcome);
    }
}

// Customer copies list the batch when the run starts: an order taken back from the batch
// elsewhere while an earlier one prints is not copied.
TEST_F(BatchRuns, CustomerCopiesLeaveAnOrderTakenOutOfTheBatchMeanwhile) {
    for (int order : {1001, 1006}) preset(order, run.mailDate, 0, 0, kBatch);
    TXbDataSet& orders = kit.data->tbOrders;
    orders.SetFilter("DMV2 = \"" + std::string(kBatch) + "\"");
    orders.SetFiltered(true);
    orders.Refresh();
    BatchPackets packets = lienPackets();
    packets.shortVehCustomer = [&](DocumentContext& dc) {
        lienPackets().shortVehCustomer(dc);
        stampElsewhere(kit, 1006, "");
    };
    run.type = PrintType::CustomerPackets;
    const BatchOutcome outcome = vehiclesWith(packets);
    EXPECT_EQ(jobsOf(kit.recorder()).size(), 1u);
    EXPECT_EQ(outcome.printedElsewhere, std::vector<int>{1006});
    EXPECT_EQ(stamps(kit, 1006), "- - - - F");
}

// The run holds each order's record lock from its check to its stamps: no other workstation can
// print or stamp it meanwhile. An order another workstation holds fails with the engine's word
// and the run goes on.
TEST_F(BatchRuns, AnOrderIsHeldLockedWhileItPrintsAndOneHeldElsewhereIsPassedOver) {
    bool heldWhilePrinting = false;
    BatchPackets packets = lienPackets();
    packets.shortVehMailing = [&](DocumentContext& dc) {
        lienPackets().shortVehMailing(dc);
        heldWhilePrinting = lockedForAnother(kit, 1001);
    };
    const auto other = ordersElsewhere(kit);
    ASSERT_TRUE(other->Locate("ORDER", Variant(1006), 0));
    other->Edit();
    select({"1001", "1006", "1008"});
    kit.dialogs.expectMessage(ui::MessageKind::Error,
                              "Error with Order#: 1006.\r\nRecord is locked by another user");
    BatchOutcome outcome;
    {
        ui::LongRun longRun;
        outcome = vehiclesWith(packets);
    }
    other->Cancel();
    EXPECT_TRUE(heldWhilePrinting);
    EXPECT_FALSE(lockedForAnother(kit, 1001));
    EXPECT_EQ(outcome.printed, 2);
    EXPECT_TRUE(outcome.printedElsewhere.empty());
    EXPECT_EQ(stamps(kit, 1006), "- - - - -");
    EXPECT_EQ(stamps(kit, 1008), "20260310 20260325 20260310 94071118990000000018 T");
}

// A number other orders already hold for the day is found, whatever longer number begins with
// it and whatever the batch itself holds.
TEST_F(BatchRuns, TheOrdersAlreadyMailedUnderANumberThatDay) {
    for (int order : {1001, 1004, 1011}) preset(order, run.mailDate, 0, 0, kBatch);
    preset(1006, day(2026, 3, 9), 0, 0, kBatch);
    preset(1008, run.mailDate, 0, 0, std::string(kBatch) + "55");
    EXPECT_EQ(ordersMailedUnder(kit.data->tbSingleOrder, kBatch, run.mailDate, {"1004"}),
              (std::vector<int>{1001, 1011}));
    EXPECT_TRUE(ordersMailedUnder(kit.data->tbSingleOrder, "94071118990000000025", run.mailDate, {})
                    .empty());
    EXPECT_EQ(numberUsedQuestion(kBatch, run.mailDate, {1001, 1002, 1011}),
              "The certified number 94071118990000000018 was already used on 03/10/2026 for 3 "
              "other orders: 1001\x96"
              "1002, 1011. Print this batch under the same number?");
}

TEST_F(BatchRuns, BillsOfSalePrintForTheShortAndFinalVehiclesOfTheMailDate) {
    TXbDataSet& customers = kit.data->tbCustomers;
    ASSERT_TRUE(customers.Locate("CUSCODE", Variant("B1"), 0));
    customers.Edit();
    customers.FieldByName("USENEWBS").SetAsBoolean(true);
    customers.Post();
    for (int order : {1001, 1003, 1006, 1008}) preset(order, run.mailDate, 0, 0);
    preset(1002, day(2026, 3, 11), 0, 0);
    DocumentContext c = kit.context();
    AllBillOfSales(c, run);
    // 1001 and 1006, each followed by a new page, on one simplex job.
    const std::vector<std::string> texts = textsOf(kit.recorder().ops());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1001-REF1001"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1006-REF1006"), 1);
    for (const char* other : {"1002-REF1002", "1003-REF1003", "1008-REF1008"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), other), 0) << other;
    EXPECT_EQ(jobsOf(kit.recorder()), (std::vector<std::string>{"New Bill of Sales: np np"}));
    EXPECT_FALSE(kit.data->tbSingleOrder.Filtered());
}

// A run to a PDF file killed at several points (in a child process): the file holds every
// order whose job ended, and exactly those orders carry the batch's stamps.
TEST(BatchRunKills, AKilledRunLeavesAFileAndStampsThatAgree) {
    const std::vector<std::string> selected = {"1001", "1004", "1006", "1008", "1002"};
    const struct Case {
        const char* label;
        int killInOrder;     // killed while this order's pages are drawn (0: never)
        int killAfterOrder;  // killed once this order is done (-1: never)
    } cases[] = {
        {"in the first order", 1001, -1},
        {"in the third order", 1006, -1},
        {"between the second and third", 0, 1},
        {"after the last", 0, 4},
        {"not at all", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DocumentKit kit;
        kit.company.Load();
        ScratchDir out;
        const std::string pdf = out.file("batch.pdf");

        // Each order prints its number on each of its pages.
        const BatchPackets::Packet packet = [&](DocumentContext& dc) {
            dc.frame.Printer().PrintXY(1, 1, "PAGE-" + std::to_string(dc.order.Order));
            if (dc.order.Order == c.killInOrder) ::raise(SIGKILL);
        };
        BatchPackets packets;
        for (auto* p : {&packets.shortVehMailing, &packets.shortVehCustomer,
                        &packets.longVehAppsMailing, &packets.longVehAppsCustomer,
                        &packets.longVehFinalMailing, &packets.longVehFinalCustomer,
                        &packets.disposalVehMailing, &packets.disposalVehCustomer})
            *p = packet;

        const pid_t child = ::fork();
        if (child == 0) {
            TReportPrinter printer(std::make_unique<PdfBackend>(pdf));
            DocumentContext dc = kit.context(printer);
            kit.state.SelectedLiens = selected;
            BatchRun run;
            run.mailDate = dates::EncodeDate(2026, 3, 10);
            run.certNumber = kBatch;
            run.progress = [&](int position, int) {
                if (position == c.killAfterOrder) ::raise(SIGKILL);
            };
            bVLien(dc, run, packets);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool killed = c.killInOrder != 0 || c.killAfterOrder >= 0;
        ASSERT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, killed) << status;

        std::set<std::string> printed;
        if (QFileInfo::exists(QString::fromStdString(pdf)))
            for (const Word& w : allWords(pdf))
                if (w.text.rfind("PAGE-", 0) == 0) printed.insert(w.text.substr(5));
        std::set<std::string> stamped;
        for (const std::string& order : selected)
            if (stamps(kit, std::stoi(order)).find(kBatch) != std::string::npos)
                stamped.insert(order);
        EXPECT_EQ(stamped, printed);
        // The orders before the kill went out whole.
        size_t before = selected.size();
        if (c.killInOrder != 0)
            before = static_cast<size_t>(
                std::find(selected.begin(), selected.end(), std::to_string(c.killInOrder)) -
                selected.begin());
        else if (c.killAfterOrder >= 0)
            before = static_cast<size_t>(c.killAfterOrder) + 1;
        EXPECT_EQ(printed, std::set<std::string>(selected.begin(), selected.begin() + before));
    }
}

// A printer that cannot start the job puts no page out: no order of the run is stamped.
TEST(BatchRunKills, AJobThatCannotStartStampsNothing) {
    DocumentKit kit({.printerFailsToStart = true});
    kit.company.Load();
    kit.state.SelectedLiens = {"1001", "1006"};
    kit.dialogs.expectMessage(ui::MessageKind::Error, "Error with Order#: 1001.")
        .expectMessage(ui::MessageKind::Error, "Error with Order#: 1006.");
    BatchRun run;
    run.mailDate = dates::EncodeDate(2026, 3, 10);
    run.certNumber = kBatch;
    DocumentContext c = kit.context();
    bVLien(c, run);
    EXPECT_EQ(stamps(kit, 1001), "- - - - -");
    EXPECT_EQ(stamps(kit, 1006), "- - - - -");
}

}  // namespace

}  // namespace batch_runs_test
