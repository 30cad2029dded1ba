#include "app/print/report_handlers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "app/main/main_window_access.h"
#include "app/print/frm_mail_log_settings.h"
#include "app/print/frm_report_selector.h"
#include "app/print/get_customer_dlg.h"
#include "app/reported.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/cert_numbers.h"
#include "documents/document_context.h"
#include "documents/labels.h"
#include "documents/long_transmittal.h"
#include "documents/mail_log.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "reports/lien_reports.h"
#include "reports/report_job.h"

namespace {

// The mail-log dialog under `caption` with the mail date and the legal-notice box shown or
// hidden, the number shown and the lien-holder report unticked.
void setUp(TfrmMailLogSettings& d, const char* caption, bool showDate, bool showLegal) {
    d.setWindowTitle(caption);
    d.msLabel1->setVisible(showDate);
    d.MailingDate->setVisible(showDate);
    d.LegalNotice->setVisible(showLegal);
    d.LienHolderReport->setChecked(false);
    d.msLabel2->setVisible(true);
    d.edCertNumber->setVisible(true);
}

// Runs `print` on the window's documents; a failure is shown to the user. False then.
template <class F>
bool printing(MainWindowAccess& frm, F&& print) {
    return reported([&] {
        DocumentContext c = frm.Documents();
        print(c);
    });
}

// The dialog of a command that only collects its values (the "Posting Sheet" mode), with the
// Orders tab's filter back on "All Orders" first; nothing on Cancel.
std::optional<MailLogSettings> collect(MainWindowAccess& frm, const char* caption, bool showDate) {
    frm.Handlers.call("RtnAll");
    TfrmMailLogSettings d(frm.asWidget());
    setUp(d, caption, showDate, false);
    d.PostingSheet->setChecked(true);
    if (ui::runDialog(d) != QDialog::Accepted) return std::nullopt;
    return d.settings();
}

// The mail log's last word: how many orders of the batch it lists, also none.
std::string mailLogEndWord(const std::string& number, TDateTime day, int listed) {
    const std::string batch = "batch " + number + " mailed " + InVal(day);
    if (listed == 0) return "No order of " + batch + " was found: the mail log lists nothing.";
    return "Done: the mail log of " + batch + " lists " + std::to_string(listed) +
           (listed == 1 ? " order." : " orders.");
}

void MailLogClick(MainWindowAccess& frm) {
    frm.Handlers.call("RtnAll");
    TfrmMailLogSettings d(frm.asWidget());
    setUp(d, "Mail Log Setup", true, true);
    d.StartMailLog = [&frm](const MailLogSettings& s) {
        bool printed = true;
        int listed = 0;
        // A run that failed part-way has been reported; the dialog closes all the same. Its
        // message says nothing after the failed order was printed: the listing waits too.
        const bool ended =
            printing(frm, [&](DocumentContext& c) { printed = RunMailLog(c, s, &listed); });
        if (ended && printed && s.lienHolderReport)
            printing(frm, [&](DocumentContext& c) { PrintLienHolderReport(c, s.mailDate); });
        // The run took the number without the blanks it was typed with.
        if (ended && printed)
            ui::information(
                ui::fromAnsi(mailLogEndWord(frm.PrintState.BatchCertNumber, s.mailDate, listed)));
        return printed;
    };
    ui::runDialog(d);
}

// The mail-log dialog for the Long Lien Listing alone: it asks no batch number, so its OK
// prints the listing for the chosen date and no mail log.
void LienHolderReport1Click(MainWindowAccess& frm) {
    TfrmMailLogSettings d(frm.asWidget());
    setUp(d, "Lienholder Report Settings", true, false);
    d.LienHolderReport->setChecked(true);
    d.msLabel2->hide();
    d.edCertNumber->hide();
    d.StartMailLog = [&frm](const MailLogSettings& s) {
        printing(frm, [&](DocumentContext& c) { PrintLienHolderReport(c, s.mailDate); });
        return true;
    };
    ui::runDialog(d);
}

void GreenCardLabels1Click(MainWindowAccess& frm) {
    auto s = collect(frm, "Green Card Labels", false);
    if (s && AcceptCertNumber(s->certNumber))
        printing(frm, [&](DocumentContext& c) {
            if (!PrtGreenCardLabels(c, s->certNumber)) showNoRecordsToPrint();
        });
}

// A label per customer of the batch; a batch without one opens no job.
template <class Print>
void printBatchLabels(DocumentContext& c, const std::vector<std::string>& codes, Print print) {
    if (codes.empty())
        showNoRecordsToPrint();
    else
        print(c, codes);
}

void CustomerLabels1Click(MainWindowAccess& frm) {
    TfrmReportSelector d(frm.asWidget());
    if (ui::runDialog(d) == QDialog::Accepted) {
        std::string number = d.certNumber();
        if (AcceptCertNumber(number))
            printing(frm, [&](DocumentContext& c) {
                printBatchLabels(c, BatchCustomers(c, d.mailDate(), number, false, true),
                                 PrintCustomerLabels);
            });
    }
    frm.dm().tbOrders.SetFiltered(false);
}

// The sheet of one customer's label; no menu item leads here, only the handler's name.
void PrtCustLabels(MainWindowAccess& frm) {
    TXbDataSet& customers = frm.dm().tbCustomers;
    customers.SetIndexName("CNAME");
    TGetCustomerDlg d(customers, frm.asWidget());
    d.fillNames();
    if (ui::runDialog(d) != QDialog::Accepted) return;
    // The customer chosen, taken before anything else moves the table.
    const int chosen = customers.RecNo();
    printing(frm, [&](DocumentContext& c) {
        c.customer.LoadByRecNo(chosen);
        PrintCustomerLabelSheet(c, d.pages());
    });
}

void InvoiceLabels1Click(MainWindowAccess& frm) {
    TfrmMailLogSettings d(frm.asWidget());
    d.LegalNotice->hide();
    d.ckReceiptFee->hide();
    d.LabelMode = true;
    if (ui::runDialog(d) == QDialog::Accepted) {
        MailLogSettings s = d.settings();
        if (AcceptCertNumber(s.certNumber))
            printing(frm, [&](DocumentContext& c) {
                printBatchLabels(c, BatchCustomers(c, s.mailDate, s.certNumber, true, false),
                                 PrintInvoiceLabels);
            });
    }
    TXbDataSet& orders = frm.dm().tbOrders;
    orders.SetFiltered(false);
    orders.SetFilter("");
}

void LongLienTransmittal1Click(MainWindowAccess& frm) {
    if (const auto s = collect(frm, "Long Lien Transmittal Setup", true))
        printing(frm, [&](DocumentContext& c) { PrintLongTransmittal(c, s->mailDate); });
}

}  // namespace

void bindReportHandlers(MainWindowAccess& frm) {
    frm.Handlers.bind("MailLogClick", [&frm] { MailLogClick(frm); });
    frm.Handlers.bind("GreenCardLabels1Click", [&frm] { GreenCardLabels1Click(frm); });
    frm.Handlers.bind("CustomerLabels1Click", [&frm] { CustomerLabels1Click(frm); });
    frm.Handlers.bind("InvoiceLabels1Click", [&frm] { InvoiceLabels1Click(frm); });
    frm.Handlers.bind("PrintLabels1Click", [&frm] { reported([&] { PrtCustLabels(frm); }); });
    frm.Handlers.bind("LongLienTransmittal1Click", [&frm] { LongLienTransmittal1Click(frm); });
    frm.Handlers.bind("LienHolderReport1Click", [&frm] { LienHolderReport1Click(frm); });
}
