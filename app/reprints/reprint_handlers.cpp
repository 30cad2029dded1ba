#include "app/reprints/reprint_handlers.h"

#include <QLineEdit>

#include "app/main/main_window_access.h"
#include "app/main/name_lists.h"
#include "app/ms_status_bar.h"
#include "app/orders/order_papers.h"
#include "app/orders/orders_tab.h"
#include "app/print/print_tab.h"
#include "app/reported.h"
#include "app/reprints/frm_reprint_cus_liens.h"
#include "app/reprints/frm_single.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "documents/reprints.h"
#include "documents/single_forms.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/long_run.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"

namespace {

std::string boxText(MainWindowAccess& frm, const char* name) {
    return ui::toAnsi(frm.tsOrders->textBox(name)->text());
}

void btnPrintFormClick(MainWindowAccess& frm) {
    // The order on screen prints, a new one only once it is saved.
    if (!takeOrderOnScreen(frm)) return;
    // Back to "All Orders" only from another filter: that moves the browse table.
    TXbDataSet& orders = frm.dm().tbOrders;
    if (frm.tsOrders->filterIndex() != 0 || orders.Filtered()) frm.Handlers.call("RtnAll");
    reported([&] {
        frm.CurrentCompany->Load();
        frm.CurrentCustomer->LoadByCode(frm.CurrentOrder->Customer);
    });
    TfrmSingle d(frm.dm().tbOrders, frm.asWidget());
    d.edOrder->setText(frm.tsOrders->edOrderNo->text());
    d.edCertNumber->setText(frm.tsOrders->edDMVVIN->text());
    if (ui::runDialog(d) == QDialog::Accepted) {
        // The order on screen prints, whatever number the dialog was given. A Print tab set-up
        // under way keeps the number typed for its run: this order's would stamp its orders.
        const QString cert = frm.tsOrders->edDMVVIN->text();
        if (frm.Print->Panel1->isHidden()) frm.Print->edCertNumber->setText(cert);
        const FormTarget screen{boxText(frm, "edLienType"), boxText(frm, "edTowType")};
        reported([&] {
            DocumentContext c = frm.Documents();
            PrintSingleForm(c, d.rgForms->itemIndex(), screen, ui::toAnsi(cert));
        });
    }
    frm.GetRLIDetail();
}

void Reprints1Click(MainWindowAccess& frm) {
    // Customers added since the start are offered too.
    const CustomerLists customers = currentCustomerLists(frm.dm().tbCustomers);
    TfrmRePrintCusLiens d(customers.names, customers.codes, frm.asWidget());
    if (ui::runDialog(d) == QDialog::Accepted) {
        TmsStatusBar& bar = *frm.msStatusBar1;
        // The run reprints its own copies of the orders: the Orders tab keeps its order and
        // any edit of it.
        ReprintHooks hooks;
        int found = 0;
        hooks.progress = [&bar, &found](int total, int done) {
            found = total;
            bar.setProgressBar_TotalParts(total);
            bar.setProgressBar_PartsComplete(done);
            ui::LongRun::keepResponsive();
        };
        ui::LongRun longRun;
        reported([&] {
            const ReprintRequest request = d.request();
            DocumentContext c = frm.Documents();
            const int printed = ReprintCustomerLiens(c, request, hooks);
            longRun.endWith(ui::MessageKind::Information,
                            ui::fromAnsi(reprintEndWord(request, found, printed)));
        });
    }
    TXbDataSet& orders = frm.dm().tbOrders;
    orders.SetFiltered(false);
    orders.SetFilter("");
}

}  // namespace

void bindReprintHandlers(MainWindowAccess& frm) {
    frm.Handlers.bind("btnPrintFormClick", [&frm] { btnPrintFormClick(frm); });
    frm.Handlers.bind("SingleForms1Click", [&frm] { frm.Handlers.call("btnPrintFormClick"); });
    frm.Handlers.bind("Reprints1Click", [&frm] { Reprints1Click(frm); });
}
