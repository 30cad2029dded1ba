/*
 * Binds the accounting and system-list report commands, and the lien reports through
 * bindLienReportsHandlers. Commands with a dialog return on Cancel. The printing runs inside
 * reported on a fresh document context, so a thrown error ends in an error box; the sales journal
 * and the contact list also show progress on the status bar.
 */
#include "app/reports/reports_handlers.h"

#include "app/main/main_window_access.h"
#include "app/orders/orders_tab.h"
#include "app/reported.h"
#include "app/reports/frm_select_customer_sort.h"
#include "app/reports/frm_select_month_year.h"
#include "app/reports/lien_reports_handlers.h"
#include "app/reports/status_bar_progress.h"
#include "documents/document_context.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/user_dialogs.h"
#include "reports/lists.h"
#include "reports/report_job.h"
#include "reports/sales_journal.h"

namespace {

void SalesReport2Click(MainWindowAccess& frm) {
    TfrmSelectMonthYear dialog(frm.asWidget());
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    reported([&] {
        // The journal reuses the order browse: its own filter goes on "All Orders".
        frm.tsOrders->setFilterIndex(0);
        DocumentContext c = frm.Documents();
        StatusBarProgress progress(*frm.msStatusBar1);
        PrintSalesJournal(c, progress, dialog.month(), dialog.year());
    });
}

void CustomerList1Click(MainWindowAccess& frm) {
    TfrmSelectCustomerSort dialog(frm.asWidget());
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    // Positions follow the dialog's radio items: 0 CusCode, 1 Name, 2 Phone.
    static constexpr CustomerSort kSorts[] = {CustomerSort::CusCode, CustomerSort::Name,
                                              CustomerSort::Phone};
    const int chosen = dialog.rgSort->itemIndex();
    // Index 1 or 2 picks its sort; 0 and -1 (nothing checked) both give CusCode.
    const CustomerSort sort = chosen > 0 && chosen < 3 ? kSorts[chosen] : CustomerSort::CusCode;
    reported([&] {
        DocumentContext c = frm.Documents();
        PrintCustomerList(c, sort);
    });
}

void CustomerList2Click(MainWindowAccess& frm) {
    reported([&] {
        DocumentContext c = frm.Documents();
        StatusBarProgress progress(*frm.msStatusBar1);
        PrintContactList(c, progress);
    });
}

// The plain lists take only the context: no dialog and no progress.
void printList(MainWindowAccess& frm, void (*list)(DocumentContext&)) {
    reported([&] {
        DocumentContext c = frm.Documents();
        list(c);
    });
}

}  // namespace

void bindReportsHandlers(MainWindowAccess& frm) {
    frm.Handlers.bind("SalesReport2Click", [&frm] { SalesReport2Click(frm); });
    frm.Handlers.bind("CustomerList1Click", [&frm] { CustomerList1Click(frm); });
    frm.Handlers.bind("PublicAgencyList1Click", [&frm] { printList(frm, PrintAgencyList); });
    frm.Handlers.bind("DMVList1Click", [&frm] { printList(frm, PrintDmvList); });
    frm.Handlers.bind("CustomerList2Click", [&frm] { CustomerList2Click(frm); });
    // The lien reports are bound to the same handler table here.
    bindLienReportsHandlers(frm);
}
