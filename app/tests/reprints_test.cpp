// Single Form Reprint from the Orders tab and the menu, and Reprint Customer Liens, on the main
// window over a made data folder, printed to the recorder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/date_box.h"
#include "app/orders/orders_tab.h"
#include "app/print/print_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/radio_group.h"
#include "support/batch_set_up.h"
#include "support/main_window_fixture.h"
#include "support/recorded_pages.h"
#include "support/window_printer.h"
#include "xb_dataset.h"

namespace reprints_test {

namespace {

using ui::MessageKind;

class Reprints : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addRow("tbCustomers", {{"CUSCODE", "B1"}, {"CNAME", "BAY TOW"}});
        f.addRow("tbCustomers", {{"CUSCODE", "C2"}, {"CNAME", "COAST MARINA"}});
        struct {
            int order;
            const char* hold;
            const char* customer;
            const char* lien;
        } orders[] = {{1001, "SL", "B1", "03/02/2026"},
                      {1002, "RB", "B1", "03/09/2026"},
                      {1003, "SV", "B1", "04/20/2026"},
                      {1004, "LB", "C2", "03/02/2026"}};
        for (const auto& o : orders)
            f.addRow("tbOrders", {{"ORDER", std::to_string(o.order)},
                                  {"HOLD", o.hold},
                                  {"CUSTOMER", o.customer},
                                  {"STATE", "CA"},
                                  {"DMV2", "CERT" + std::to_string(o.order)},
                                  {"LIEN", o.lien}});
        // Ready for a batch, not mailed yet.
        f.addRow("tbOrders", {{"ORDER", "1005"},
                              {"HOLD", "SV"},
                              {"CUSTOMER", "B1"},
                              {"STATE", "CA"},
                              {"REQNO", "RQ"}});
        f.addRow("tbRLI", {{"ORDER", "1001"}, {"TYPE", "R"}, {"NAME", "JANE OWNER"}});
        f.start();
        printer = std::make_unique<WindowPrinter>(w());
        recorder = &printer->recorder();
    }
    TfrmMain& w() { return *f.frm; }
    void show(int order) {
        w().CurrentOrder->LoadByOrderNo(order);
        w().UpdateMoney();
        recorder->clear();
    }

    MainWindowFixture f;
    std::unique_ptr<WindowPrinter> printer;
    RecordingBackend* recorder = nullptr;
};

TEST_F(Reprints, TheOrdersTabButtonPrintsTheChosenFormOfTheOrderOnScreen) {
    show(1001);
    f.dialogs.expectDialog("frmSingle", [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("edOrder")->text(), "1001");
        auto* cert = d.findChild<QLineEdit*>("edCertNumber");
        EXPECT_EQ(cert->text(), "CERT1001");
        // Another number shows that order's certified number, but the order on screen prints.
        auto* order = d.findChild<QLineEdit*>("edOrder");
        order->setText("1004");
        QMetaObject::invokeMethod(order, "editingFinished");
        EXPECT_EQ(cert->text(), "CERT1004");
        // A 22-digit number typed in groups, as every other cert box takes it.
        cert->clear();
        QTest::keyClicks(cert, "9400 1000 0000 0000 0000 17");
        EXPECT_EQ(cert->text(), "9400 1000 0000 0000 0000 17");
        d.findChild<TRadioGroup*>("rgForms")->setItemIndex(4);
        return int(QDialog::Accepted);
    });
    // A new data folder has no forms: the command says so once, at its end.
    f.expectMissingForms("668");
    w().tsOrders->button("btnPrintForm")->click();
    EXPECT_EQ(
        jobsOf(*recorder),
        (std::vector<std::string>{"begin \"Notice SL for - 1001\" portrait duplex copies 1"}));
    EXPECT_EQ(w().PrintState.BatchCertNumber, "CERT1001");
    EXPECT_EQ(w().Print->edCertNumber->text(), "CERT1001");
    EXPECT_EQ(w().PrintState.RunPartyCount, 1);
    EXPECT_EQ(w().CurrentOrder->Order, 1001);
}

TEST_F(Reprints, TheMenuEntryRunsTheSameCommandAndCancelPrintsNothing) {
    show(1002);
    f.dialogs.expectDialog("frmSingle", [](QDialog& d) {
        d.findChild<TRadioGroup*>("rgForms")->setItemIndex(2);
        return int(QDialog::Accepted);
    });
    w().Handlers.call("SingleForms1Click");
    EXPECT_EQ(jobsOf(*recorder),
              (std::vector<std::string>{"begin \"Single New Bill of Sale - 1002\" portrait simplex "
                                        "copies 1"}));
    recorder->clear();
    f.dialogs.expectDialog("frmSingle", cancelDialog);
    w().Handlers.call("SingleForms1Click");
    EXPECT_TRUE(recorder->ops().empty());
}

// A change saved on the Company tab reaches the next document without a restart.
TEST_F(Reprints, DocumentsReadTheCompanyOptionsAsTheyStandWhenTheyPrint) {
    w().Handlers.call("FillCompany");
    w().findChild<QLineEdit*>("edCmpName")->setText("VOSKARD LIENS");
    const auto warrantyNamesCompany = [&](bool tower) {
        w().findChild<QCheckBox*>("chkTower")->setChecked(tower);
        w().Handlers.call("btnSaveClick");
        show(1001);
        f.dialogs.expectDialog("frmSingle", [](QDialog& d) {
            d.findChild<TRadioGroup*>("rgForms")->setItemIndex(5);  // "Warrenty"
            return int(QDialog::Accepted);
        });
        f.expectMissingForms("wssv");
        w().Handlers.call("SingleForms1Click");
        int named = 0;
        const std::vector<Page> pages = pagesOf(*recorder);
        for (const PageText& t : pages.at(0)) named += t.text == "VOSKARD LIENS";
        return named;
    };
    // A tower's warranty names the company once, as the seller; otherwise again as the agent.
    EXPECT_EQ(warrantyNamesCompany(false), 2);
    EXPECT_EQ(warrantyNamesCompany(true), 1);
    EXPECT_EQ(warrantyNamesCompany(false), 2);
}

// Without another filter the browse table stays where it was.
TEST_F(Reprints, SingleFormsMoveTheBrowseTableOnlyFromAnotherFilter) {
    TXbDataSet& orders = w().dm().tbOrders;
    ASSERT_TRUE(orders.Locate("ORDER", Variant(1003), 0));
    show(1003);
    f.dialogs.expectDialog("frmSingle", cancelDialog);
    w().Handlers.call("SingleForms1Click");
    EXPECT_EQ(orders.FieldByName("ORDER").AsInteger(), 1003);
}

TEST_F(Reprints, ACustomersLiensInTheRangePrintOneJobEachAndTheOrdersAreUnfilteredAfter) {
    show(1004);
    f.dialogs.expectDialog("frmRePrintCusLiens", [](QDialog& d) {
        d.findChild<QComboBox*>("cbCustomers")->setCurrentIndex(0);  // BAY TOW
        d.findChild<TDateBox*>("edStartDate")->setDate(QDate(2026, 3, 1));
        d.findChild<TDateBox*>("edEndDate")->setDate(QDate(2026, 3, 31));
        d.findChild<TRadioGroup*>("rgForms")->setItemIndex(3);  // "Warrenty"
        return int(QDialog::Accepted);
    });
    // Two orders printed in one run: one message for both, before the run's last word.
    f.expectMissingForms("wslb, wssv");
    f.dialogs.expectMessage(MessageKind::Information, "Done: 2 orders reprinted.");
    w().Handlers.call("Reprints1Click");
    EXPECT_EQ(jobsOf(*recorder),
              (std::vector<std::string>{"begin \"Warrenty - 1001\" portrait duplex copies 1",
                                        "begin \"Warrenty - 1002\" portrait duplex copies 1"}));
    // The run prints its own copies: the tab keeps its order, and the current order with it.
    EXPECT_EQ(w().tsOrders->edOrderNo->text(), "1004");
    EXPECT_EQ(w().CurrentOrder->Order, 1004);
    TXbDataSet& orders = w().dm().tbOrders;
    EXPECT_FALSE(orders.Filtered());
    EXPECT_EQ(orders.Filter(), "");
    EXPECT_EQ(orders.IndexName(), "JB");
}

// Every paper carries the number its order was mailed under: neither the number a batch left
// in the Print tab's box nor the one a single form of another order put there.
TEST_F(Reprints, AReprintPrintsEachOrdersOwnNumberNeverOneTheTabHolds) {
    constexpr const char* kBatch = "94071118990000000018";
    expectFullBatchOfEveryReadyOrder(f);
    w().Handlers.call("Vehicles1Click");
    w().Print->edCertNumber->setText(kBatch);
    f.expectMissingForms("168a, 668");
    f.dialogs.expectMessage(MessageKind::Information, "Done: 1 order printed.");
    w().Print->btnOk->click();
    ASSERT_EQ(
        jobsOf(*recorder),
        (std::vector<std::string>{"begin \"Full Packet - SV - 1005\" portrait duplex copies 1"}));

    // Certification of Lien for B1's liens of March: a short vehicle and a long boat.
    const auto reprintedNumbers = [&] {
        recorder->clear();
        f.dialogs.expectDialog("frmRePrintCusLiens", [](QDialog& d) {
            d.findChild<QComboBox*>("cbCustomers")->setCurrentIndex(0);
            d.findChild<TDateBox*>("edStartDate")->setDate(QDate(2026, 3, 1));
            d.findChild<TDateBox*>("edEndDate")->setDate(QDate(2026, 3, 31));
            d.findChild<TRadioGroup*>("rgForms")->setItemIndex(1);
            return int(QDialog::Accepted);
        });
        f.expectMissingForms("168a, 178");
        f.dialogs.expectMessage(MessageKind::Information, "Done: 2 orders reprinted.");
        w().Handlers.call("Reprints1Click");
        std::vector<std::string> numbers;
        for (const Page& page : pagesOf(*recorder))
            for (const PageText& t : page)
                if (t.text.find("CERT") != std::string::npos ||
                    t.text.find(kBatch) != std::string::npos)
                    numbers.push_back(t.text);
        return numbers;
    };
    const std::vector<std::string> own = {"Bundled Under Cert # CERT1001", "CERT1002"};
    EXPECT_EQ(reprintedNumbers(), own);

    // A single form of order 1004 puts its number into the Print tab's box.
    show(1004);
    f.dialogs.expectDialog("frmSingle", [](QDialog& d) {
        d.findChild<TRadioGroup*>("rgForms")->setItemIndex(2);
        return int(QDialog::Accepted);
    });
    w().Handlers.call("SingleForms1Click");
    EXPECT_EQ(w().Print->edCertNumber->text(), "CERT1004");
    EXPECT_EQ(reprintedNumbers(), own);
}

// A single form printed while a batch is set up leaves the number typed for the batch: the batch
// stamps its orders with it, not with the number of the order of the single form.
TEST_F(Reprints, ASingleFormDuringABatchSetUpLeavesTheBatchItsNumber) {
    constexpr const char* kBatch = "94071118990000000018";
    expectFullBatchOfEveryReadyOrder(f);
    w().Handlers.call("Vehicles1Click");
    w().Print->edCertNumber->setText(kBatch);
    show(1004);
    w().ShownOrderNo = 1004;
    f.dialogs.expectDialog("frmSingle", [](QDialog& d) {
        d.findChild<TRadioGroup*>("rgForms")->setItemIndex(2);
        return int(QDialog::Accepted);
    });
    w().Handlers.call("SingleForms1Click");
    EXPECT_EQ(w().Print->edCertNumber->text(), kBatch);
    f.expectMissingForms("168a, 668");
    f.dialogs.expectMessage(MessageKind::Information, "Done: 1 order printed.");
    w().Print->btnOk->click();
    EXPECT_EQ(storedOrderColumn(f, 5, "DMV2"), kBatch);
}

// A range in which the customer mailed nothing: the run says so and prints nothing.
TEST_F(Reprints, ARangeWithoutOrdersSaysSo) {
    f.dialogs.expectDialog("frmRePrintCusLiens", [](QDialog& d) {
        d.findChild<QComboBox*>("cbCustomers")->setCurrentIndex(0);
        d.findChild<TDateBox*>("edStartDate")->setDate(QDate(2025, 1, 1));
        d.findChild<TDateBox*>("edEndDate")->setDate(QDate(2025, 1, 31));
        return int(QDialog::Accepted);
    });
    f.dialogs.expectMessage(
        MessageKind::Information,
        "There are no orders of that customer mailed from 01/01/2025 to 01/31/2025 to reprint.");
    w().Handlers.call("Reprints1Click");
    EXPECT_TRUE(recorder->ops().empty());
}

TEST_F(Reprints, NoCustomerPickedIsRefusedBeforeTheOrdersAreTouched) {
    show(1004);
    f.dialogs.expectDialog("frmRePrintCusLiens", [](QDialog&) { return int(QDialog::Accepted); });
    f.dialogs.expectMessage(MessageKind::Error, "List index out of bounds (-1)");
    w().Handlers.call("Reprints1Click");
    EXPECT_TRUE(recorder->ops().empty());
    EXPECT_EQ(w().CurrentOrder->Order, 1004);
}

}  // namespace

}  // namespace reprints_test
