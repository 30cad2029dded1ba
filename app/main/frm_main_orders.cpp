// The main window's view of the current order on the Orders tab.
#include <QApplication>
#include <QLineEdit>
#include <cmath>

#include "app/main/frm_main.h"
#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "app/ms_status_bar.h"
#include "app/orders/order_form.h"
#include "app/orders/orders_tab.h"
#include "app/review/review_tab.h"
#include "app/unsaved_typing.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/order_numbers.h"
#include "data/row_counts.h"
#include "platform/core/number_format.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr const char* kZeroOrderNumber = "Unable to Save Record with 0 Record Number.";

}  // namespace

void TfrmMain::UpdateMoney() {
    ui::BusyCursor busy;
    ClearOrders();
    tsOrders->showForm(orderFormOf(*CurrentOrder));
    ShownOrderRow = CurrentOrder->loadedRow();
    GetCustomer();
    GetRLIDetail();
    SaveEnvironment(CurrentOrder->Order);
    OrderChanged = false;
    showDataFolder();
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
        // The same range again is not read again: a party added since must show, the first too.
        parties.First();
        if (!(parties.Bof() && parties.Eof())) shown = &parties;
    }
    tsOrders->showParties(shown);
    tsReview->showParties(shown);
}

void TfrmMain::ClearOrders() { tsOrders->ClearOrders(); }

void TfrmMain::HasChanged() { OrderChanged = true; }

bool TfrmMain::SaveChanges() {
    if (!OrderChanged) return true;
    // A failed save leaves the edits marked unsaved, on screen.
    if (!askToSaveTyping([this] {
            Handlers.call("SaveRecord");
            return !OrderChanged;
        }))
        return false;
    // A new order answered No was never stored: the order shown before it comes back.
    double number = ShownOrderNo;
    if (!AddingOrder) numbers::TryStrToFloat(ui::toAnsi(tsOrders->edOrderNo->text()), number);
    AddingOrder = false;
    CurrentOrder->LoadByOrderNo(static_cast<int>(std::trunc(number)));
    GetCustomer();
    UpdateMoney();
    return true;
}

bool TfrmMain::settleOrderEdits() {
    if (shownPage_ != pgOrders) return true;
    if (!SaveChanges()) return false;
    if (AddingOrder) {
        AddingOrder = false;
        CurrentOrder->LoadByOrderNo(ShownOrderNo);
        UpdateMoney();
    }
    return true;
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

void TfrmMain::keepCurrentOrder() {
    const int page = PageControl->currentIndex();
    if ((page != pgOrders && page != pgReview) || ShownOrderNo <= 0 || !DataModule || !CurrentOrder)
        return;
    if (CurrentOrder->Order != ShownOrderNo && !AddingOrder)
        CurrentOrder->LoadByOrderNo(ShownOrderNo);
    TXbDataSet& orders = dm().tbOrders;
    if (!orders.Active() || orders.IsEmpty()) return;
    if (orders.Bof() && orders.Eof()) return;
    if (orders.FieldByName("ORDER").AsInteger() != ShownOrderNo)
        orders.Locate("ORDER", Variant(ShownOrderNo), 0);
}

bool TfrmMain::SaveRecord() {
    TmsStatusBar& bar = *msStatusBar1;
    bar.StatusPanel->setCaption("Saving Record");
    const auto idle = [&] { bar.StatusPanel->setCaption(ui::fromAnsi(VersionLine)); };
    const OrderForm form = tsOrders->form();

    double number = 0;
    numbers::TryStrToFloat(form.edOrderNo, number);
    const double orderNo = std::trunc(number);
    if (!(orderNo > 0)) {
        ui::information(kZeroOrderNumber);
        CurrentOrder->LoadByOrderNo(0);
        Handlers.call("FillCustomer");
        UpdateMoney();
        idle();
        return false;
    }

    std::string failure, faultBox;
    {
        ui::BusyCursor busy;
        // Paint the status, but take no input: a second click must not start another save.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ShownOrderNo = static_cast<int>(orderNo);
        // The row is the one of the number on screen, whatever a run left in the current order;
        // its baseline is the row as shown, unless another number was typed.
        rec::LoadedRow shown = ShownOrderRow;
        if (!AddingOrder && CurrentOrder->Order != ShownOrderNo) {
            CurrentOrder->LoadByOrderNo(ShownOrderNo);
            shown = CurrentOrder->loadedRow();
        }
        const OrderFormProblem problem =
            takeOrderForm(form, *CurrentOrder, AddingOrder, UserName, dates::Today(), &faultBox);
        if (problem != OrderFormProblem::None) {
            // Nothing was written: the boxes keep what was typed.
            failure = orderFormProblemText(problem, form, tsOrders->boxCaption(faultBox));
        } else {
            try {
                if (!AddingOrder) {
                    if (!CurrentOrder->Save(ShownOrderNo, shown))
                        failure = orderNotFoundText(ShownOrderNo);
                } else if (CurrentOrder->InsertNew()) {
                    AddingOrder = false;
                } else {
                    failure = "Order " + std::to_string(ShownOrderNo) +
                              " already exists. The new order was not saved.";
                }
            } catch (const std::exception& e) {
                failure = e.what();
            }
            // A stored order is shown as the file holds it now, merged with other workstations'
            // changes; after a failure every box keeps what was typed, against the same baseline.
            if (failure.empty()) {
                if (!AddingOrder) CurrentOrder->LoadByOrderNo(ShownOrderNo);
                UpdateMoney();
            } else {
                ShownOrderRow = shown;
            }
            SaveEnvironment(CurrentOrder->Order);
            // A store that failed keeps the edits on screen and marked unsaved.
            OrderChanged = !failure.empty();
        }
    }
    idle();
    if (failure.empty()) return true;
    ui::error(ui::fromAnsi(failure));
    // The user is taken to the box to mend.
    if (QLineEdit* box = faultBox.empty() ? nullptr : tsOrders->textBox(faultBox)) box->setFocus();
    return false;
}

void TfrmMain::UpdateLienRecord(const std::string& orderNoText) {
    (void)CurrentOrder->Save(orderNumberOf(orderNoText));
}

int TfrmMain::GetCustomerCounts(const std::string& customerCode) {
    return CountCustomerOrders(dm().tbOrders, customerCode);
}

int TfrmMain::CountKSRS(int orderNo) { return ::CountKSRS(dm().tbKSRs, orderNo); }
int TfrmMain::CountInvoices(int orderNo) { return ::CountInvoices(dm().tbDetail, orderNo); }

int TfrmMain::GetNextOrderNumber() {
    TMyDataModule& data = dm();
    return ordernumbers::DrawNext(data.tbControl, data.tbSingleOrder);
}
