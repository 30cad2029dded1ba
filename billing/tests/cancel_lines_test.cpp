/*
 * Tests the three cancellation-fee commands, CancelLongLien, BillCanceledLiens and Acqusitions, on
 * a BillingKit's made data folder, reading the detail lines they write back through kit.linesOf.
 * Helpers count print jobs and printed texts in the kit's print recorder, append rows straight to
 * AJOB.DBF, and check that each detail line's RECNO column equals its record number. Each test
 * queues its expected messages and questions on the kit's dialogs before it calls a command, and
 * user.pending() of 0 afterwards shows that every queued expectation was used.
 */
#include "billing/cancel_lines.h"

#include <gtest/gtest.h>

#include "billing/batch_liens.h"
#include "data/data_module.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/billing_kit.h"
#include "xb_dataset.h"
#include "xb_fault.h"

namespace cancel_lines_test {

namespace {

using ui::MessageKind;

// Two decimals, so amounts compare as text such as "35.00".
std::string money(Currency c) { return c.toString(2); }

// A job is counted for each Begin op in the recorder, so two runs that each print show as 2.
int jobsPrinted(BillingKit& kit) {
    int jobs = 0;
    for (const PrintOp& op : kit.recorder().ops())
        if (op.kind == PrintOp::Kind::Begin) ++jobs;
    return jobs;
}

// Only an exact match of a whole Text op counts; a text that is merely contained in a longer op is
// not found.
bool printed(BillingKit& kit, const std::string& text) {
    for (const PrintOp& op : kit.recorder().ops())
        if (op.kind == PrintOp::Kind::Text && op.text == text) return true;
    return false;
}

// An order row of the acquisitions table AJOB.DBF.
void addAcquisition(BillingKit& kit, int order, const std::string& hold,
                    const std::string& mailed) {
    // The table opens with its CDX index so the index follows the appended row on Post; the mailed
    // date goes into the LIEN column.
    TXbDataSet ajob;
    ajob.SetDatabaseName(kit.data->DataFolder());
    ajob.SetTableName("AJOB.DBF");
    ajob.SetIndexFiles({"AJOB.CDX"});
    ajob.Open();
    ajob.Append();
    ajob.FieldByName("ORDER").SetAsInteger(order);
    ajob.FieldByName("HOLD").SetAsString(hold);
    ajob.FieldByName("LIEN").SetAsString(mailed);
    ajob.Post();
    ajob.Close();
}

// Every live line's RECNO column holds its record number.
void expectRecnoIsRecord(BillingKit& kit) {
    TXbDataSet& detail = kit.data->tbDetail;
    // Filtering is switched off so every live row is visited, and EXPECT_GT keeps the check from
    // passing on an empty table.
    detail.SetFiltered(false);
    int lines = 0;
    for (detail.First(); !detail.Eof(); detail.Next(), ++lines)
        EXPECT_EQ(detail.FieldByName("RECNO").AsInteger(), detail.RecNo());
    EXPECT_GT(lines, 0);
}

}  // namespace

TEST(CancelLinesTest, CancelLongLienPrintsEachTimeButBillsTheCancellationOnce) {
    BillingKit kit;
    kit.addOrder(5001, "LL", "VAR1", "06/01/2026");
    kit.addParty(5001, "R", "OWNER A");
    kit.addOrder(5002, "SL", "VAR1", "06/01/2026");
    kit.loadOrder(5001);
    // Each run ends with its word, also the one that finds the line already written.
    auto& user = kit.dialogs;
    user.expectMessage(MessageKind::Information,
                       "The cancellation fee line of order 5001 was written; the next invoice "
                       "run bills it.");
    // The second call on the same order adds no line, yet jobsPrinted below still counts 2: the
    // notice prints on every run.
    CancelLongLien(kit.billing);
    user.expectMessage(MessageKind::Information,
                       "Order 5001 already has its cancellation fee line: nothing was added.");
    CancelLongLien(kit.billing);
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(jobsPrinted(kit), 2);
    EXPECT_TRUE(printed(kit, "Lien Satisfied"));
    EXPECT_TRUE(printed(kit, "OWNER A"));  // the order's own parties, collected for it
    EXPECT_FALSE(kit.state.LienSatisfiedMode);
    std::vector<TDetailLine> lines = kit.linesOf(5001);
    ASSERT_EQ(lines.size(), 1u);
    // The fee goes to Cancel, not Lien_Fee, and Control is the mail date as yyyymmdd followed by
    // the order number: 20260601 and 5001 give "202606015001".
    EXPECT_EQ(money(lines[0].Cancel), "35.00");
    EXPECT_EQ(money(lines[0].Lien_Fee), "0.00");
    EXPECT_EQ(money(lines[0].Payment), "7.00");
    EXPECT_EQ(lines[0].Code, "");
    EXPECT_EQ(lines[0].InvNo, 0);
    EXPECT_EQ(lines[0].Date, dates::EncodeDate(2026, 4, 1));  // today, without the time
    EXPECT_EQ(lines[0].Mailed, dates::EncodeDate(2026, 6, 1));
    EXPECT_EQ(lines[0].Control, "202606015001");

    // Not a long lien: the user is asked; No bills nothing, Yes writes the line and prints
    // nothing.
    kit.loadOrder(5002);
    const QString question =
        "Order 5002 is not a long lien.  Bill a cancellation fee for it anyway?";
    // The answer false stands for No, and the test then expects no line for 5002 at all.
    user.expectQuestion(question, false);
    CancelLongLien(kit.billing);
    EXPECT_TRUE(kit.linesOf(5002).empty());
    user.expectQuestion(question, true);
    user.expectMessage(MessageKind::Information,
                       "The cancellation fee line of order 5002 was written; the next invoice "
                       "run bills it.");
    CancelLongLien(kit.billing);
    EXPECT_EQ(user.pending(), 0);
    // Still 2 jobs: the Yes path writes the line for 5002 but prints nothing.
    EXPECT_EQ(jobsPrinted(kit), 2);
    EXPECT_EQ(kit.linesOf(5002).size(), 1u);
}

TEST(CancelLinesTest, CancelLongLienAfterBatchLiensStillBillsTheCancellation) {
    BillingKit kit;
    kit.addOrder(5011, "LL", "VAR1", "06/03/2026");
    kit.mailDate = "06/03/2026";
    StartInvoices(kit.billing);
    kit.loadOrder(5011);
    kit.dialogs.expectMessage(MessageKind::Information,
                              "The cancellation fee line of order 5011 was written; the next "
                              "invoice run bills it.");
    kit.dialogs.expectMessage(
        MessageKind::Information,
        "Order 5011 already has its cancellation fee line: nothing was added.");
    CancelLongLien(kit.billing);
    CancelLongLien(kit.billing);
    const std::vector<TDetailLine> lines = kit.linesOf(5011);
    // StartInvoices has already written the application line (Lien_Fee 62.63) under the same
    // Control; the first cancel adds a second line and the second cancel finds it and adds none.
    ASSERT_EQ(lines.size(), 2u);  // the application phase and one cancellation
    EXPECT_EQ(lines[0].Control, lines[1].Control);
    EXPECT_EQ(money(lines[0].Lien_Fee) + "/" + money(lines[1].Cancel), "62.63/35.00");
    expectRecnoIsRecord(kit);
}

TEST(CancelLinesTest, BillCanceledLiensBillsEachCanceledOrderOfTheDateOnce) {
    BillingKit kit;
    kit.mailDate = "06/02/2026";
    kit.addOrder(5101, "CB", "VAR1", kit.mailDate);
    kit.addOrder(5102, "CL", "VAR1", kit.mailDate);
    kit.addOrder(5103, "SL", "VAR1", kit.mailDate);
    kit.addOrder(5104, "CB", "FLAT2", "06/09/2026");
    BillCanceledLiens(kit.billing);
    BillCanceledLiens(kit.billing);
    // The second run adds no line but still counts as an invoice run.
    EXPECT_EQ(kit.invoiceRuns, 2);  // the invoice run follows every time
    const std::vector<TDetailLine> lines = kit.linesOf(5101);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(money(lines[0].Lien_Fee), "35.00");
    EXPECT_EQ(money(lines[0].Cancel), "0.00");
    EXPECT_EQ(lines[0].Code, "9");
    EXPECT_EQ(lines[0].CusCode, "VAR1");
    // Only the CB order of the mail date is billed; the CL and SL orders of that date and the CB
    // order of another date get no line.
    EXPECT_EQ(lines[0].Control, "202606025101");
    for (int order : {5102, 5103, 5104}) EXPECT_TRUE(kit.linesOf(order).empty()) << order;
    expectRecnoIsRecord(kit);
}

TEST(CancelLinesTest, AcqusitionsBillsFromTheAcquisitionsTableAndAlwaysSwitchesBack) {
    BillingKit kit;
    kit.mailDate = "06/04/2026";
    kit.addOrder(5201, "AK", "VAR1", kit.mailDate);
    addAcquisition(kit, 5201, "AK", kit.mailDate);
    addAcquisition(kit, 5202, "AK", kit.mailDate);  // not in JOB.DBF: nothing to bill
    kit.addOrder(5203, "SL", "VAR1", kit.mailDate);
    addAcquisition(kit, 5203, "SL", kit.mailDate);
    kit.addOrder(5204, "AK", "VAR1", kit.mailDate);  // not an acquisition of AJOB.DBF
    // Only 5201 is both in AJOB.DBF and in JOB.DBF as AK, so it alone is billed (20.00, code "9").
    Acqusitions(kit.billing);
    const std::vector<TDetailLine> lines = kit.linesOf(5201);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(money(lines[0].Lien_Fee), "20.00");
    EXPECT_EQ(lines[0].Code, "9");
    for (int order : {5202, 5203, 5204}) EXPECT_TRUE(kit.linesOf(order).empty()) << order;
    expectRecnoIsRecord(kit);
    TXbDataSet& orders = kit.data->tbInvOrders;
    // The shared orders dataset is pointed at AJOB.DBF during the run and must be back on JOB.DBF
    // afterwards.
    EXPECT_EQ(orders.TableName(), "JOB.DBF");
    // No handle on the table outlives the run.
    EXPECT_FALSE(orders.Active());

    // An engine error while the line is written: the message, and the dataset back on JOB.DBF.
    kit.addOrder(5205, "AK", "VAR1", "06/05/2026");
    addAcquisition(kit, 5205, "AK", "06/05/2026");
    kit.mailDate = "06/05/2026";
    {
        ui::SilentUserDialogs user;
        // The plan fails the first write; SilentUserDialogs collects the message, and the plan is
        // cleared before the checks so later opens work normally.
        xbfault::SetPlan({xbfault::kWrite, 1, xbfault::Action::Fail});
        Acqusitions(kit.billing);
        xbfault::ClearPlan();
        ASSERT_EQ(user.messages().size(), 1);
        EXPECT_TRUE(user.messages()[0].contains("writing")) << user.messages()[0].toStdString();
    }
    EXPECT_EQ(orders.TableName(), "JOB.DBF");
    ASSERT_EQ(orders.IndexFiles().Count(), 1);
    EXPECT_EQ(orders.IndexFiles()[0], "JOB.CDX");
    EXPECT_FALSE(orders.Active());
    // Opening and reading the table shows JOB.DBF is still usable after the failed run.
    orders.Open();
    orders.First();
    EXPECT_FALSE(orders.Eof());
}

}  // namespace cancel_lines_test
