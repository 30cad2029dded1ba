#include "app/invoicing/invoicing_handlers.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>

#include "app/dialogs/find_invoice_dlg.h"
#include "app/handler_binding.h"
#include "app/invoicing/frm_add_custom_invoice.h"
#include "app/invoicing/invoice_commands.h"
#include "app/invoicing/invoice_lines_model.h"
#include "app/invoicing/invoicing_tab.h"
#include "app/main/main_window_access.h"
#include "app/main/name_lists.h"
#include "app/main/pages.h"
#include "app/record_moves.h"
#include "app/unsaved_typing.h"
#include "billing/money_text.h"
#include "billing/shown_invoice.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

bool portrait(MainWindowAccess& frm) { return frm.CurrentCompany->PortraitInvoice; }

// The customer list shows the customer of that code, or none when no customer has it: never
// another invoice's customer. The list is read again when it lacks the code or was filled from
// another list, so customers added since the start are found.
void showCustomer(MainWindowAccess& frm, const std::string& code) {
    TInvoicingTab& tab = *frm.tsInvoice;
    QComboBox* list = tab.bcInvCustomers;
    const QSignalBlocker quiet(list);
    const std::string wanted = xbTrimBoth(code);
    std::vector<std::string>& codes = tab.CustomerCodes;
    const auto shownCode = [&] { return std::find(codes.begin(), codes.end(), wanted); };
    bool listed = list->count() == static_cast<int>(codes.size());
    for (int i = 0; listed && i < list->count(); ++i)
        listed = list->itemText(i) == tab.customerNames.at(static_cast<size_t>(i));
    if (!listed || (!wanted.empty() && shownCode() == codes.end())) {
        const CustomerLists now = customerListsKeepingRow(frm.dm().tbCustomers);
        codes.clear();
        tab.customerNames.clear();
        for (size_t i = 0; i < now.codes.size(); ++i) {
            codes.push_back(xbTrimBoth(now.codes[i]));
            tab.customerNames.push_back(ui::fromAnsi(now.names[i]));
        }
        list->clear();
        list->addItems(tab.customerNames);
    }
    const auto at = shownCode();
    list->setCurrentIndex(
        !wanted.empty() && at != codes.end() ? static_cast<int>(at - codes.begin()) : -1);
}

// Shows the invoice under the cursor of tbInvoices; an invoice number given that is not the
// row's own is looked up first. Showing writes nothing.
void fillInvoiceDetail(MainWindowAccess& frm, const std::string& invNoText) {
    TInvoicingTab& tab = *frm.tsInvoice;
    tab.edInvNo->clear();
    tab.edInvDate->clear();
    tab.edInvAmount->clear();
    tab.edInvMessage->clear();
    TXbDataSet& invoices = frm.dm().tbInvoices;
    bool isNumber = false;
    const int wanted = QString::fromStdString(invNoText).trimmed().toInt(&isNumber);
    if (isNumber && wanted > 0 && invoices.Active() && !(invoices.Eof() && invoices.Bof()) &&
        rec::integer(invoices, "INVNO") != wanted)
        billing::LocateInvoice(invoices, wanted);

    TInvoice& shown = *frm.ShownInvoice;
    const Currency total = billing::LoadShownInvoice(frm.dm(), shown);
    showCustomer(frm, shown.CusCode);
    if (!shown.Lines.empty()) {
        tab.edInvNo->setText(QString::number(shown.InvNo));
        tab.edInvDate->setText(ui::fromAnsi(InVal(shown.IDate)));
        tab.edInvAmount->setText(
            ui::fromAnsi(billing::FormatMoney(billing::kMoneyEditFormat, total)));
        tab.edInvMessage->setPlainText(ui::fromAnsi(shown.Notes));
    }
    tab.tmpItemDetails->setLines(shown.Lines, shown.LineRecords);
}

// The record bar's moves pass over payments; Prior and Next with no invoice that way stay.
void moveInvoices(TXbDataSet& invoices, RecordMove move) {
    const int from = invoices.RecNo();
    moveRecord(invoices, move);
    const bool forward = move == RecordMove::First || move == RecordMove::Next;
    const bool step = move == RecordMove::Prior || move == RecordMove::Next;
    if (!billing::StepOverPayments(invoices, forward) && step && from > 0) invoices.SetRecNo(from);
}

void showAgain(MainWindowAccess& frm) {
    billing::RewriteInvoiceAmount(frm.dm(), *frm.ShownInvoice, portrait(frm));
    fillInvoiceDetail(frm, "");
}

// The grid's current row; -1 when it has none.
int currentRow(TInvoicingTab& tab) {
    const QModelIndex index = tab.cxGrid1->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Writes the current row (when `withCurrent`) and every row holding edits, each over its line
// as the grid was filled with it, then shows the invoice again.
void saveLine(MainWindowAccess& frm, bool withCurrent = true) {
    TInvoicingTab& tab = *frm.tsInvoice;
    const TInvoiceLinesModel& lines = *tab.tmpItemDetails;
    const int current = withCurrent ? currentRow(tab) : -1;
    if (current < 0 && !lines.anyEdited()) return;
    const TInvoice& shown = *frm.ShownInvoice;
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (row != current && !lines.edited(row)) continue;
        const auto at =
            std::find(shown.LineRecords.begin(), shown.LineRecords.end(), lines.record(row));
        if (at == shown.LineRecords.end()) continue;
        billing::SaveInvoiceLine(frm.dm(), shown.LineRows.at(at - shown.LineRecords.begin()),
                                 lines.line(row));
    }
    showAgain(frm);
}

// Lines typed in the grid and not saved yet, before another invoice fills it or the tab is
// left: "Save Changes?" (Yes saves them, No puts them back as loaded). False when the user
// stays with them.
bool settleLines(MainWindowAccess& frm) {
    TInvoicingTab& tab = *frm.tsInvoice;
    tab.commitTyping();
    if (!tab.UnsavedTyping) return true;
    if (!settleTyping(tab.UnsavedTyping, [&frm] { saveLine(frm, false); })) return false;
    TInvoiceLinesModel& lines = *tab.tmpItemDetails;
    for (int row = 0; row < lines.rowCount(); ++row) lines.cancelRow(row);
    return true;
}

void deleteLine(MainWindowAccess& frm) {
    TInvoicingTab& tab = *frm.tsInvoice;
    const int row = currentRow(tab);
    if (row < 0 || !settleLines(frm)) return;
    if (!ui::askYesNo("Delete this invoice line?")) return;
    billing::DeleteInvoiceLine(frm.dm(), tab.tmpItemDetails->record(row));
    showAgain(frm);
}

void cancelLine(MainWindowAccess& frm) {
    TInvoicingTab& tab = *frm.tsInvoice;
    tab.tmpItemDetails->cancelRow(currentRow(tab));
}

// After a run: the invoice shown read again, unless lines typed wait to be saved; one the run
// took out of the ledger is said to be gone, and the first invoice left is shown.
void showInvoiceAgain(MainWindowAccess& frm) {
    TInvoicingTab& tab = *frm.tsInvoice;
    const TInvoice& shown = *frm.ShownInvoice;
    if (tab.cxGrid1->isHidden() || tab.UnsavedTyping || shown.RecNo <= 0) return;
    TXbDataSet& invoices = frm.dm().tbInvoices;
    invoices.SetFiltered(false);
    const int number = shown.InvNo;
    if (billing::LocateInvoice(invoices, number)) return fillInvoiceDetail(frm, "");
    moveInvoices(invoices, RecordMove::First);
    fillInvoiceDetail(frm, "");
    ui::information(
        ui::fromAnsi("Invoice " + std::to_string(number) + " is no longer in the ledger."));
}

// The entry controls, over the invoice under the cursor.
void showInvoiceFound(MainWindowAccess& frm) {
    frm.tsInvoice->showEntryControls();
    fillInvoiceDetail(frm, "");
}

void findInvoice(MainWindowAccess& frm) {
    TFindInvoiceDlg dialog(frm.asWidget());
    dialog.numberOnly();
    if (ui::runDialog(dialog) != QDialog::Accepted || !settleLines(frm)) return;
    TXbDataSet& invoices = frm.dm().tbInvoices;
    invoices.SetFiltered(false);
    bool isNumber = false;
    const int number = dialog.Edit1->text().trimmed().toInt(&isNumber);
    if (!isNumber || !billing::LocateInvoice(invoices, number)) {
        // The first invoice under the cursor is the one shown.
        moveInvoices(invoices, RecordMove::First);
        fillInvoiceDetail(frm, "");
        ui::information("Invoice Not Found.");
        return;
    }
    showInvoiceFound(frm);
}

// The tab opened while its controls are hidden shows the first invoice, or says there is none.
void showFirstInvoice(MainWindowAccess& frm) {
    TXbDataSet& invoices = frm.dm().tbInvoices;
    if (invoices.Active()) {
        invoices.SetFiltered(false);
        invoices.First();
        if (billing::StepOverPayments(invoices, true)) return showInvoiceFound(frm);
    }
    frm.tsInvoice->lblNoInvoices->show();
}

// Whether the tab shows an invoice (not a payment, not nothing); says so when it does not.
bool invoiceShown(MainWindowAccess& frm) {
    const TInvoice& shown = *frm.ShownInvoice;
    if (shown.RecNo > 0 && !shown.IsPayment()) return true;
    ui::information(
        "No invoice is shown. Find an invoice, or open one on the Accounting tab, first.");
    return false;
}

// The message for an invoice whose customer cannot be loaded: the code no customer has, or that
// the invoice has none.
std::string customerNotFound(const TInvoice& shown) {
    const std::string code = xbTrimBoth(shown.CusCode);
    return code.empty() ? "Invoice " + std::to_string(shown.InvNo) + " has no customer code."
                        : "Unable to Load Customer Record: " + code;
}

void editCustomer(MainWindowAccess& frm) {
    if (!invoiceShown(frm)) return;
    const std::string code = frm.ShownInvoice->CusCode;
    TXbDataSet& customers = frm.dm().tbCustomers;
    if (code.empty() || !customers.Locate("CUSCODE", Variant(code), 0)) {
        ui::error(ui::fromAnsi(customerNotFound(*frm.ShownInvoice)));
        return;
    }
    frm.Handlers.call("ShowCustomerUnderCursor");
}

void addCustomLine(MainWindowAccess& frm) {
    if (!invoiceShown(frm) || !settleLines(frm)) return;
    TMyDataModule& data = frm.dm();
    TfrmAddCustomInvoice dialog(frm.asWidget(), [&data](int orderNo) -> std::optional<TDateTime> {
        TXbDataSet& orders = data.tbOrders;
        if (!orders.Locate("ORDER", Variant(orderNo), 0)) return std::nullopt;
        return rec::date(orders, "LIEN");
    });
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    std::string error;
    const std::optional<billing::CustomLine> line = dialog.line(error);
    if (!line) {
        ui::error(ui::fromAnsi(error));
        return;
    }
    TInvoice& shown = *frm.ShownInvoice;
    if (!billing::AddCustomLine(data, shown, *line, dates::Now())) {
        ui::error(ui::fromAnsi(customerNotFound(shown)));
        return;
    }
    showCustomer(frm, shown.CusCode);
    showAgain(frm);
}

}  // namespace

bool settleInvoiceTyping(MainWindowAccess& frm) { return settleLines(frm); }

void bindInvoicingHandlers(MainWindowAccess& frm) {
    TInvoicingTab& tab = *frm.tsInvoice;
    frm.FillInvoiceDetail = [&frm](const std::string& invNo, const std::string&) {
        fillInvoiceDetail(frm, invNo);
    };
    const std::pair<const char*, RecordMove> moves[] = {{"btnIvFirstClick", RecordMove::First},
                                                        {"btnIvPriorClick", RecordMove::Prior},
                                                        {"btnIvNextClick", RecordMove::Next},
                                                        {"btnIvLastClick", RecordMove::Last}};
    QPushButton* const moveButtons[] = {tab.btnIvFirst, tab.btnIvPrior, tab.btnIvNext,
                                        tab.btnIvLast};
    for (int i = 0; i < 4; ++i)
        bindReported(
            frm, moves[i].first,
            [&frm, move = moves[i].second] {
                if (!settleLines(frm)) return;
                moveInvoices(frm.dm().tbInvoices, move);
                fillInvoiceDetail(frm, "");
            },
            moveButtons[i]);
    bindReported(
        frm, "btnIvSaveClick", [&frm] { saveLine(frm); }, tab.btnIvSave);
    bindReported(
        frm, "btnIvDeleteClick", [&frm] { deleteLine(frm); }, tab.btnIvDelete);
    bindReported(
        frm, "btnIvCancelClick", [&frm] { cancelLine(frm); }, tab.btnIvCancel);
    bindReported(
        frm, "btnIvAddClick", [&frm] { addCustomLine(frm); }, tab.btnIvAdd);
    bindReported(
        frm, "BitBtn50Click", [&frm] { findInvoice(frm); }, tab.BitBtn50);
    bindReported(frm, "ShowFirstInvoice", [&frm] { showFirstInvoice(frm); });
    bindReported(frm, "SettleInvoiceLineEdits", [&frm] { (void)settleLines(frm); });
    // Esc leaves typing as the other ways off it do: asked about first.
    bindReported(frm, "InvoicingEscape", [&frm] { (void)settleLines(frm); });
    bindReported(frm, "ShowInvoiceAgain", [&frm] { showInvoiceAgain(frm); });
    bindReported(
        frm, "btnInvEditCustomerClick", [&frm] { editCustomer(frm); }, tab.btnInvEditCustomer);
    bindReported(frm, "bcInvCustomersChange", [&frm] {
        TInvoicingTab& t = *frm.tsInvoice;
        if (t.bcInvCustomers->currentIndex() >= 0) return;
        t.edInvNo->clear();
        t.edInvDate->clear();
        t.edInvAmount->clear();
    });
    QObject::connect(tab.bcInvCustomers, &QComboBox::currentIndexChanged, frm.asWidget(),
                     [&frm] { frm.Handlers.call("bcInvCustomersChange"); });
    clickRuns(frm, tab.btnIvClose, "Exit1Click");
    bindInvoiceCommands(frm);
}
