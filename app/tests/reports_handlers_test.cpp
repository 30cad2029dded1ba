/*
 * Drives the main window's report menu entries over a data folder of one customer, one order and
 * one DMV row, with a recording printer in place of the window's report printer. Each entry's
 * dialog is answered by a handler queued on the fixture before the entry is triggered, and the
 * printed jobs are read back by their titles. The steps cover cancelling and accepting the month
 * dialog, the customer sort dialog, two lists printed without a dialog, and the no-records
 * message.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>

#include "app/orders/orders_tab.h"
#include "data/data_module.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/radio_group.h"
#include "reports/report_job.h"
#include "support/main_window_fixture.h"
#include "xb_dataset.h"

namespace reports_handlers_test {

namespace {

using ui::MessageKind;

TEST(ReportsHandlers, TheMenuEntriesAskTheirDialogsAndPrintTheirReports) {
    MainWindowFixture f;
    f.addRow("tbCustomers", {{"CUSCODE", "B1"}, {"CNAME", "BAY TOW"}});
    f.addRow("tbOrders",
             {{"ORDER", "1001"}, {"CUSTOMER", "B1"}, {"DATE", "02/14/2024"}, {"HOLD", "SL"}});
    f.addRow("tbDMV", {{"TITLE", "Nevada DMV"}, {"STATE", "NV"}});
    f.start();
    // The backend is moved into printer, so recorder is a raw pointer into it, and the window
    // prints its reports through printer for the rest of the test.
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = backend.get();
    TReportPrinter printer(std::move(backend));
    f.frm->ReportPrinter = &printer;
    // Returns the titles of the Begin operations since the last call and clears the recorder, so
    // each check sees only the jobs of its own menu entry.
    const auto jobs = [&] {
        std::vector<std::string> titles;
        for (const PrintOp& op : recorder->ops())
            if (op.kind == PrintOp::Kind::Begin) titles.push_back(op.text);
        recorder->clear();
        return titles;
    };

    // The month dialog comes up on this month; Cancel prints nothing.
    int year = 0, month = 0, day = 0;
    // Today's date is decoded so the dialog's default can be checked: the month box sits at index
    // month - 1 and the year box holds the year.
    dates::DecodeDate(dates::Today(), year, month, day);
    f.dialogs.expectDialog("frmSelectMonthYear", [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QComboBox*>("cbMonth")->currentIndex(), month - 1);
        EXPECT_EQ(d.findChild<QSpinBox*>("edYear")->value(), year);
        return int(QDialog::Rejected);
    });
    f.frm->menuItem("SalesReport2")->trigger();
    EXPECT_TRUE(jobs().empty());

    // A filter is set on first, so the accepted Sale Journal can be shown to leave the tab at
    // filter index 0 and tbOrders on index JB.
    f.frm->tsOrders->setFilterIndex(7);  // "Short Liens"
    ASSERT_TRUE(f.frm->DataModule->tbOrders.Filtered());
    f.dialogs.expectDialog("frmSelectMonthYear", [](QDialog& d) {
        // Index 1 with 2024 selects February 2024, the month of order 1001's date 02/14/2024.
        d.findChild<QComboBox*>("cbMonth")->setCurrentIndex(1);
        d.findChild<QSpinBox*>("edYear")->setValue(2024);
        return int(QDialog::Accepted);
    });
    f.frm->menuItem("SalesReport2")->trigger();
    EXPECT_EQ(jobs(), std::vector<std::string>{"Sale Journal"});
    EXPECT_EQ(f.frm->tsOrders->filterIndex(), 0);
    EXPECT_EQ(f.frm->DataModule->tbOrders.IndexName(), "JB");

    f.dialogs.expectDialog("frmSelectCustomerSort", [](QDialog& d) {
        // The sort dialog opens on its first choice; the third is picked before Ok.
        EXPECT_EQ(d.findChild<TRadioGroup*>("rgSort")->itemIndex(), 0);
        d.findChild<TRadioGroup*>("rgSort")->setItemIndex(2);
        return int(QDialog::Accepted);
    });
    f.frm->menuItem("CustomerList1")->trigger();
    EXPECT_EQ(jobs(), std::vector<std::string>{"Customer List"});

    f.frm->menuItem("DMVList1")->trigger();
    f.frm->menuItem("CustomerList2")->trigger();
    EXPECT_EQ(jobs(), (std::vector<std::string>{"DMV List", "Customer Contact List"}));

    // No agency yet.
    f.dialogs.expectMessage(MessageKind::Information, kNoRecordsToPrint);
    f.frm->menuItem("PublicAgencyList1")->trigger();
    EXPECT_TRUE(jobs().empty());
    // Zero pending shows each queued dialog and message was used.
    EXPECT_EQ(f.dialogs.pending(), 0);
}

}  // namespace

}  // namespace reports_handlers_test
