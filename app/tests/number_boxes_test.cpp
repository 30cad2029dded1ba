// What the number boxes of the tabs and dialogs take when typed into, key by key.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "app/accounting/frm_add_inv_receipt.h"
#include "app/company/company_tab.h"
#include "app/customers/customers_tab.h"
#include "app/dialogs/find_invoice_dlg.h"
#include "app/invoicing/frm_add_custom_invoice.h"
#include "app/invoicing/frm_invoice_reprint.h"
#include "app/orders/orders_tab.h"
#include "app/print/get_customer_dlg.h"
#include "app/reprints/frm_single.h"
#include "app/review/review_tab.h"
#include "support/qt_app.h"
#include "xb_dataset.h"

namespace {

TEST(NumberBoxes, TakeOnlyWhatANumberHolds) {
    qtApp();
    TXbDataSet table;  // never opened: the dialogs only keep it
    using Make = std::function<std::unique_ptr<QWidget>()>;
    const auto of = [](auto make) {
        return Make([make] { return std::unique_ptr<QWidget>(make()); });
    };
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const std::unique_ptr<QWidget> window = c.window();
        auto* box = window->findChild<QLineEdit*>(c.box);
        ASSERT_NE(box, nullptr);
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.taken);
    }
}

}  // namespace
