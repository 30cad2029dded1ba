#include "app/customers/customers_handlers.h"

#include <QPushButton>

#include "app/customers/customer_screen.h"
#include "app/customers/customers_tab.h"
#include "app/handler_binding.h"
#include "app/main/main_window_access.h"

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
    // The statement print and the order count belong to other screens.
    clickRuns(frm, tab.btnCstPrint, "btnCstPrintClick");
    clickRuns(frm, tab.btnCusUptCounts, "btnCusUptCountsClick");
}
