// The commands that print or show an order's papers act on the order on screen: a new order
// not saved yet is saved first or nothing happens, never the order shown before it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "app/orders/new_order_codes.h"
#include "app/orders/new_order_dialog.h"
#include "app/orders/orders_tab.h"
#include "app/reprints/frm_single.h"
#include "platform/print/recording_backend.h"
#include "platform/ui/radio_group.h"
#include "support/orders_desk.h"
#include "support/recorded_pages.h"

namespace order_papers_test {

using ui::MessageKind;

namespace {

const QString kSaveFirst =
    "The new order is not saved yet, and only a saved order has papers to print or show. Save "
    "it now?";
constexpr const char* kNewVin = "NEWVIN1006";

// Orders tab Add: a long lien of BAYTOW with a VIN of its own, on screen and not saved (order
// 1001 was shown before it).
void addLongLien(OrdersDesk& d) {
    d.f.dialogs.expectDialog("frmAddNewOrder", [](QDialog& dialog) {
        auto& add = dynamic_cast<TfrmAddNewOrder&>(dialog);
        add.FormActivate();
        add.cbCusCode->setEditText("BAYTOW");
        add.edVinNumber->setText(kNewVin);
        add.rgLienType->setItemIndex(neworder::kLong);
        return int(QDialog::Accepted);
    });
    d.w.Handlers.call("btnOrdAddClick");
    ASSERT_EQ(d.shown("edOrderNo"), "1006");
    ASSERT_TRUE(d.w.AddingOrder);
}

TEST(OrderPapers, ACommandOnANewOrderNotSavedPrintsOrShowsNothingWhenTheSaveIsDeclined) {
    for (const char* command : {"SingleForms1Click", "btnPrintFormClick", "btnMailLogClick",
                                "btnEditMailLogClick", "DueDiligenceLetter1Click"}) {
        OrdersDesk d;
        addLongLien(d);
        d.recorder->clear();
        // No dialog of the command is expected: one would fail the test.
        d.f.dialogs.expectQuestion(kSaveFirst, false);
        d.w.Handlers.call(command);
        EXPECT_TRUE(d.recorder->ops().empty()) << command;
        EXPECT_TRUE(d.w.AddingOrder) << command;
        EXPECT_EQ(d.shown("edOrderNo"), "1006") << command;
        EXPECT_EQ(d.rowCount(), 5) << command;
    }
}

TEST(OrderPapers, SingleFormsOnANewOrderSaveItAndPrintThatOrder) {
    OrdersDesk d;
    addLongLien(d);
    d.recorder->clear();
    d.f.dialogs.expectQuestion(kSaveFirst, true);
    d.f.dialogs.expectDialog("frmSingle", [](QDialog& dialog) {
        auto& single = static_cast<TfrmSingle&>(dialog);
        EXPECT_EQ(single.edOrder->text(), "1006");
        single.rgForms->setItemIndex(0);  // "Application for Lien Sale"
        return int(QDialog::Accepted);
    });
    d.f.expectMissingForms("656-1, 656-2");
    d.w.Handlers.call("SingleForms1Click");

    EXPECT_FALSE(d.w.AddingOrder);
    EXPECT_EQ(d.rowCount(), 6);
    EXPECT_EQ(jobsOf(*d.recorder),
              (std::vector<std::string>{"begin \"Long LL App - 1006\" portrait duplex copies 1"}));
    bool newVin = false, oldVin = false;
    for (const Page& page : pagesOf(*d.recorder))
        for (const PageText& t : page) {
            newVin = newVin || t.text.find(kNewVin) != std::string::npos;
            oldVin = oldVin || t.text.find("4T1BF1FK5FU123456") != std::string::npos;
        }
    EXPECT_TRUE(newVin);
    EXPECT_FALSE(oldVin);
}

}  // namespace

}  // namespace order_papers_test
