/*
 * Checks that BillingLock keeps billing to one workstation at a time. In one process, a second
 * lock holder makes all four billing commands refuse before writing. Two separate processes run
 * Batch Liens for one date: the first is held at a file gate inside its invoice run while the
 * second runs, is refused, and ends. Then every order must have exactly one line.
 */
#include "billing/billing_lock.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "billing/batch_liens.h"
#include "billing/cancel_lines.h"
#include "data/data_module.h"
#include "platform/paths/windows_path.h"
#include "support/billing_kit.h"

namespace billing_lock_test {

namespace {

namespace fs = std::filesystem;
using ui::MessageKind;

}  // namespace

// While another workstation bills, every billing command is refused before it writes.
TEST(BillingLockTest, EveryCommandIsRefusedWhileAnotherRunHoldsTheLock) {
    BillingKit kit;
    kit.mailDate = "07/01/2026";
    kit.addOrder(6001, "SL", "VAR1", kit.mailDate);
    kit.addOrder(6002, "CB", "VAR1", kit.mailDate);
    kit.addOrder(6003, "LL", "VAR1", kit.mailDate);
    kit.loadOrder(6003);
    BillingLock other;
    // This second lock on the same data stands for another workstation's run.
    ASSERT_TRUE(other.Acquire(*kit.data));
    for (void (*command)(BillingContext&) :
         {StartInvoices, CancelLongLien, BillCanceledLiens, Acqusitions}) {
        kit.dialogs.expectMessage(MessageKind::Error, kBillingBusyMessage);
        command(kit.billing);
    }
    for (int order : {6001, 6002, 6003}) EXPECT_TRUE(kit.linesOf(order).empty()) << order;
    EXPECT_EQ(kit.invoiceRuns, 0);
    // An empty recorder shows no command got as far as any recorded operation.
    EXPECT_EQ(kit.recorder().ops().size(), 0u);
}

// Two workstations start Batch Liens for one date: the second, started while the first is in
// its invoice run, is refused, and no order is billed twice.
TEST(BillingLockTest, ASecondWorkstationsRunIsRefusedAndNoOrderIsBilledTwice) {
    BillingKit kit;
    const std::string date = "07/02/2026";
    for (int order = 6101; order <= 6140; ++order)
        kit.addOrder(order, order % 2 ? "SL" : "VL", "VAR1", date);
    // The gate folder is the handshake with the first process: the test waits for its file
    // "reached" and writes "release" to let it go on.
    const fs::path gate = fs::path(kit.ws.tempFolder()) / "gate";
    fs::create_directories(gate);
    const QString drive = QString::fromStdString(paths::driveRoot('Q'));
    const QString settings = QString::fromStdString(kit.ws.settingsFile());
    const QString dateText = QString::fromStdString(date);

    QProcess first, second;
    first.start(BILLING_RUN_PROCESS, {drive, settings, dateText, QString::fromStdString(gate)});
    // The test polls at most 1200 times 50 ms, so it waits up to 60 seconds.
    for (int i = 0; i < 1200 && !fs::exists(gate / "reached"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(gate / "reached")) << first.readAllStandardError().toStdString();
    // The second process gets no gate, so it never waits and finishes while the first still holds
    // the lock.
    second.start(BILLING_RUN_PROCESS, {drive, settings, dateText});
    ASSERT_TRUE(second.waitForFinished(60000));
    // Release comes only after the second process has ended, so all of its run fell inside the
    // first one's.
    std::ofstream(gate / "release") << "1";
    ASSERT_TRUE(first.waitForFinished(60000));

    EXPECT_EQ(QString::fromLocal8Bit(second.readAllStandardOutput()).trimmed().toStdString(),
              kBillingBusyMessage);
    EXPECT_EQ(QString::fromLocal8Bit(first.readAllStandardOutput()).trimmed().toStdString(),
              "invoice run");
    // Reopening lets this process see what the two other processes wrote.
    kit.data->CloseDatabases();
    kit.data->OpenDatabases();
    for (int order = 6101; order <= 6140; ++order)
        ASSERT_EQ(kit.linesOf(order).size(), 1u) << order;
    // The count is 5 at the start plus one for each of the 40 orders 6101 to 6140, which gives 45.
    // A double billing would raise it further.
    EXPECT_EQ(kit.customerColumn("VAR1", "COUNT"), "45");
}

}  // namespace billing_lock_test
