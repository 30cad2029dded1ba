#include "app/orders/order_papers.h"

#include <string>

#include "app/main/main_window_access.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/order_numbers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr const char* kSaveNewOrderFirst =
    "The new order is not saved yet, and only a saved order has papers to print or show. Save "
    "it now?";

}  // namespace

bool takeOrderOnScreen(MainWindowAccess& w) {
    if (w.AddingOrder) {
        if (!ui::askYesNo(kSaveNewOrderFirst)) return false;
        // The tab's own Save: a failure keeps the new order on screen and says why.
        w.Handlers.call("btnOrdSaveClick");
        if (w.AddingOrder) return false;
    } else if (!w.SaveChanges()) {
        return false;
    }
    const int shown = w.CurrentOrder->Order;
    if (shown <= 0) {
        ui::information(kNoOrderOnScreen);
        return false;
    }
    // A batch here or at another workstation may have mailed the order since it was shown: its
    // papers take the row as stored now, and a row deleted meanwhile prints nothing.
    if (!ordernumbers::OrderExists(w.dm().tbSingleOrder, shown)) {
        ui::error(
            ui::fromAnsi("Order " + std::to_string(shown) + " is no longer in the orders table."));
        return false;
    }
    w.CurrentOrder->LoadByOrderNo(shown);
    w.UpdateMoney();
    return true;
}
