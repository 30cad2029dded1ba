#include "app/orders/order_papers.h"

#include "app/main/main_window_access.h"
#include "data/order.h"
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
    if (w.CurrentOrder->Order <= 0) {
        ui::information(kNoOrderOnScreen);
        return false;
    }
    return true;
}
