/*
 * Implements the main window's mail-log commands and registers each one by name in frm.Handlers.
 * Scanning opens TfrmScan on the window's current page object, filled from the current order.
 * Reviewing and editing first take the order on screen and move tbMailLog to its page through
 * TMailLog::Locate, then show the picture or the edit dialog. File > Mail Log edits the table's
 * last row. Printing hands the order's document context to PrintMailLogPage.
 */
#include "app/mail_log/mail_log_handlers.h"

#include "app/mail_log/frm_mail_log_edit.h"
#include "app/mail_log/frm_scan.h"
#include "app/mail_log/frm_view_mail_log.h"
#include "app/mail_log/mail_log_pages.h"
#include "app/main/main_window_access.h"
#include "app/orders/order_papers.h"
#include "data/data_module.h"
#include "data/mail_log.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "documents/mail_log_page.h"
#include "platform/ui/user_dialogs.h"

namespace {

void ScanMailLogs1Click(MainWindowAccess& frm) {
    TfrmScan dialog(*frm.CurrentMailLog, {}, frm.asWidget());
    const TOrder& order = *frm.CurrentOrder;
    // An order without DMV2 gets the placeholder number, page "00" and today's date. Otherwise the
    // boxes show DMV2 as the certified number, DMV3 as the page and Lien as the mailing date.
    if (IsBlank(order.DMV2))
        dialog.page.show(maillog::kNoCertNumber, "00", dates::Now());
    else
        dialog.page.show(order.DMV2, order.DMV3, order.Lien);
    ui::runDialog(dialog);
}

// The current order's page moves tbMailLog there; false when it has none.
bool locateOrderPage(MainWindowAccess& frm) {
    return TMailLog::Locate(frm.CurrentOrder->DMV2, frm.CurrentOrder->DMV3);
}

void btnMailLogClick(MainWindowAccess& frm) {
    // The command stops without a message when either step fails.
    if (!takeOrderOnScreen(frm) || !locateOrderPage(frm)) return;
    QImage picture;
    // A failure reading the stored picture is reported, and no viewer opens.
    if (!reportingErrors([&] { picture = StoredMailLogPicture(); })) return;
    TfrmViewMailLog dialog(std::move(picture), *frm.ReportPrinter, frm.asWidget());
    ui::runDialog(dialog);
}

// The edit dialog on the row under tbMailLog's cursor; OK saves what it shows into the row it
// leaves the table on.
void editMailLog() {
    TXbDataSet& logs = dataModule().tbMailLog;
    if (logs.IsEmpty()) {
        ui::information(maillog::kNoPages);
        return;
    }
    TMailLog log;
    TfrmMailLogEdit dialog;
    if (!reportingErrors([&] { log.LoadByRecNo(logs.RecNo()); })) return;
    dialog.fill(log);
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    // The boxes go over the page the dialog shows, as it loaded it.
    TMailLog& shown = dialog.movedTo() ? *dialog.movedTo() : log;
    dialog.page.copyTo(shown);
    reportingErrors([&] { shown.Save(); });
}

void MailLog1Click() {
    // Starts the edit dialog at the table's last row.
    dataModule().tbMailLog.Last();
    editMailLog();
}

void btnEditMailLogClick(MainWindowAccess& frm) {
    if (takeOrderOnScreen(frm) && locateOrderPage(frm)) editMailLog();
}

void printOrderPage(MainWindowAccess& frm) {
    reportingErrors([&] {
        DocumentContext c = frm.Documents();
        PrintMailLogPage(c);
    });
}

}  // namespace

void bindMailLogHandlers(MainWindowAccess& frm) {
    // The handlers capture frm by reference, so frm must outlive them.
    frm.Handlers.bind("ScanMailLogs1Click", [&frm] { ScanMailLogs1Click(frm); });
    frm.Handlers.bind("MailLog1Click", [] { MailLog1Click(); });
    frm.Handlers.bind("btnMailLogClick", [&frm] { btnMailLogClick(frm); });
    frm.Handlers.bind("btnEditMailLogClick", [&frm] { btnEditMailLogClick(frm); });
    frm.Handlers.bind("PrintMailLogPage", [&frm] { printOrderPage(frm); });
}
