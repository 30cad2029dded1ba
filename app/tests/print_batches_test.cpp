#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/dialogs/date_box.h"
#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "app/print/dialog_dates.h"
#include "app/print/frm_print_job_selection.h"
#include "app/print/frm_select_batch.h"
#include "app/print/frm_select_liens.h"
#include "app/print/print_tab.h"
#include "data/company.h"
#include "data/data_module.h"
#include "documents/batch_runs.h"
#include "documents/cert_numbers.h"
#include "documents/document_context.h"
#include "platform/dataset/mem_dataset.h"
#include "platform/paths/windows_path.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/radio_group.h"
#include "support/data_folder_fixture.h"
#include "support/main_window_fixture.h"
#include "support/recorded_pages.h"
#include "support/window_printer.h"
#include "xb_fault.h"

namespace print_batches_test {

namespace {

constexpr const char* kBatch = "94071118990000000018";
constexpr const char* kMixedWarning =
    "Warning Customer packets and Mailing packets\n\rare mixed together.  If you print to PDF "
    "you\n\rshould not email PDFs to your customers!";

// The main window over three requested orders (two short vehicles, a short boat) and an order
// printed before, with a recording printer.
class PrintBatches : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addRow("tbCustomers", {{"CUSCODE", "B1"}, {"CNAME", "BAY TOW"}});
        for (const auto& [order, hold] :
             {std::pair{"1001", "SL"}, std::pair{"1002", "SL"}, std::pair{"1003", "SB"}})
            f.addRow("tbOrders", {{"ORDER", order},
                                  {"HOLD", hold},
                                  {"CUSTOMER", "B1"},
                                  {"REQNO", "RQ"},
                                  {"STATE", "CA"}});
        f.addRow("tbOrders", {{"ORDER", "1004"},
                              {"HOLD", "SL"},
                              {"CUSTOMER", "B1"},
                              {"REQNO", "RQ"},
                              {"FORM1", "T"}});
        f.start();
        printer = std::make_unique<WindowPrinter>(w());
        recorder = &printer->recorder();
    }
    TfrmMain& w() { return *f.frm; }
    TPrintTab& tab() { return *w().Print; }
    std::string stored(int recNo, const char* column) {
        std::string v = storedColumn(f.ws.dataFolder(), "JOB.DBF", recNo, column);
        while (!v.empty() && v.back() == ' ') v.pop_back();
        return v;
    }

    // The order as a batch under kBatch mailed on 03/10/2026 left it.
    void markMailed(int order) {
        TXbDataSet& orders = w().dm().tbOrders;
        ASSERT_TRUE(orders.Locate("ORDER", Variant(order), 0));
        orders.Edit();
        orders.FieldByName("DMV2").SetAsString(kBatch);
        orders.FieldByName("LIEN").SetAsString("03/10/2026");
        orders.Post();
    }

    // Print > Liens > Vehicles, a full batch (or `job`), the picker's rows `rows` (from 0) added.
    void prepareVehicles(std::vector<int> rows, int job = TfrmPrintJobSelection::FullBatch) {
        f.dialogs.expectDialog("frmPrintJobSelection", [job](QDialog& d) {
            auto& dialog = static_cast<TfrmPrintJobSelection&>(d);
            dialog.RzRadioGroup1->setItemIndex(job);
            EXPECT_TRUE(dialog.edCertNumber->isHidden());
            return int(QDialog::Accepted);
        });
        if (job == TfrmPrintJobSelection::FullBatch)
            f.dialogs.expectMessage(ui::MessageKind::Information, kMixedWarning);
        f.dialogs.expectDialog("frmSelectLiens", [rows](QDialog& d) {
            auto& picker = static_cast<TfrmSelectLiens&>(d);
            EXPECT_EQ(picker.tbReady->RecordCount(), 2);  // neither the boat nor the printed one
            if (rows.empty()) return picker.result();
            picker.grid->clearSelection();
            for (int row : rows)
                picker.grid->selectionModel()->select(
                    picker.grid->model()->index(row, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            picker.RzBitBtn3->click();
            picker.btnOrdClose->click();
            return int(QDialog::Accepted);
        });
        w().Handlers.call("Vehicles1Click");
    }

    MainWindowFixture f;
    std::unique_ptr<WindowPrinter> printer;
    RecordingBackend* recorder = nullptr;
};

TEST_F(PrintBatches, AVehicleBatchFromThePickerToTheStampsOfItsOrders) {
    prepareVehicles({0, 1});
    EXPECT_FALSE(tab().Panel1->isHidden());
    EXPECT_EQ(w().PageControl->currentIndex(), pgPrint);
    EXPECT_EQ(tab().edSelectedLiens->text(), "2");
    EXPECT_EQ(tab().rgPrintType->itemIndex(), 0);
    EXPECT_EQ(w().PrintState.SelectedLiens, (std::vector<std::string>{"1001", "1002"}));

    // Typed in groups, as the receipt prints it: the run takes the number without the blanks.
    QTest::keyClicks(tab().edCertNumber, "9407 1118 9900 0000 0018");
    tab().setMailDate(dates::EncodeDate(2026, 3, 10));
    // A new data folder has no forms: the run says so once, among its boxes, before its word.
    f.expectMissingForms("168a, 668");
    f.dialogs.expectMessage(ui::MessageKind::Information, "Done: 2 orders printed.");
    tab().btnOk->click();

    EXPECT_EQ(
        jobsOf(*recorder),
        (std::vector<std::string>{"begin \"Full Packet - SL - 1001\" portrait duplex copies 1",
                                  "begin \"Full Packet - SL - 1002\" portrait duplex copies 1"}));
    for (int recNo : {1, 2}) {
        EXPECT_EQ(stored(recNo, "LIEN"), "20260310");
        EXPECT_EQ(stored(recNo, "DMV2"), kBatch);
        EXPECT_EQ(stored(recNo, "FORM1"), "T");
    }
    EXPECT_EQ(stored(3, "LIEN"), "");
    EXPECT_TRUE(tab().Panel1->isHidden());
    EXPECT_EQ(w().PageControl->currentIndex(), pgOrders);
    EXPECT_EQ(w().dm().tbOrders.IndexName(), "JB");
    EXPECT_FALSE(w().dm().tbOrders.Filtered());
}

// The mail date is today from the start; a day typed stays through activations of the window,
// and only the program's own day moves on when a new day begins.
TEST_F(PrintBatches, ATypedMailDateStaysAndOnlyTheProgramsOwnDayFollowsTheCalendar) {
    TDateBox& box = *tab().edMailDate;
    EXPECT_EQ(box.date(), QDate::currentDate());
    const TDateTime monday = dates::EncodeDate(2026, 12, 14) + 0.4;
    tab().startDay(monday);
    tab().followToday(monday + 0.5);
    EXPECT_EQ(box.date(), QDate(2026, 12, 14));
    tab().followToday(monday + 1);
    EXPECT_EQ(box.date(), QDate(2026, 12, 15));

    box.setDate(QDate(2026, 12, 29));
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w(), &activated);
    tab().followToday(monday + 2);
    EXPECT_EQ(box.date(), QDate(2026, 12, 29));
    EXPECT_EQ(std::floor(tab().mailDate()), dates::EncodeDate(2026, 12, 29));
    // A day a command chose stays too.
    tab().setMailDate(dates::EncodeDate(2026, 12, 30));
    tab().followToday(monday + 3);
    EXPECT_EQ(box.date(), QDate(2026, 12, 30));
}

// A mailing-copies set-up gives the box the program's own day, which a new day moves on,
// while a day typed after it stays.
TEST_F(PrintBatches, AMailingCopiesSetUpDayFollowsTheCalendarUntilADayIsTyped) {
    prepareVehicles({0}, TfrmPrintJobSelection::MailingCopiesOnly);
    ASSERT_EQ(w().PageControl->currentIndex(), pgPrint);
    TDateBox& box = *tab().edMailDate;
    const TDateTime now = dates::Now();
    ASSERT_EQ(box.date(), dateOfDay(now));
    tab().followToday(now + 1);
    EXPECT_EQ(box.date(), dateOfDay(now + 1));
    box.clear();
    QTest::keyClicks(&box, "12292026");
    tab().followToday(now + 2);
    EXPECT_EQ(box.date(), QDate(2026, 12, 29));
}

// Showing the eSheet tab gives the cover-sheet tick the company's setting, until the user ticks
// or clears it on the Print tab: that choice outlives later visits.
TEST_F(PrintBatches, ACoverSheetTickTheUserChoseOutlivesAVisitToTheESheet) {
    QCheckBox& cover = *tab().ckCoverSheet;
    const auto visitESheet = [&](bool companyCover) {
        w().CurrentCompany->Cover = companyCover;
        w().CurrentCompany->Save();
        w().PageControl->setCurrentIndex(pgESheet);
        w().PageControl->setCurrentIndex(pgPrint);
    };
    visitESheet(true);
    EXPECT_TRUE(cover.isChecked());
    visitESheet(false);
    EXPECT_FALSE(cover.isChecked());
    cover.click();
    visitESheet(false);
    EXPECT_TRUE(cover.isChecked());
    visitESheet(true);
    cover.click();
    visitESheet(true);
    EXPECT_FALSE(cover.isChecked());
}

// Nothing picked: SelectedLiens is emptied, also of the batch before, and the tab stays shut.
TEST_F(PrintBatches, ClosingThePickerWithNothingPickedOpensNoPrintTab) {
    w().PrintState.SelectedLiens = {"1001"};
    prepareVehicles({});
    EXPECT_TRUE(w().PrintState.SelectedLiens.empty());
    EXPECT_NE(w().PageControl->currentIndex(), pgPrint);
    EXPECT_EQ(tab().edSelectedLiens->text(), "0");
}

// A bad number or a holiday mail date: the message, nothing printed, the tab stays open.
TEST_F(PrintBatches, OkRefusesABadNumberAndAHolidayMailDate) {
    prepareVehicles({0});
    w().CurrentCompany->FHoliday = true;
    const struct {
        const char* number;
        TDateTime mailDate;
        ui::MessageKind kind;
        const char* message;
    } cases[] = {
        {"94071118990000000017", dates::EncodeDate(2026, 3, 10), ui::MessageKind::Error,
         "Sorry!  Your Cert Number is invalid."},
        {"' OR .T. OR '", dates::EncodeDate(2026, 3, 10), ui::MessageKind::Error,
         "Sorry!  Your Cert Number is invalid."},
        {kBatch, dates::EncodeDate(2026, 11, 26), ui::MessageKind::Error,
         "Sorry!  The mailing date you have selected is a Holiday."},
    };
    for (const auto& c : cases) {
        tab().edCertNumber->setText(c.number);
        tab().setMailDate(c.mailDate);
        f.dialogs.expectMessage(c.kind, c.message);
        tab().btnOk->click();
        EXPECT_TRUE(recorder->ops().empty());
        EXPECT_FALSE(tab().Panel1->isHidden());
        EXPECT_NE(stored(1, "FORM1"), "T");
    }
}

// A mail date box without a real day: OK names it and waits in it; nothing is printed.
TEST_F(PrintBatches, OkRefusesAMailDateWithoutADay) {
    prepareVehicles({0});
    tab().edCertNumber->setText(kBatch);
    tab().edMailDate->clear();
    QTest::keyClicks(tab().edMailDate, "0345");
    f.dialogs.expectMessage(ui::MessageKind::Error, "'0345' is not a valid date");
    tab().btnOk->click();
    EXPECT_TRUE(recorder->ops().empty());
    EXPECT_FALSE(tab().Panel1->isHidden());
    EXPECT_EQ(tab().focusWidget(), tab().edMailDate);
    EXPECT_NE(stored(1, "FORM1"), "T");
}

// A second run that finds nothing to print puts the tab back to rest: no "Selected Liens" of
// the run before, only the word of where a run starts.
TEST_F(PrintBatches, ARunThatPicksNothingPutsThePrintTabBackToRest) {
    prepareVehicles({0});
    EXPECT_EQ(tab().edSelectedLiens->text(), "1");
    prepareVehicles({});
    EXPECT_EQ(tab().edSelectedLiens->text(), "0");
    EXPECT_TRUE(tab().Panel1->isHidden());
    ASSERT_TRUE(w().showPage(pgPrint));
    EXPECT_FALSE(tab().Panel1->isVisibleTo(&tab()));
    EXPECT_TRUE(tab().findChild<QWidget*>("lbPrintHint")->isVisibleTo(&tab()));
}

// Cancel pressed while the run prints: the order in hand is finished and stamped, the next is
// untouched.
TEST_F(PrintBatches, CancelDuringTheRunStopsItBeforeTheNextOrder) {
    prepareVehicles({0, 1});
    tab().edCertNumber->setText(kBatch);
    tab().setMailDate(dates::EncodeDate(2026, 3, 10));
    QTimer::singleShot(0, tab().btnCancelPrint, [this] { tab().btnCancelPrint->click(); });
    f.expectMissingForms("168a, 668");
    f.dialogs.expectMessage(ui::MessageKind::Information,
                            "Stopped after 1 of 2 orders; 1 printed, 1 not printed.");
    tab().btnOk->click();
    EXPECT_EQ(stored(1, "DMV2"), kBatch);
    EXPECT_EQ(stored(1, "FORM1"), "T");
    EXPECT_EQ(stored(2, "DMV2"), "");
    EXPECT_EQ(stored(2, "LIEN"), "");
    EXPECT_NE(stored(2, "FORM1"), "T");
    EXPECT_TRUE(tab().btnOk->isEnabled());
}

// The disk fills as the second order's stamps are stored: one box, after the run, names it as
// printed but not marked with the disk full as the reason; the first keeps its stamps.
TEST_F(PrintBatches, AStampThatCannotBeStoredStopsTheRunWithOneBox) {
    prepareVehicles({0, 1});
    tab().edCertNumber->setText(kBatch);
    tab().setMailDate(dates::EncodeDate(2026, 3, 10));
    // Armed once the second order is loaded: its stamps are the next write.
    bool armed = false;
    w().dm().tbSingleOrder.AfterScroll = [&armed](TDataSet& ds) {
        if (armed || ds.FieldByName("ORDER").AsInteger() != 1002) return;
        armed = true;
        xbfault::SetPlan({xbfault::kWrite, 1, xbfault::Action::Fail});
    };
    const std::string journal =
        paths::mapWindowsPath(w().dm().tbSingleOrder.ResolveFolder()) + "JOB.jnl";
    f.expectMissingForms("168a, 668");
    f.dialogs.expectMessage(
        ui::MessageKind::Error,
        QString::fromStdString("The pages of order 1002 came out, but it is not marked printed."
                               "\r\nThe disk is full: Error writing to " +
                               journal +
                               ".\r\nThe run stopped there: nothing after order 1002 was "
                               "printed."));
    tab().btnOk->click();
    w().dm().tbSingleOrder.AfterScroll = nullptr;
    xbfault::ClearPlan();
    EXPECT_EQ(jobsOf(*recorder).size(), 2u);
    EXPECT_EQ(stored(1, "FORM1"), "T");
    EXPECT_EQ(stored(2, "DMV2"), "");
    EXPECT_NE(stored(2, "FORM1"), "T");
}

// Customer copies of a printed batch: the number is checked before the batch is filtered, and
// Ok prints the customer packets of the batch's orders without stamping them again.
TEST_F(PrintBatches, CustomerCopiesPrintTheBatchOfTheDialogsNumberAndDate) {
    for (int order : {1001, 1004}) markMailed(order);
    const auto copies = [](const char* number) {
        return [number](QDialog& d) {
            auto& job = static_cast<TfrmPrintJobSelection&>(d);
            job.RzRadioGroup1->setItemIndex(TfrmPrintJobSelection::CustomerCopiesOnly);
            EXPECT_FALSE(job.edCertNumber->isHidden());
            job.edCertNumber->setText(number);
            job.edMailDate->setDate(QDate(2026, 3, 10));
            return int(QDialog::Accepted);
        };
    };
    f.dialogs.expectDialog("frmPrintJobSelection", copies("' OR .T. OR '"));
    f.dialogs.expectMessage(ui::MessageKind::Error, "Sorry!  Your Cert Number is invalid.");
    w().Handlers.call("Vehicles1Click");
    EXPECT_TRUE(tab().Panel1->isHidden());

    f.dialogs.expectDialog("frmPrintJobSelection", copies(kBatch));
    w().Handlers.call("Vehicles1Click");
    EXPECT_EQ(w().PageControl->currentIndex(), pgPrint);
    EXPECT_FALSE(tab().edSelectedLiens->isHidden());
    EXPECT_EQ(tab().edSelectedLiens->text(), "2");  // the batch's orders
    EXPECT_EQ(tab().rgPrintType->itemIndex(), 2);
    EXPECT_EQ(tab().edCertNumber->text(), kBatch);
    f.expectMissingForms("168a");
    f.dialogs.expectMessage(ui::MessageKind::Information, "Done: 2 orders printed.");
    tab().btnOk->click();
    EXPECT_EQ(jobsOf(*recorder),
              (std::vector<std::string>{
                  "begin \"Customer Packet - SL - 1001\" portrait duplex copies 1",
                  "begin \"Customer Packet - SL - 1004\" portrait duplex copies 1"}));
    EXPECT_NE(stored(1, "FORM1"), "T");
    EXPECT_EQ(stored(4, "FORM1"), "T");
}

// Two programs on one folder: a batch chosen here, the same orders printed meanwhile by another
// workstation under its own number, then this Ok: nothing is printed twice, the orders keep the
// other batch's number and day, and the last word names them.
TEST_F(PrintBatches, OrdersAnotherWorkstationPrintedSinceTheyWereChosenAreLeftAsTheyAre) {
    constexpr const char* kOther = "94071118990000006666";
    prepareVehicles({0, 1});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program's run, in its own process, over the orders it listed itself.
        int status = 1;
        try {
            w().PrintState.SelectedLiens = {"1001", "1002"};
            w().PrintState.SelectedAsListed.clear();
            BatchRun other;
            other.mailDate = dates::EncodeDate(2026, 3, 9);
            other.certNumber = kOther;
            DocumentContext c = w().Documents();
            if (bVLien(c, other).printed == 2) status = 0;
        } catch (...) {
        }
        _exit(status);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(stored(1, "DMV2"), kOther);

    tab().edCertNumber->setText(kBatch);
    tab().setMailDate(dates::EncodeDate(2026, 3, 10));
    f.dialogs.expectMessage(
        ui::MessageKind::Information,
        QString::fromUtf8("Done: 0 of 2 orders printed; 2 orders were printed by another "
                          "workstation since they were chosen and were left as they are: "
                          "1001\u20131002."));
    tab().btnOk->click();
    EXPECT_TRUE(jobsOf(*recorder).empty());
    for (int recNo : {1, 2}) {
        EXPECT_EQ(stored(recNo, "DMV2"), kOther);
        EXPECT_EQ(stored(recNo, "LIEN"), "20260309");
        EXPECT_EQ(stored(recNo, "FORM1"), "T");
    }
}

// A full batch under a number other orders went out under that day asks first: No leaves the
// tab as it is with nothing printed, Yes prints.
TEST_F(PrintBatches, ANumberOtherOrdersHoldForTheDayIsAskedAboutBeforeTheRun) {
    markMailed(1004);
    prepareVehicles({0});
    tab().edCertNumber->setText(kBatch);
    tab().setMailDate(dates::EncodeDate(2026, 3, 10));
    const QString question =
        "The certified number 94071118990000000018 was already used on 03/10/2026 for 1 other "
        "order: 1004. Print this batch under the same number?";
    f.dialogs.expectQuestion(question, false);
    tab().btnOk->click();
    EXPECT_TRUE(recorder->ops().empty());
    EXPECT_FALSE(tab().Panel1->isHidden());
    EXPECT_EQ(stored(1, "DMV2"), "");

    f.dialogs.expectQuestion(question, true);
    f.expectMissingForms("168a, 668");
    f.dialogs.expectMessage(ui::MessageKind::Information, "Done: 1 order printed.");
    tab().btnOk->click();
    EXPECT_EQ(stored(1, "DMV2"), kBatch);
    EXPECT_EQ(f.dialogs.pending(), 0);
}

// Customer copies hold the set-up's day and number: nothing typed on the tab afterwards goes on
// their forms. Cancel leaves the tab as it was made, and a full batch set up next takes the
// program's own day, never the day the customer copies left.
TEST_F(PrintBatches, EachSetUpGivesItsRunItsOwnDayAndCancelLeavesNoDayBehind) {
    markMailed(1004);
    f.dialogs.expectDialog("frmPrintJobSelection", [](QDialog& d) {
        auto& job = static_cast<TfrmPrintJobSelection&>(d);
        // The set-up proposes the program's own day.
        EXPECT_EQ(job.edMailDate->date(), dateOfDay(dates::Now()));
        job.RzRadioGroup1->setItemIndex(TfrmPrintJobSelection::CustomerCopiesOnly);
        job.edCertNumber->setText(kBatch);
        job.edMailDate->setDate(QDate(2026, 3, 10));
        return int(QDialog::Accepted);
    });
    w().Handlers.call("Vehicles1Click");
    ASSERT_EQ(w().PageControl->currentIndex(), pgPrint);
    TDateBox& box = *tab().edMailDate;
    EXPECT_EQ(box.date(), QDate(2026, 3, 10));
    EXPECT_FALSE(box.isEnabled());
    EXPECT_TRUE(tab().edCertNumber->isReadOnly());
    // A single form printed meanwhile prints its own order's number and leaves the held one.
    f.dialogs.expectDialog("frmSingle", [](QDialog& d) {
        d.findChild<TRadioGroup*>("rgForms")->setItemIndex(2);
        return int(QDialog::Accepted);
    });
    w().Handlers.call("SingleForms1Click");
    EXPECT_EQ(tab().edCertNumber->text(), kBatch);

    tab().btnCancelPrint->click();
    EXPECT_EQ(tab().Label17->text(), "Certified Mail Number:");
    EXPECT_EQ(box.date(), dateOfDay(dates::Now()));
    EXPECT_TRUE(box.isEnabled());
    EXPECT_FALSE(tab().edCertNumber->isReadOnly());

    prepareVehicles({0, 1});
    EXPECT_EQ(box.date(), dateOfDay(dates::Now()));
    tab().edCertNumber->setText(kBatch);
    f.expectMissingForms("168a, 668");
    f.dialogs.expectMessage(ui::MessageKind::Information, "Done: 2 orders printed.");
    tab().btnOk->click();
    for (int recNo : {1, 2}) {
        EXPECT_EQ(stored(recNo, "LIEN"), dates::FormatDateTime("yyyymmdd", dates::Now()));
        EXPECT_EQ(stored(recNo, "BILLED"), stored(recNo, "LIEN"));
    }
}

// Nor does a batch number reach another run: after customer copies of an earlier batch,
// cancelled, a full batch set up next offers an empty number box, and Ok without a number typed
// is refused instead of stamping the new orders with the old batch's number.
TEST_F(PrintBatches, AFullBatchNeverTakesTheNumberAnEarlierSetUpLeftInTheBox) {
    f.dialogs.expectDialog("frmPrintJobSelection", [](QDialog& d) {
        auto& job = static_cast<TfrmPrintJobSelection&>(d);
        job.RzRadioGroup1->setItemIndex(TfrmPrintJobSelection::CustomerCopiesOnly);
        job.edCertNumber->setText(kBatch);
        job.edMailDate->setDate(QDate(2026, 3, 10));
        return int(QDialog::Accepted);
    });
    w().Handlers.call("Vehicles1Click");
    ASSERT_EQ(tab().edCertNumber->text(), kBatch);
    tab().btnCancelPrint->click();

    prepareVehicles({0, 1});
    EXPECT_EQ(tab().edCertNumber->text(), "");
    f.dialogs.expectMessage(ui::MessageKind::Error, kInvalidCertNumber);
    tab().btnOk->click();
    EXPECT_TRUE(recorder->ops().empty());
    for (int recNo : {1, 2}) {
        EXPECT_EQ(stored(recNo, "LIEN"), "");
        EXPECT_EQ(stored(recNo, "DMV2"), "");
    }
}

// Boat customer copies print the set-up's batch: a boat an earlier set-up picked is neither
// printed nor stamped with the customer copies' day and number.
TEST_F(PrintBatches, BoatCustomerCopiesNeverStampTheOrdersAnEarlierSetUpPicked) {
    w().PrintState.SelectedLiens = {"1003"};
    f.dialogs.expectDialog("frmPrintJobSelection", [](QDialog& d) {
        auto& job = static_cast<TfrmPrintJobSelection&>(d);
        job.RzRadioGroup1->setItemIndex(TfrmPrintJobSelection::CustomerCopiesOnly);
        job.edCertNumber->setText(kBatch);
        job.edMailDate->setDate(QDate(2026, 3, 10));
        return int(QDialog::Accepted);
    });
    w().Handlers.call("Boats1Click");
    f.dialogs.expectMessage(ui::MessageKind::Information, "There were no orders to print.");
    tab().btnOk->click();
    EXPECT_TRUE(recorder->ops().empty());
    EXPECT_EQ(stored(3, "LIEN"), "");
    EXPECT_EQ(stored(3, "DMV2"), "");
}

// Unmark Batch checks the number before any filter and asks before it changes anything.
TEST_F(PrintBatches, UnmarkBatchChecksTheNumberAndAsksFirst) {
    markMailed(1004);
    const TXbDataSet& orders = w().dm().tbOrders;
    const auto batchDialog = [](const char* number) {
        return [number](QDialog& d) {
            auto& batch = static_cast<TfrmSelectBatch&>(d);
            EXPECT_EQ(batch.windowTitle(), "Select Batch");
            batch.dSelectDate->setDate(QDate(2026, 3, 10));
            batch.edCertNo->setText(number);
            return int(QDialog::Accepted);
        };
    };
    const std::string filterBefore = orders.Filter();
    f.dialogs.expectDialog("frmSelectBatch", batchDialog("' OR .T. OR '"));
    f.dialogs.expectMessage(ui::MessageKind::Error, "Sorry!  Your Cert Number is invalid.");
    w().Handlers.call("UnmarkBatch1Click");
    EXPECT_EQ(orders.Filter(), filterBefore);

    const std::string question = std::string("Unmark the batch ") + kBatch +
                                 " mailed 03/10/2026? Its orders can then be printed again.";
    f.dialogs.expectDialog("frmSelectBatch", batchDialog(kBatch));
    f.dialogs.expectQuestion(QString::fromStdString(question), false);
    w().Handlers.call("UnmarkBatch1Click");
    EXPECT_EQ(stored(4, "DMV2"), kBatch);

    f.dialogs.expectDialog("frmSelectBatch", batchDialog(kBatch));
    f.dialogs.expectQuestion(QString::fromStdString(question), true);
    f.dialogs.expectMessage(ui::MessageKind::Information,
                            QString::fromStdString(std::string("Done: 1 order of batch ") + kBatch +
                                                   " mailed 03/10/2026 can be printed again."));
    w().Handlers.call("UnmarkBatch1Click");
    EXPECT_EQ(stored(4, "DMV2"), "");
    EXPECT_EQ(stored(4, "FORM1"), "F");
    // Done once, the batch has nothing left to unmark, and the run says so.
    f.dialogs.expectDialog("frmSelectBatch", batchDialog(kBatch));
    f.dialogs.expectQuestion(QString::fromStdString(question), true);
    f.dialogs.expectMessage(ui::MessageKind::Information,
                            QString::fromStdString(std::string("No order of batch ") + kBatch +
                                                   " mailed 03/10/2026 was marked: nothing was "
                                                   "unmarked."));
    w().Handlers.call("UnmarkBatch1Click");

    f.dialogs.expectDialog("frmSelectBatch", cancelDialog);
    w().Handlers.call("UnmarkBatch1Click");
}

}  // namespace

}  // namespace print_batches_test
