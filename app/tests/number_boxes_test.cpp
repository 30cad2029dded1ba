// What the number boxes of the tabs and dialogs take when typed into, key by key.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "app/accounting/frm_add_inv_receipt.h"
#include "app/company/company_tab.h"
#include "app/customers/customers_tab.h"
#include "app/dialogs/date_box.h"
#include "app/dialogs/find_invoice_dlg.h"
#include "app/invoicing/frm_add_custom_invoice.h"
#include "app/invoicing/frm_invoice_reprint.h"
#include "app/mail_log/frm_scan.h"
#include "app/orders/orders_tab.h"
#include "app/print/get_customer_dlg.h"
#include "app/reprints/frm_single.h"
#include "app/review/review_tab.h"
#include "data/mail_log.h"
#include "support/main_window_fixture.h"
#include "support/qt_app.h"
#include "xb_dataset.h"

namespace number_boxes_test {

namespace {

TEST(NumberBoxes, TakeOnlyWhatANumberHolds) {
    qtApp();
    TXbDataSet table;  // never opened: the dialogs only keep it
    TMailLog log;
    using Make = std::function<std::unique_ptr<QWidget>()>;
    // Wraps each factory that returns a raw pointer into one that returns a unique_ptr, so every
    // case builds a fresh window that is deleted when its loop iteration ends.
    const auto of = [](auto make) {
        return Make([make] { return std::unique_ptr<QWidget>(make()); });
    };
    // Each row types a string into one named box and expects what the box keeps. Letters, blanks
    // and most signs are dropped: 20X1 becomes 201 and +1002 becomes 1002. edCounts keeps its
    // comma (1,2X34 gives 1,234) and edCPADays keeps a leading minus (-3O gives -3), while
    // edExtraNotice drops the minus, so 1-2 gives 12.
    const struct {
        Make window;
        const char* box;
        const char* typed;
        const char* taken;
    } cases[] = {
        {of([] { return new TOrdersTab; }), "edYear", "20X1", "201"},
        {of([] { return new TCustomersTab; }), "edCounts", "1,2X34", "1,234"},
        {of([] { return new TCustomersTab; }), "edCPADays", "-3O", "-3"},
        {of([] { return new TCustomersTab; }), "edAck1", "12,3", "123"},
        {of([] { return new TCompanyTab; }), "edCstWarrenty", "9 0.5", "905"},
        {of([] { return new TCompanyTab; }), "edExtraNotice", "1-2", "12"},
        {of([] { return new TReviewTab; }), "dbYear", "2O15", "215"},
        {of([] { return new TfrmAddInvReceipt; }), "edInvNo", "30O2", "302"},
        {of([] { return new TfrmAddInvReceipt; }), "edRecpNo", "#77", "77"},
        {of([] { return new TFindInvoiceDlg; }), "Edit1", "3002a", "3002"},
        {of([] { return new TfrmInvoiceReprint(nullptr, 46000, 1200); }), "edStartingInvNo", "1O00",
         "100"},
        {of([] { return new TfrmInvoiceReprint(nullptr, 46000, 1200); }), "edEndingInvNo", "12e3",
         "123"},
        {of([] { return new TfrmAddCustomInvoice; }), "edOrderNumber", "50O9", "509"},
        {of([&table] { return new TGetCustomerDlg(table); }), "edPages", "2x", "2"},
        {of([&table] { return new TfrmSingle(table); }), "edOrder", "10 01", "1001"},
        {of([&log] { return new TfrmScan(log, ""); }), "edStart", "10O1", "101"},
        {of([&log] { return new TfrmScan(log, ""); }), "edEnd", "+1002", "1002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const std::unique_ptr<QWidget> window = c.window();
        auto* box = window->findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr);
        // The box is cleared and focused first, so keyClicks types into an empty box and the
        // result shows only what was typed.
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.taken);
    }
}

// OK with a number box that holds no whole number: the message, and the dialog stays open with
// the focus in that box.
TEST(NumberBoxes, ADialogRefusesOKWithTheFocusInTheBoxAtFault) {
    MainWindowFixture f;
    // The fixture is started so that f.dialogs is in place to check the error message.
    f.start();
    TfrmInvoiceReprint reprint(nullptr, 46000, 1200);
    TfrmAddCustomInvoice custom;
    custom.edMailDate->clear();
    const struct {
        QDialog* dialog;
        const char* box;
        const char* typed;
    } cases[] = {
        {&reprint, "edStartingInvNo", "-"},
        {&reprint, "edEndingInvNo", ""},
        {&custom, "edOrderNumber", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = c.dialog->findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        box->setText(c.typed);
        // open() returns at once, unlike exec(), so the test can call accept() itself.
        c.dialog->open();
        f.dialogs.expectMessage(ui::MessageKind::Error,
                                QString("'%1' is not a valid integer value").arg(c.typed));
        c.dialog->accept();
        // The refused accept() leaves the dialog shown and moves the focus into the box at fault.
        EXPECT_TRUE(c.dialog->isVisible());
        EXPECT_EQ(c.dialog->focusWidget(), box);
        // A box that was empty before gets 5009, so the second accept has a whole number and
        // closes the dialog with Accepted.
        box->setText(before.isEmpty() ? "5009" : before);
        c.dialog->accept();
        EXPECT_EQ(c.dialog->result(), QDialog::Accepted);
    }
}

}  // namespace

}  // namespace number_boxes_test
