/*
 * Connects the main window's list menu items and its agency pick button. Each list item runs its
 * dialog modally over the main window against its own table from the data module, and the dialog
 * is destroyed when it closes. The pick button builds an order from the current one, asks
 * pickAgency for an agency code, and writes any code it gets into the window's edPublic box.
 */
#include "app/master_lists/master_lists_handlers.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/handler_binding.h"
#include "app/main/main_window_access.h"
#include "app/master_lists/agency_pick.h"
#include "app/master_lists/frm_dmv.h"
#include "app/master_lists/frm_newspapers.h"
#include "app/master_lists/frm_users.h"
#include "app/master_lists/frm_vendors.h"
#include "app/orders/orders_tab.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

// The box is found by object name anywhere under the window. A line edit takes the code as its
// text, while a combo box is given it as its current text. Any other widget, or no widget, changes
// nothing.
bool putAuthorityCode(QWidget* window, const QString& code) {
    QWidget* box = window->findChild<QWidget*>("edPublic");
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->setText(code);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        combo->setCurrentText(code);
        return true;
    }
    return false;
}

void bindMasterListsHandlers(MainWindowAccess& frm) {
    bindReported(frm, "Newspapers1Click", [&frm] {
        TfrmNewspapers dlg(frm.asWidget(), *frm.DataModule);
        ui::runDialog(dlg);
    });
    bindReported(frm, "DMV1Click", [&frm] {
        TfrmDMV dlg(frm.asWidget(), frm.DataModule->tbDMV);
        ui::runDialog(dlg);
    });
    bindReported(frm, "Users1Click", [&frm] {
        TfrmUsers dlg(frm.asWidget(), frm.DataModule->tbUsers);
        ui::runDialog(dlg);
    });
    bindReported(frm, "Vendors1Click", [&frm] {
        TfrmVendors dlg(frm.asWidget(), frm.DataModule->tbVendors);
        ui::runDialog(dlg);
    });
    bindReported(frm, "btnPickPDClick", [&frm] {
        // A new order is not stored yet: its lien type and customer are those on screen.
        TOrder order = *frm.CurrentOrder;
        if (frm.AddingOrder) {
            order.Hold = ui::toAnsi(frm.tsOrders->textBox("edLienType")->text());
            order.CustState = frm.CurrentCustomer->State;
        }
        const auto code = pickAgency(frm.asWidget(), frm.DataModule->tbAgencies, order);
        // When pickAgency gives no code, nothing is written. A window without an edPublic box is
        // passed over silently.
        if (code) putAuthorityCode(frm.asWidget(), ui::fromAnsi(*code));
    });
}
