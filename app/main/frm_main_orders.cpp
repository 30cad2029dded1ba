// The main window's view of the current order on the Orders tab.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/main/frm_main.h"
#include "app/ms_status_bar.h"
#include "app/orders/orders_tab.h"
#include "app/review/review_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

void TfrmMain::UpdateMoney() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tsOrders->ClearOrders();
    tsOrders->showOrder(*CurrentOrder);
    GetCustomer();
    GetRLIDetail();
    SaveEnvironment(CurrentOrder->Order);
    OrderChanged = false;
    QApplication::restoreOverrideCursor();
    msStatusBar1->ModePane->setCaption(ui::fromAnsi(DataFolderText));
}

void TfrmMain::GetCustomer() { tsOrders->showCustomer(*CurrentOrder); }

void TfrmMain::GetRLIDetail() {
    const int order = CurrentOrder->Order;
    TXbDataSet& parties = dm().tbSingleRLIs;
    TDataSet* shown = nullptr;
    if (order > 0 && parties.Active()) {
        // The tag's key is the order number as text, so the range is the order's parties.
        const std::string key = std::to_string(order);
        parties.ApplyKeyRange(key, key);
        if (!(parties.Bof() && parties.Eof())) shown = &parties;
    }
    tsOrders->showParties(shown);
    tsReview->showParties(shown);
}

void TfrmMain::SaveChanges() {
    if (!OrderChanged) return;
    if (ui::askYesNo("Save Changes?")) Handlers.call("SaveRecord");
    CurrentOrder->LoadByOrderNo(tsOrders->edOrderNo->text().toInt());
    GetCustomer();
    UpdateMoney();
}

void TfrmMain::showOrderUnderCursor() {
    TXbDataSet& orders = dm().tbOrders;
    if (orders.IsEmpty() || (orders.Bof() && orders.Eof())) {
        // A new data folder has no order to show yet.
        CurrentOrder->Clear();
    } else {
        ShownOrderNo = orders.FieldByName("ORDER").AsInteger();
        CurrentOrder->LoadByOrderNo(ShownOrderNo);
    }
    UpdateMoney();
}
