/*
 * Handlers for four invoicing commands, each bound by name in bindInvoiceCommands: print the
 * invoice shown on the tab, reprint a range of invoice numbers, delete the lines not yet invoiced,
 * and reverse the invoices of a chosen date. Each works on the data module and document context
 * reached through MainWindowAccess. Reset and reverse first settle unsaved typing in the grid. The
 * reprint and reversal runs go through ui::LongRun and end with its message.
 */
#include "app/invoicing/invoice_commands.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/dialogs/frm_enter_date.h"
#include "app/handler_binding.h"
#include "app/invoicing/frm_invoice_reprint.h"
#include "app/invoicing/invoicing_handlers.h"
#include "app/invoicing/invoicing_tab.h"
#include "app/main/main_window_access.h"
#include "app/ms_status_bar.h"
#include "app/print/print_tab.h"
#include "billing/exclusive_tables.h"
#include "billing/invoice_numbers.h"
#include "billing/invoice_pages.h"
#include "billing/invoice_repairs.h"
#include "billing/invoice_reprint.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "documents/document_context.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/long_run.h"
#include "platform/ui/user_dialogs.h"
#include "reports/report_job.h"

namespace {

void printShownInvoice(MainWindowAccess& frm) {
    TInvoice& shown = *frm.ShownInvoice;
    if (shown.RecNo <= 0) {
        ui::information(kNoRecordsToPrint);
        return;
    }
    // Printing uses CurrentInvoice, loaded afresh from the shown record number. A record with no
    // lines counts as nothing to print.
    TInvoice& invoice = *frm.CurrentInvoice;
    invoice.LoadByRecNo(shown.RecNo);
    if (invoice.Lines.empty()) {
        ui::information(kNoRecordsToPrint);
        return;
    }
    DocumentContext docs = frm.Documents();
    InvoicePrint print = IssuedInvoicePrint(invoice, docs.company.PortraitInvoice);
    print.skipAcquisitions = true;
    PrintInvoice(docs, print, dates::Now());
}

// Reads the trimmed text as an integer. On failure it shows an error that quotes the text and
// returns false, and `number` holds toInt's 0.
bool readNumber(QLineEdit* edit, int& number) {
    bool ok = false;
    number = edit->text().trimmed().toInt(&ok);
    if (!ok) ui::error("'" + edit->text().trimmed() + "' is not a valid integer value");
    return ok;
}

void reprintInvoices(MainWindowAccess& frm) {
    TMyDataModule& data = frm.dm();
    TfrmInvoiceReprint dialog(frm.asWidget(), dates::Now(),
                              billing::HighestInvoiceNumber(data.tbInvoices));
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    int first = 0, last = 0;
    // The second number is read only when the first one is good, so at most one error is shown.
    if (!readNumber(dialog.edStartingInvNo, first) || !readNumber(dialog.edEndingInvNo, last))
        return;
    ui::BusyCursor busy;
    QLabel* label = frm.Print->lbInvoices;
    label->show();
    DocumentContext docs = frm.Documents();
    // The progress label is hidden both when the run ends and when it throws; the exception is
    // then rethrown.
    try {
        ui::LongRun longRun;
        const int printed = RePrintInvoices(docs, first, last, dialog.invoiceDate(), dates::Now(),
                                            [label](const std::string& text) {
                                                label->setText(ui::fromAnsi(text));
                                                ui::LongRun::keepResponsive();
                                            });
        longRun.endWith(ui::MessageKind::Information,
                        ui::fromAnsi(ReprintEndWord(data.tbInvoices, first, last,
                                                    dialog.invoiceDate(), printed)));
    } catch (...) {
        label->hide();
        throw;
    }
    label->hide();
}

void resetInvoices(MainWindowAccess& frm) {
    // The run changes the lines the grid shows: typing there is asked about first.
    if (!settleInvoiceTyping(frm)) return;
    if (!ui::askYesNo("Delete every invoice line not yet invoiced?")) return;
    ui::BusyCursor busy;
    int deleted = 0;
    // On false the exclusive-use warning is shown and the deletion count is not reported.
    if (!billing::ResetInvoices(frm.dm(), deleted)) {
        ui::warning(kExclusiveUseWarning);
        return;
    }
    // The wording follows the count: 0 says nothing was deleted, 1 takes the singular, and 3 gives
    // "Done: 3 invoice lines were deleted."
    ui::information(ui::fromAnsi(
        deleted == 0
            ? std::string("There were no invoice lines waiting for an invoice: nothing "
                          "was deleted.")
            : "Done: " + std::to_string(deleted) +
                  (deleted == 1 ? " invoice line was" : " invoice lines were") + " deleted."));
}

void reverseInvoices(MainWindowAccess& frm) {
    if (!settleInvoiceTyping(frm)) return;
    TMyDataModule& data = frm.dm();
    // This is checked before the date is asked for; ReverseInvoices can still report the same
    // failure afterwards.
    if (!billing::BillingTablesFree(data)) {
        ui::warning(kExclusiveUseWarning);
        return;
    }
    TfrmEnterDate dialog(frm.asWidget());
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    ui::BusyCursor busy;
    TmsStatusBar& bar = *frm.msStatusBar1;
    int reversed = 0;
    ui::LongRun longRun;
    const bool done =
        billing::ReverseInvoices(data, dialog.date(), reversed, [&](int row, int rows) {
            bar.setProgressBar_TotalParts(rows);
            bar.setProgressBar_PartsComplete(row);
            // The bar updates on every row, but events are let through only on rows 0, 256, 512
            // and so on.
            if (row % 256 == 0) ui::LongRun::keepResponsive();
        });
    if (!done) {
        ui::warning(kExclusiveUseWarning);
        return;
    }
    longRun.endWith(
        ui::MessageKind::Information,
        ui::fromAnsi(billing::DayRunEndWord(reversed, dialog.date(), "reversed", "reverse")));
}

}  // namespace

// Each lambda captures `frm` by reference, so `frm` must outlive these bindings.
void bindInvoiceCommands(MainWindowAccess& frm) {
    bindReported(
        frm, "btnIvPrintClick", [&frm] { printShownInvoice(frm); }, frm.tsInvoice->btnIvPrint);
    bindReported(frm, "ReprintInvoiceBatch1Click", [&frm] { reprintInvoices(frm); });
    bindReported(frm, "ResetInvoices1Click", [&frm] { resetInvoices(frm); });
    bindReported(frm, "ReverseInvoices1Click", [&frm] { reverseInvoices(frm); });
}
