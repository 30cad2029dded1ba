#include "app/invoicing/billing_handlers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/dialogs/find_invoice_dlg.h"
#include "app/invoicing/invoicing_handlers.h"
#include "app/main/main_window_access.h"
#include "app/orders/orders_tab.h"
#include "app/print/print_tab.h"
#include "billing/batch_liens.h"
#include "billing/billing_context.h"
#include "billing/cancel_lines.h"
#include "billing/invoice_repairs.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/long_run.h"
#include "platform/ui/user_dialogs.h"

namespace {

// Runs a billing command with the main window as its user: the invoice dialog, the Print tab's
// progress label (painted, but no click reaches the window while the run goes on), the busy
// cursor and the Orders tab.
void runBilling(MainWindowAccess& frm, void (*command)(BillingContext&), bool dateOnly = false,
                const char* runName = nullptr) {
    // The run shows the stored order again when it ends: edits on screen are settled first.
    if (!frm.settleOrderEdits() || !settleInvoiceTyping(frm)) return;
    DocumentContext docs = frm.Documents();
    BillingContext b(docs);
    b.askRequest = [&frm, dateOnly]() -> std::optional<InvoiceRequest> {
        TFindInvoiceDlg dialog(frm.asWidget());
        if (dateOnly)
            dialog.dateOnly();
        else
            dialog.hideInvoiceNumber();
        if (ui::runDialog(dialog) != QDialog::Accepted) return std::nullopt;
        return dialog.request();
    };
    QLabel* label = frm.Print->lbInvoices;
    b.showProgress = [label](bool shown) { label->setVisible(shown); };
    b.progressText = [label](const std::string& text) {
        label->setText(ui::fromAnsi(text));
        ui::LongRun::keepResponsive();
    };
    bool busy = false;
    b.busy = [&busy](bool on) {
        if (on == busy) return;
        busy = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // A run that bills ends with a word, as it does when there was nothing to bill.
    if (runName)
        b.billed = [runName](size_t lines) {
            ui::information(ui::fromAnsi(
                std::string(runName) + " is done: " +
                countOf(static_cast<int>(lines), "invoice line was", "invoice lines were") +
                " billed."));
        };
    b.allOrders = [&frm] { frm.Handlers.call("RtnAll"); };
    b.reloadShownOrder = [&frm] {
        bool ok = false;
        const int number = frm.tsOrders->edOrderNo->text().trimmed().toInt(&ok);
        frm.CurrentOrder->LoadByOrderNo(ok ? number : 0);
        frm.GetCustomer();
        frm.UpdateMoney();
    };
    {
        const ui::LongRun longRun;
        command(b);
    }
    b.busy(false);
}

}  // namespace

void bindBillingHandlers(MainWindowAccess& frm) {
    frm.Handlers.bind("Batch1Click", [&frm] {
        frm.Handlers.call("RtnAll");
        runBilling(frm, StartInvoices, false, "Batch Liens");
    });
    frm.Handlers.bind("CancelLongLien1Click", [&frm] { runBilling(frm, CancelLongLien); });
    frm.Handlers.bind("BillCanceledLiens1Click",
                      [&frm] { runBilling(frm, BillCanceledLiens, false, "Bill Canceled Liens"); });
    frm.Handlers.bind("Acqusitions1Click",
                      [&frm] { runBilling(frm, Acqusitions, false, "Acqusitions"); });
    frm.Handlers.bind("FixInvoices1Click",
                      [&frm] { runBilling(frm, billing::FixInvoicesCommand, true); });
}
