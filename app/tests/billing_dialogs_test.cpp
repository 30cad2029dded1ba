#include <gtest/gtest.h>

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/accounting/frm_add_inv_receipt.h"
#include "app/dialogs/date_box.h"
#include "app/dialogs/find_invoice_dlg.h"
#include "app/dialogs/frm_enter_date.h"
#include "app/dmv/report_dialogs.h"
#include "app/invoicing/frm_add_custom_invoice.h"
#include "app/invoicing/frm_invoice_reprint.h"
#include "app/mail_log/frm_mail_log_edit.h"
#include "app/orders/order_form.h"
#include "app/orders/orders_tab.h"
#include "app/print/dialog_dates.h"
#include "app/print/frm_mail_log_settings.h"
#include "app/print/frm_report_selector.h"
#include "app/print/frm_select_batch.h"
#include "app/print/print_tab.h"
#include "app/reports/frm_report_parameters.h"
#include "app/reprints/frm_reprint_cus_liens.h"
#include "app/review/review_tab.h"
#include "billing/billing_context.h"
#include "support/main_window_fixture.h"
#include "support/qt_app.h"

namespace billing_dialogs_test {

TEST(BillingDialogsTest, TheOneDateDialogStartsOnTheClocksDayAndCancelReturnsCancel) {
    qtApp();
    // Late in the evening: the day stays the clock's, the time is dropped.
    TfrmEnterDate dialog(nullptr, [] { return dates::EncodeDate(2026, 2, 28) + 0.99; });
    EXPECT_EQ(dialog.windowTitle(), "Enter Date:");
    EXPECT_EQ(dialog.RzDateTimeEdit1->date(), QDate(2026, 2, 28));
    EXPECT_EQ(dialog.date(), dates::EncodeDate(2026, 2, 28));
    dialog.RzDateTimeEdit1->setDate(QDate(2026, 3, 2));
    EXPECT_EQ(dialog.date(), dates::EncodeDate(2026, 3, 2));
    dialog.open();
    dialog.btnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.open();
    dialog.btnOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// What the user types into the date boxes of the billing dialogs, key by key.
TEST(BillingDialogsTest, DateBoxesTakeADayTypedWithOrWithoutSlashesAndShortYears) {
    qtApp();
    struct Case {
        const char* typed;
        QDate day;  // null: no date
    };
    const Case cases[] = {
        {"12/01/2026", QDate(2026, 12, 1)},
        {"12012026", QDate(2026, 12, 1)},
        {"12/1/26", QDate(2026, 12, 1)},
        {"12/18/2026", QDate(2026, 12, 18)},
        {"1/5/2027", QDate(2027, 1, 5)},
        {"13/01/2026", QDate()},
        {"", QDate()},
    };
    for (const Case& c : cases) {
        TFindInvoiceDlg invoice;
        TfrmEnterDate enter(nullptr, [] { return dates::EncodeDate(2026, 12, 14); });
        enter.RzDateTimeEdit1->clear();
        for (TDateBox* box : {invoice.dtMailDate, enter.RzDateTimeEdit1}) {
            box->setFocus();
            box->home(false);
            QTest::keyClicks(box, c.typed);
            EXPECT_EQ(box->date(), c.day)
                << c.typed << " shows " << box->displayText().toStdString();
        }
        // The invoice dialog hands on what was typed; the run reads it with the date service.
        if (c.day.isValid()) {
            TDateTime day = 0;
            ASSERT_TRUE(dates::TryStrToDate(invoice.request().mailDate, day)) << c.typed;
            EXPECT_EQ(day, dayOfDate(c.day)) << c.typed;
            EXPECT_EQ(enter.date(), dayOfDate(c.day)) << c.typed;
        }
    }
    // The calendar opens on the box's day, or on today when the box holds none.
    TDateBox box;
    box.setDate(QDate(2026, 12, 1));
    EXPECT_EQ(box.calendarDay(), QDate(2026, 12, 1));
    box.clear();
    EXPECT_EQ(box.calendarDay(), dateOfDay(dates::Today()));
    box.popupCalendar();
    auto* calendar = box.findChild<QCalendarWidget*>("calendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->yearShown(), dateOfDay(dates::Today()).year());
    calendar->hide();
}

// A click into a date box that shows a day, then another day typed: every date box of a dialog
// or a tab takes it whole, in each form a user types it.
TEST(BillingDialogsTest, DateBoxesTakeADayTypedAfterAClick) {
    qtApp();
    TFindInvoiceDlg invoice;
    TfrmKSRRpt answers;
    TfrmReqLog requests;
    TfrmInvoiceReprint reprint(nullptr, dates::EncodeDate(2026, 10, 6), 1200);
    TfrmAddCustomInvoice custom;
    TPrintTab print;
    print.Panel1->show();
    print.setMailDate(dates::EncodeDate(2026, 10, 6) + 0.5);
    TOrdersTab orders;
    TfrmRePrintCusLiens reprints({"BAY TOW"}, {"BAYTOW"});
    TfrmMailLogSettings mailLog;
    TfrmSelectBatch batch;
    TfrmReportSelector selector;
    TfrmReportParameters parameters;
    TfrmEnterDate oneDate;
    TfrmAddInvReceipt receipt;
    TfrmMailLogEdit page;
    TReviewTab review;
    std::vector<const char*> orderDates;
    for (const OrderTextBox& b : orderTextBoxes())
        if (isOrderDateBox(b) && !b.readOnly) orderDates.push_back(b.name);
    const std::pair<QWidget*, std::vector<const char*>> windows[] = {
        {&invoice, {"dtMailDate"}},      {&answers, {"edReqDate"}},
        {&requests, {"meReqDate"}},      {&reprint, {"dtInvDate"}},
        {&custom, {"edMailDate"}},       {&print, {"edMailDate"}},
        {&orders, orderDates},           {&reprints, {"edStartDate", "edEndDate"}},
        {&mailLog, {"MailingDate"}},     {&batch, {"dSelectDate"}},
        {&selector, {"edMailDate"}},     {&parameters, {"edReportDate"}},
        {&oneDate, {"RzDateTimeEdit1"}}, {&receipt, {"edIDate", "edPdDate"}},
        {&page, {"edMailed"}},           {&review, {"dbExpDate"}}};
    for (const auto& [window, names] : windows) {
        // Shown once: a window shown again is not made active again everywhere.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        for (const char* name : names) {
            auto* box = window->findChild<TDateBox*>(name);
            ASSERT_NE(box, nullptr) << name;
            for (const char* typed : {"121526", "12/15/26", "12152026", "12/15/2026"}) {
                SCOPED_TRACE(std::string(name) + " " + typed);
                box->setDate(QDate(2026, 11, 3));
                // The focus elsewhere first, so that the click brings it; on the box's day.
                box->clearFocus();
                QTest::mouseClick(box, Qt::LeftButton, {},
                                  QPoint(box->width() / 3, box->height() / 2));
                ASSERT_TRUE(box->hasFocus());
                QTest::keyClicks(box, typed);
                EXPECT_EQ(box->date(), QDate(2026, 12, 15)) << box->text().toStdString();
                // A second click, once half of a day is typed, goes on with it.
                box->clear();
                QTest::keyClicks(box, "12");
                QTest::mouseClick(box, Qt::LeftButton, {},
                                  QPoint(box->width() / 2, box->height() / 2));
                QTest::keyClicks(box, "152026");
                EXPECT_EQ(box->date(), QDate(2026, 12, 15)) << box->text().toStdString();
            }
        }
        window->hide();
    }
    // What each reads from its box; the print tab keeps the time of day it was given.
    EXPECT_DOUBLE_EQ(print.mailDate(), dates::EncodeDate(2026, 12, 15) + 0.5);
    EXPECT_EQ(orders.form().edOrdDate, "12/15/2026");
    custom.edOrderNumber->setText("5009");
    std::string error;
    const std::optional<billing::CustomLine> line = custom.line(error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->processDate, dates::EncodeDate(2026, 12, 15));
}

// A reprint dialog refuses a day that is no date, and names it, rather than print nothing.
TEST(BillingDialogsTest, ADialogWithADateBoxRefusesOKWithoutADay) {
    MainWindowFixture f;
    f.start();
    TfrmInvoiceReprint reprint(nullptr, dates::EncodeDate(2026, 10, 6), 1200);
    EXPECT_EQ(reprint.dtInvDate->date(), QDate(2026, 10, 6));
    reprint.dtInvDate->setText("10/45/2026");
    reprint.open();
    f.dialogs.expectMessage(ui::MessageKind::Error, "'10/45/2026' is not a valid date");
    reprint.accept();
    EXPECT_TRUE(reprint.isVisible());
    EXPECT_TRUE(reprint.dtInvDate->hasFocus() || reprint.focusWidget() == reprint.dtInvDate);
    reprint.dtInvDate->setText("10/06/2026");
    reprint.accept();
    EXPECT_EQ(reprint.result(), QDialog::Accepted);
    EXPECT_EQ(reprint.invoiceDate(), dates::EncodeDate(2026, 10, 6));
}

TEST(BillingDialogsTest, TheOneDateDialogRefusesABoxWithoutADate) {
    MainWindowFixture f;
    f.start();
    TfrmEnterDate dialog(nullptr, [] { return dates::EncodeDate(2026, 2, 28); });
    dialog.RzDateTimeEdit1->setText("13/45/2026");
    dialog.open();
    f.dialogs.expectMessage(ui::MessageKind::Error, "'13/45/2026' is not a valid date");
    dialog.btnOk->click();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}

TEST(BillingDialogsTest, TheInvoiceDialogGivesTheDateCopiesAndMessageLines) {
    qtApp();
    TFindInvoiceDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Find Invoice");
    EXPECT_EQ(dialog.Edit1->text(), "1000");
    dialog.hideInvoiceNumber();
    EXPECT_TRUE(dialog.Label1->isHidden());
    EXPECT_TRUE(dialog.Edit1->isHidden());
    // The date box starts empty.
    InvoiceRequest r = dialog.request();
    EXPECT_EQ(r.mailDate, "");
    EXPECT_EQ(r.copies, 1);
    EXPECT_TRUE(r.messageLines.empty());

    dialog.dtMailDate->setDate(QDate(2026, 3, 14));
    dialog.edCopies->setValue(3);
    EXPECT_EQ(dialog.edCopies->maximum(), 99);
    dialog.edInvMessage->setPlainText("Net 30\nThank you");
    r = dialog.request();
    EXPECT_EQ(r.mailDate, "03/14/2026");
    EXPECT_EQ(r.copies, 3);
    EXPECT_EQ(r.messageLines, (std::vector<std::string>{"Net 30", "Thank you"}));
    // A picture of the dialog as a billing command shows it, for a look at its layout.
    dialog.adjustSize();
    EXPECT_TRUE(dialog.grab().save(CLAIMDESK_BINARY_DIR "/claimdesk-invoice-dialog.png"));
}

// The menu entry runs Batch Liens with the main window as its user: the invoice dialog without
// its invoice number, the Print tab's progress label, the order on screen shown again.
TEST(BillingDialogsTest, BatchLiensFromTheMenuBillsTheDateTheDialogGives) {
    MainWindowFixture f;
    f.addRow("tbCustomers",
             {{"CUSCODE", "VAR1"}, {"CNAME", "BAY TOW"}, {"SHORT", "60.00"}, {"OTHER", "1.00"}});
    f.addRow("tbOrders",
             {{"ORDER", "1001"}, {"HOLD", "SL"}, {"CUSTOMER", "VAR1"}, {"LIEN", "03/14/2026"}});
    f.start();
    f.dialogs.expectDialog("FindInvoiceDlg", [](QDialog& d) {
        auto& dialog = static_cast<TFindInvoiceDlg&>(d);
        EXPECT_TRUE(dialog.Edit1->isHidden());
        dialog.dtMailDate->setDate(QDate(2026, 3, 14));
        return int(QDialog::Accepted);
    });
    // The run ends with a word on what it billed.
    f.dialogs.expectMessage(ui::MessageKind::Information,
                            "Batch Liens is done: 1 invoice line was billed.");
    f.frm->Handlers.call("Batch1Click");
    // The run ends in the invoice run, which numbers and prints the new line.
    EXPECT_EQ(f.frm->Print->lbInvoices->text(), "Printing Order: 1");
    EXPECT_EQ(storedColumn(f.ws.dataFolder(), "detail.DBF", 1, "INVNO"), "         1");
    EXPECT_EQ(storedColumn(f.ws.dataFolder(), "detail.DBF", 1, "CONTROL"), "202603141001  ");
    EXPECT_EQ(storedColumn(f.ws.dataFolder(), "detail.DBF", 1, "LIEN_FEE"), "       60.00");
    EXPECT_EQ(f.frm->tsOrders->edOrderNo->text(), "1001");
}

}  // namespace billing_dialogs_test
