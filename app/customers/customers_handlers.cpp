#include "app/customers/customers_handlers.h"

#include <QPushButton>

#include "app/customers/customer_screen.h"
#include "app/customers/customers_tab.h"
#include "app/handler_binding.h"
#include "app/main/main_window_access.h"
#include "app/main/pages.h"

void bindCustomersHandlers(MainWindowAccess& frm) {
    TCustomersTab& tab = *frm.tsCustomers;
    auto screen = [&frm, &tab] {
        return CustomerScreen(tab, *frm.DataModule, *frm.CurrentCustomer);
    };
    bindRecordBar(frm, "FillCustomer", "btnCst",
                  {tab.btnCstFirst, tab.btnCstPrior, tab.btnCstNext, tab.btnCstLast, tab.btnCstAdd,
                   tab.btnCstSave, tab.btnCstCancel, tab.btnCstFind},
                  {[=] { screen().Fill(); }, [=] { screen().Add(); }, [=] { screen().Save(); },
                   [=] { screen().Cancel(); }, [=, &frm] { screen().Find(frm.asWidget()); },
                   [=](RecordMove move) { screen().Move(move); }});
    bindReported(
        frm, "btnCusUptCountsClick", [=] { screen().UpdateCounts(); }, tab.btnCusUptCounts);
    // Esc leaves typing as the other ways off it do: asked about first.
    bindReported(frm, "CustomersEscape", [=] {
        if (screen().Settle()) screen().Cancel();
    });
    bindReported(frm, "SettleCustomerEdits", [=] { (void)screen().Settle(); });
    // Another tab's Edit Customer: the customer under the cursor on this tab. Typing this tab
    // holds for another customer is asked about over this tab, with the typing in view.
    bindReported(frm, "ShowCustomerUnderCursor", [=, &frm] {
        if (!frm.showPage(pgCustomers) || !screen().SettleBeforeShowingCursor()) return;
        frm.Handlers.call("FillCustomer");
    });
    // The statement print belongs to the billing screens.
    clickRuns(frm, tab.btnCstPrint, "btnCstPrintClick");
}
