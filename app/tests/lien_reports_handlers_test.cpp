// The Lien Reports entries of the Print menu and the Long Lien Listing's dialog through the
// main window, their dialogs scripted, on a recording printer.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/dialogs/date_box.h"
#include "app/orders/orders_tab.h"
#include "app/print/frm_mail_log_settings.h"
#include "app/reports/frm_pick_dates.h"
#include "data/data_module.h"
#include "platform/core/exception.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "support/main_window_fixture.h"
#include "support/qt_app.h"
#include "support/window_printer.h"
#include "xb_dataset.h"

namespace lien_reports_handlers_test {

namespace {

using ui::MessageKind;

class LienReportsWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two customers are seeded: B1 named BAY TOW and C2 named COAST MARINA. The posting-sheet
        // test relies on the customer list being sorted by name, which puts B1 at index 0.
        f.addRow("tbCustomers", {{"CUSCODE", "B1"}, {"CNAME", "BAY TOW"}});
        f.addRow("tbCustomers", {{"CUSCODE", "C2"}, {"CNAME", "COAST MARINA"}});
        // Orders 1001 to 1003 belong to B1, with hold codes SL, LL and RL, and all three dates set
        // to 03/15/2024. Order 1004 belongs to C2 with hold SB and no dates, so only the first
        // three can match 03/15/2024.
        const std::vector<std::pair<const char*, const char*>> orders = {
            {"1001", "SL"}, {"1002", "LL"}, {"1003", "RL"}};
        for (const auto& [order, hold] : orders)
            f.addRow("tbOrders", {{"ORDER", order},
                                  {"CUSTOMER", "B1"},
                                  {"HOLD", hold},
                                  {"DATE", "03/15/2024"},
                                  {"LIEN", "03/15/2024"},
                                  {"SALE", "03/15/2024"}});
        f.addRow("tbOrders", {{"ORDER", "1004"}, {"CUSTOMER", "C2"}, {"HOLD", "SB"}});
        // Rows must be added before start(). The printer wraps f.frm, so it can only be built
        // after start() has created the window.
        f.start();
        printer = std::make_unique<WindowPrinter>(*f.frm);
        // The recorder is not owned by the fixture. It points into printer and stays valid only
        // while printer lives.
        recorder = &printer->recorder();
    }

    // Each call returns only the titles recorded since the previous call. The first test depends
    // on this when its last check expects an empty list after five jobs were already taken.
    std::vector<std::string> jobs() { return printer->takeJobTitles(); }

    // Invokes a main-window handler by its name, the way the menu entry would.
    void run(const char* handler) { f.frm->Handlers.call(handler); }

    MainWindowFixture f;
    RecordingBackend* recorder = nullptr;
    std::unique_ptr<WindowPrinter> printer;
};

// Builds a dialog answer that sets the date box from a day given as MM/dd/yyyy, then accepts. The
// lambda captures the pointer, so the text must outlive the dialog, which string literals do.
ui::ScriptedUserDialogs::DialogAnswer enterDay(const char* day) {
    return [day](QDialog& d) {
        d.findChild<TDateBox*>("RzDateTimeEdit1")->setDate(QDate::fromString(day, "MM/dd/yyyy"));
        return int(QDialog::Accepted);
    };
}

TEST_F(LienReportsWindow, EachEntryAsksItsDialogAndPrintsItsReport) {
    for (const char* entry : {"ForSaleList1Click", "OrdersReceived1Click"}) {
        f.dialogs.expectDialog("frmEnterDate", cancelDialog);
        run(entry);
    }
    // Cancelling each of the three dialogs in turn must print nothing, as the check below
    // confirms.
    f.dialogs.expectDialog("frmPickDates", cancelDialog);
    run("SalesReport1Click");
    EXPECT_TRUE(jobs().empty());

    // Filter index 7 is set first so the next step can show that printing the for-sale list puts
    // the orders tab back on filter 0.
    f.frm->tsOrders->setFilterIndex(7);  // "Short Liens"
    f.dialogs.expectDialog("frmEnterDate", enterDay("03/15/2024"));
    run("ForSaleList1Click");
    EXPECT_EQ(f.frm->tsOrders->filterIndex(), 0);
    f.dialogs.expectDialog("frmEnterDate", enterDay("03/15/2024"));
    run("OrdersReceived1Click");
    // Selects March 2024 as the period for the sales report.
    f.dialogs.expectDialog("frmPickDates", [](QDialog& d) {
        d.findChild<QCalendarWidget*>("StartDate")->setSelectedDate(QDate(2024, 3, 1));
        d.findChild<QCalendarWidget*>("EndDate")->setSelectedDate(QDate(2024, 3, 31));
        return int(QDialog::Accepted);
    });
    run("SalesReport1Click");
    // The full and per-customer unprocessed lien reports open no dialog here, since no expectation
    // is queued for them.
    run("FullReport1Click");
    run("CustomerReport1Click");
    EXPECT_EQ(jobs(), (std::vector<std::string>{"Vehicles For Sale List", "Orders Received",
                                                "Sales Report", "Unprocessed Lien Report",
                                                "Unprocessed Lien Report by Customer"}));
    // No order came in that day.
    f.dialogs.expectDialog("frmEnterDate", enterDay("03/16/2024"));
    // The message is queued before the run that raises it. Every expectation is consumed in the
    // order it is raised.
    f.dialogs.expectMessage(MessageKind::Information, "There are no records to print.");
    run("OrdersReceived1Click");
    EXPECT_TRUE(jobs().empty());
    // Even on the empty path, the orders table ends on index JB and unfiltered, so the handler
    // restores both.
    EXPECT_EQ(f.frm->DataModule->tbOrders.IndexName(), "JB");
    EXPECT_FALSE(f.frm->DataModule->tbOrders.Filtered());
    // A pending count of zero shows that every queued dialog and message was used.
    EXPECT_EQ(f.dialogs.pending(), 0);
}

TEST_F(LienReportsWindow, PostingSheetsAskTheirParametersAndRefuseWhatIsMissing) {
    // Each answer first checks the dialog's initial state: all three checkboxes ticked, two
    // customers listed with none selected, and a blank date. It then optionally ticks all
    // customers, selects the given list index and types the day.
    const auto answer = [](const QString& day, bool all, int customer) {
        return [=](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Report Parameters");
            for (const char* box : {"ckbLongs", "cbkShorts", "cbkDisposals"})
                EXPECT_TRUE(d.findChild<QCheckBox*>(box)->isChecked()) << box;
            auto* list = d.findChild<QComboBox*>("cbCustomers");
            EXPECT_EQ(list->count(), 2);
            EXPECT_EQ(list->currentIndex(), -1);
            // The slashes are removed before the emptiness check, so a field holding only its
            // separators still counts as blank.
            EXPECT_TRUE(d.findChild<QLineEdit*>("edReportDate")->text().remove('/').isEmpty());
            auto* allBox = d.findChild<QCheckBox*>("ckbAllCustomers");
            EXPECT_FALSE(allBox->isChecked());
            if (all) allBox->click();
            // Ticking all customers disables the customer list, and unticking it leaves the list
            // enabled.
            EXPECT_EQ(list->isEnabled(), !all);
            list->setCurrentIndex(customer);
            d.findChild<QLineEdit*>("edReportDate")->setText(day);
            return int(QDialog::Accepted);
        };
    };
    // Neither refusal prints anything. An empty date is rejected as invalid, and a single-customer
    // run with no selection fails on index -1.
    f.dialogs.expectDialog("frmReportParameters", answer("", true, -1));
    f.dialogs.expectMessage(MessageKind::Error, "'' is not a valid date");
    run("PostingSheets1Click");
    f.dialogs.expectDialog("frmReportParameters", answer("03/15/2024", false, -1));
    f.dialogs.expectMessage(MessageKind::Error, "List index out of bounds (-1)");
    run("PostingSheets1Click");
    EXPECT_TRUE(jobs().empty());

    // With all customers ticked, the missing selection is ignored and the job is titled by date
    // alone. Selecting index 0 names B1 in the title instead.
    f.dialogs.expectDialog("frmReportParameters", answer("03/15/2024", true, -1));
    run("PostingSheets1Click");
    // The names are listed by name: BAY TOW first.
    f.dialogs.expectDialog("frmReportParameters", answer("03/15/2024", false, 0));
    run("PostingSheets1Click");
    EXPECT_EQ(jobs(), (std::vector<std::string>{"Posting Sheets 03/15/2024",
                                                "Posting Sheets for B1 - 03/15/2024"}));
    EXPECT_EQ(f.dialogs.pending(), 0);
}

TEST_F(LienReportsWindow, TheLienholderDialogPrintsTheListingForItsDate) {
    f.dialogs.expectDialog("frmMailLogSettings", [](QDialog& dialog) {
        // The cast to the concrete dialog exposes its widgets. In lienholder mode the box starts
        // ticked, and the legal notice, certificate number and label are hidden, so only the
        // mailing date remains.
        auto& d = dynamic_cast<TfrmMailLogSettings&>(dialog);
        EXPECT_EQ(d.windowTitle(), "Lienholder Report Settings");
        EXPECT_TRUE(d.LienHolderReport->isChecked());
        EXPECT_TRUE(d.LegalNotice->isHidden());
        EXPECT_TRUE(d.edCertNumber->isHidden());
        EXPECT_TRUE(d.msLabel2->isHidden());
        EXPECT_FALSE(d.MailingDate->isHidden());
        d.MailingDate->setDate(QDate(2024, 3, 15));
        // btnOkClick sets the dialog's result, and the script returns that result instead of
        // forcing Accepted.
        d.btnOkClick();
        return d.result();
    });
    run("LienHolderReport1Click");
    EXPECT_EQ(jobs(), std::vector<std::string>{"Lienholder Report"});

    // The mail log's hidden box, ticked, prints the listing after the log. The number is typed
    // in groups, as the receipt prints it.
    const std::string batch = "9400100000000000000017";
    // The lambda captures batch by reference. That is safe because the lambda runs inside run()
    // while batch is still in scope.
    f.dialogs.expectDialog("frmMailLogSettings", [&](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmMailLogSettings&>(dialog);
        EXPECT_FALSE(d.LienHolderReport->isChecked());
        d.LienHolderReport->setChecked(true);
        d.MailingDate->setDate(QDate(2024, 3, 15));
        // The number is typed with spaces, but the message and the job title use batch, the same
        // 22 digits without spaces.
        QTest::keyClicks(d.edCertNumber, "9400 1000 0000 0000 0000 17");
        d.btnOkClick();
        return d.result();
    });
    // No order carries the batch: the log ends with its word all the same.
    f.dialogs.expectMessage(MessageKind::Information,
                            QString::fromStdString("No order of batch " + batch +
                                                   " mailed 03/15/2024 was found: the mail log "
                                                   "lists nothing."));
    run("MailLogClick");
    // The mail log is recorded first and the listing second.
    EXPECT_EQ(jobs(), (std::vector<std::string>{"Lien Mail Log - " + batch, "Lienholder Report"}));
    EXPECT_EQ(f.dialogs.pending(), 0);
}

// A mail log that stops at an order whose numbers cannot be stored has said that nothing after
// it was printed: the listing ticked to follow it is not printed either.
TEST_F(LienReportsWindow, AMailLogThatStopsAtAnOrderPrintsNoListingAfterIt) {
    const std::string batch = "9400100000000000000017";
    // Order 1001 is given the batch in DMV2 and one party row of type R, so the mail log has a
    // line to print for it.
    TXbDataSet& orders = f.frm->dm().tbOrders;
    ASSERT_TRUE(orders.Locate("ORDER", Variant(1001), 0));
    orders.Edit();
    orders.FieldByName("DMV2").SetAsString(batch);
    orders.Post();
    TXbDataSet& parties = f.frm->dm().tbRLI;
    parties.Append();
    parties.FieldByName("ORDER").SetAsString("1001");
    parties.FieldByName("TYPE").SetAsString("R");
    parties.FieldByName("NAME").SetAsString("JANE OWNER");
    parties.Post();
    // The hook is installed after the seeding Post, so seeding succeeds. Every later post to tbRLI
    // throws, which makes marking order 1001 printed fail.
    parties.BeforePost = [](TDataSet&) { throw Exception("Record is locked by another user"); };

    f.dialogs.expectDialog("frmMailLogSettings", [&](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmMailLogSettings&>(dialog);
        d.MailingDate->setDate(QDate(2024, 3, 15));
        d.LienHolderReport->setChecked(true);
        d.edCertNumber->setText(QString::fromStdString(batch));
        d.btnOkClick();
        return d.result();
    });
    f.dialogs.expectMessage(MessageKind::Error,
                            "Every mail-log line of order 1001 came out, but it is not marked "
                            "printed.\r\n"
                            "Record is locked by another user.\r\n"
                            "The run stopped there: nothing after order 1001 was printed.");
    run("MailLogClick");
    // The hook is cleared after the run, so later posts to tbRLI go through normally.
    parties.BeforePost = nullptr;
    // Only the mail log is recorded, even though the listing was ticked to follow it.
    EXPECT_EQ(jobs(), std::vector<std::string>{"Lien Mail Log - " + batch});
    EXPECT_EQ(f.dialogs.pending(), 0);
}

TEST(PickDates, StartOnThePreviousCalendarMonth) {
    // This test has no fixture, so qtApp() is called to provide a Qt application before any widget
    // is constructed.
    qtApp();
    struct Case {
        int year, month, day;
        QDate first, last;
    };
    // The cases cover three edges. Mid-January rolls back across the year end, March 31 lands on
    // February 29 in the leap year 2024, and December 1 gives the whole of November.
    const Case cases[] = {
        {2024, 1, 15, QDate(2023, 12, 1), QDate(2023, 12, 31)},
        {2024, 3, 31, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {2023, 12, 1, QDate(2023, 11, 1), QDate(2023, 11, 30)},
    };
    for (const Case& t : cases) {
        // The injected clock adds half a day to the encoded date. This checks that a time of day
        // does not move the chosen month.
        TfrmPickDates d(nullptr, [&] { return dates::EncodeDate(t.year, t.month, t.day) + 0.5; });
        EXPECT_EQ(d.windowTitle(), "Pcik Dates");
        EXPECT_EQ(d.StartDate->selectedDate(), t.first);
        EXPECT_EQ(d.EndDate->selectedDate(), t.last);
        // startDate() returns the first day as a plain encoded date, without the half day the
        // clock added.
        EXPECT_EQ(d.startDate(), dates::EncodeDate(t.first.year(), t.first.month(), 1));
    }
}

}  // namespace

}  // namespace lien_reports_handlers_test
