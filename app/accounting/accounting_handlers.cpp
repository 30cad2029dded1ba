/*
 * Wires the Accounting tab's combo, checkbox and buttons, and the statement and aging commands, to
 * named handlers through bindReported. The customer chosen in cbStateCustomers, kept in
 * frm.AccountCustomerIndex, drives the tab. FillAccountingInvoices lists that customer's ledger
 * rows into tbCustomerInvoices and the grid's model, shows the balance due and keeps the chosen
 * row. Navigation moves the combo silently and then refills. Adding and editing run
 * TfrmAddInvReceipt through bookRow until the ledger accepts the entry, then refill. Editing and
 * opening an invoice first check with chosenRowStands that the grid's row still matches its stored
 * record.
 */
#include "app/accounting/accounting_handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "app/accounting/accounting_tab.h"
#include "app/accounting/frm_add_inv_receipt.h"
#include "app/accounting/frm_rates.h"
#include "app/customers/customers_tab.h"
#include "app/dialogs/find_invoice_dlg.h"
#include "app/handler_binding.h"
#include "app/invoicing/invoicing_tab.h"
#include "app/main/main_window_access.h"
#include "app/main/pages.h"
#include "app/ms_currency_edit.h"
#include "app/reported.h"
#include "billing/billing_context.h"
#include "billing/invoice_numbers.h"
#include "billing/ledger.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/rates.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/user_dialogs.h"
#include "reports/aging_report.h"
#include "reports/statements.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace {

enum class Move { First, Prior, Next, Last };

// Shown by chosenRowStands when the grid's current row no longer matches its stored record, just
// before the list is read again.
constexpr const char* kLedgerRowGone =
    "The row chosen was changed or deleted since the list was read. The list now shows the "
    "rows as they stand.";

// The tab's one current customer: the position chosen in the combo, which navigation moves too,
// and to which rows are booked.
std::string accountCode(const MainWindowAccess& frm) {
    // An index of -1, or one past the codes list, gives an empty code; addRow and editCustomer
    // take that as no customer chosen.
    const int i = frm.AccountCustomerIndex;
    const std::vector<std::string>& codes = frm.tbAccount->CustomerCodes;
    return i >= 0 && i < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(i)]
                                                        : std::string();
}

// Lists the ledger rows of the customer chosen in the combo, shows their balance due and chooses a
// grid row again.
void FillAccountingInvoices(MainWindowAccess& frm) {
    TAccountingTab& tab = *frm.tbAccount;
    const int chosen = tab.cbStateCustomers->currentIndex();
    // With nothing chosen (for example an empty list), the grid and the total keep what they
    // showed.
    if (chosen < 0) return;
    const bool sameCustomer = frm.AccountCustomerIndex == chosen;
    frm.AccountCustomerIndex = chosen;
    // Read again for the same customer, the row chosen stays chosen while it is listed.
    const int wasChosen = sameCustomer && tab.cxGrid3->currentIndex().isValid()
                              ? tab.ledgerRows->recNoAt(tab.cxGrid3->currentIndex().row())
                              : 0;
    TXbDataSet& rows = frm.dm().tbCustomerInvoices;
    // The model is detached while showCustomerRows rebuilds the dataset's rows, and attached again
    // after, so the grid shows only the rows as read again.
    tab.ledgerRows->setDataSet(nullptr);
    const Currency due =
        ledger::showCustomerRows(rows, accountCode(frm), tab.chBoxHistory->isChecked());
    tab.ledgerRows->setDataSet(&rows);
    tab.edAccTotalDue->setValue(due.toDouble());
    // Looks for the earlier record number among the new rows. With record numbers 12, 15 and 20
    // listed, 15 chooses row 1. With 18, the search runs to row 3 = rowCount and falls back to row
    // 0.
    int row = 0;
    while (wasChosen > 0 && row < tab.ledgerRows->rowCount() &&
           tab.ledgerRows->recNoAt(row) != wasChosen)
        ++row;
    if (row >= tab.ledgerRows->rowCount()) row = 0;
    // An empty list chooses no row.
    if (tab.ledgerRows->rowCount() > 0) tab.cxGrid3->selectRow(row);
}

// Clamps at the ends. With 5 customers, Next at index 4 stays at 4 and Prior at 0 stays at 0. With
// nothing chosen (-1), both Prior and Next go to 0.
void moveCustomer(MainWindowAccess& frm, Move move) {
    QComboBox* combo = frm.tbAccount->cbStateCustomers;
    const int last = combo->count() - 1;
    if (last < 0) return;
    int i = combo->currentIndex();
    switch (move) {
        case Move::First:
            i = 0;
            break;
        case Move::Prior:
            i = std::max(0, i - 1);
            break;
        case Move::Next:
            i = std::min(last, i + 1);
            break;
        case Move::Last:
            i = last;
            break;
    }
    {
        // Blocking the combo's signals keeps currentIndexChanged from running
        // cbStateCustomersChange, so the call below fills the grid exactly once.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(i);
    }
    FillAccountingInvoices(frm);
}

// Shows the dialog until its row is booked (true) or it is cancelled; a refused number is said
// and the dialog shown again with what was typed.
bool bookRow(TfrmAddInvReceipt& dialog,
             const std::function<std::string(const ledger::Entry&)>& book) {
    // Each accepted dialog is offered to `book`. An empty string means the row was booked. Any
    // other string is the reason it was refused, shown before the dialog opens again.
    while (ui::runDialog(dialog) == QDialog::Accepted) {
        const std::string refusal = book(dialog.entry());
        if (refusal.empty()) return true;
        ui::error(ui::fromAnsi(refusal));
    }
    return false;
}

// Adds a row of the current customer: an invoice or a payment, its numbers proposed.
void addRow(MainWindowAccess& frm, bool payment) {
    TAccountingTab& tab = *frm.tbAccount;
    {
        // Puts the combo back on the customer whose rows are listed, with no refill, so the row is
        // booked to the customer shown.
        const QSignalBlocker quiet(tab.cbStateCustomers);
        tab.cbStateCustomers->setCurrentIndex(frm.AccountCustomerIndex);
    }
    const std::string code = accountCode(frm);
    if (code.empty()) return;
    TMyDataModule& data = frm.dm();
    TfrmAddInvReceipt dialog(frm.asWidget());
    dialog.setWindowTitle(payment ? "Add Payment" : "Add Invoice");
    // Runs each time a type is chosen in the dialog. It captures `data` by reference, which holds
    // because the dialog lives only inside this function.
    dialog.setProposer([&data](bool receipt) {
        // A payment carries invoice number 0.
        if (receipt) return std::pair{0, ledger::drawReceiptNumber(data.tbControl)};
        return std::pair{billing::DrawInvoiceNumber(data.tbControl, data.tbInvoices), 0};
    });
    ledger::Entry blank;
    blank.receipt = payment;
    // A new row starts dated today, with its type taken from the command.
    blank.date = InVal(dates::Today());
    dialog.fill(blank);
    if (!bookRow(dialog, [&](const ledger::Entry& entry) {
            // appendRowChecked returns an empty string on success or the reason the entry was
            // refused.
            return ledger::appendRowChecked(data.tbInvoices, data.tbControl, code, entry);
        }))
        return;
    // Reached only when a row was booked; a cancelled dialog leaves the list as it was.
    FillAccountingInvoices(frm);
}

// Whether the grid's current row is still in the ledger as listed: the same record, not
// deleted, of the customer shown, with the numbers the grid shows. When it is not, the user is
// told and the grid is read again.
bool chosenRowStands(MainWindowAccess& frm, int recNo) {
    TAccountingTab& tab = *frm.tbAccount;
    TXbDataSet& rows = frm.dm().tbCustomerInvoices;
    // With no current index, row 0 of the grid is compared.
    const int row = tab.cxGrid3->currentIndex().isValid() ? tab.cxGrid3->currentIndex().row() : 0;
    const auto shown = [&](const char* field) {
        return tab.ledgerRows
            ->data(tab.ledgerRows->index(row, tab.ledgerRows->columnOf(field)), Qt::DisplayRole)
            .toString()
            .trimmed();
    };
    const auto stored = [&](const char* field) {
        return ui::fromAnsi(xbTrimBoth(rows.FieldByName(field).AsString()));
    };
    bool stands = false;
    if (rows.Active()) {
        // RecNo() must come back equal to recNo; a record number the table cannot reach fails the
        // check.
        rows.SetRecNo(recNo);
        // Text on both sides is trimmed, and the stored text is converted with fromAnsi, so only
        // content is compared, not padding. The customer code is compared raw and trimmed.
        stands =
            rows.RecNo() == recNo && !rows.IsRecordDeleted() &&
            xbTrimBoth(rows.FieldByName("CUSCODE").AsString()) == xbTrimBoth(accountCode(frm)) &&
            stored("INVNO") == shown("INVNO") && stored("RECEIPT") == shown("RECEIPT");
    }
    if (stands) return true;
    ui::information(kLedgerRowGone);
    // Returning false makes openInvoice and editRow stop after the list has been read again.
    FillAccountingInvoices(frm);
    return false;
}

// Edits the grid's chosen row in place. The row's type is read from the record, so both edit
// buttons lead here.
void editRow(MainWindowAccess& frm) {
    TAccountingTab& tab = *frm.tbAccount;
    const int recNo = tab.currentRecNo();
    // recNo 0 means the grid is empty.
    if (recNo == 0 || !chosenRowStands(frm, recNo)) return;
    TMyDataModule& data = frm.dm();
    TXbDataSet& rows = data.tbCustomerInvoices;
    TXbDataSet& invoices = data.tbInvoices;
    // The invoices table's index is saved here and put back at the end, whether the edit was
    // booked or cancelled.
    const std::string tag = invoices.IndexName();
    invoices.SetRecNo(recNo);
    rows.SetRecNo(recNo);
    TfrmAddInvReceipt dialog(frm.asWidget());
    dialog.setWindowTitle("Edit Invoice/Payment");
    // The row is read before the dialog opens. Its `loaded` part goes to editRowChecked together
    // with the typed entry.
    const ledger::Row row = ledger::readRow(rows);
    dialog.fill(ledger::entryOf(row, IsInvoiceRow(rows)));
    if (bookRow(dialog, [&](const ledger::Entry& entry) {
            return ledger::editRowChecked(rows, data.tbControl, data.tbDetail, recNo,
                                          accountCode(frm), entry, row.loaded);
        }))
        FillAccountingInvoices(frm);
    invoices.SetIndexName(tag);
}

// Chooses the customer's name in a customer combo, whose list is the window's customer names.
void showCustomerText(QComboBox& combo, const MainWindowAccess& frm, const QString& text) {
    const QSignalBlocker quiet(&combo);
    if (combo.count() == 0)
        for (const std::string& name : frm.CustomerNames) combo.addItem(ui::fromAnsi(name));
    combo.setCurrentIndex(combo.findText(text));
}

// Shows the chosen ledger row on the Invoicing tab. It loads the invoice by the same record
// number, fills its detail by that invoice's number and customer code, and only then switches
// page.
void openInvoice(MainWindowAccess& frm) {
    const int recNo = frm.tbAccount->currentRecNo();
    if (recNo == 0 || !chosenRowStands(frm, recNo)) return;
    frm.tsInvoice->showEntryControls();
    showCustomerText(*frm.tsInvoice->bcInvCustomers, frm,
                     frm.tbAccount->cbStateCustomers->currentText());
    frm.ShownInvoice->LoadByRecNo(recNo);
    frm.FillInvoiceDetail(std::to_string(frm.ShownInvoice->InvNo), frm.ShownInvoice->CusCode);
    frm.showPage(pgInvoicing);
}

// Edit Customer: the customer chosen on this tab, shown on the Customers tab.
void editCustomer(MainWindowAccess& frm) {
    const std::string code = xbTrimBoth(accountCode(frm));
    if (code.empty()) {
        ui::information("No customer is chosen. Choose a customer first.");
        return;
    }
    // Locate moves the customers table onto the record, which ShowCustomerUnderCursor then shows.
    if (!frm.dm().tbCustomers.Locate("CUSCODE", Variant(code), 0)) {
        ui::error(ui::fromAnsi("Unable to Load Customer Record: " + code));
        return;
    }
    frm.Handlers.call("ShowCustomerUnderCursor");
}

// Cancelling leaves the stored rates untouched. Only OK copies the boxes back and saves.
void editRates(MainWindowAccess& frm) {
    TRates rates;
    rates.Load();
    TfrmRates dialog(frm.asWidget());
    dialog.fill(rates);
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    dialog.take(rates);
    rates.Save();
}

// Shared by the tab's Print button (the customer chosen here) and the Customers tab's print button
// (the code typed there).
void statementOf(MainWindowAccess& frm, const std::string& code) {
    DocumentContext c = frm.Documents();
    PrintSingleStatement(c, code);
}

void Statement1Click(MainWindowAccess& frm) {
    TFindInvoiceDlg dialog(frm.asWidget());
    // One message is asked for once and printed on every statement.
    dialog.messageOnly("Statement Message ( To Be Used for All Statements)");
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    const std::vector<std::string> message = dialog.request().messageLines;
    DocumentContext c = frm.Documents();
    PrintStatement(c, message);
}

void Aging1Click(MainWindowAccess& frm) {
    DocumentContext c = frm.Documents();
    // Ages the balances as of today.
    PrintAgingReport(c, dates::Today());
}

}  // namespace

void bindAccountingHandlers(MainWindowAccess& frm) {
    TAccountingTab& tab = *frm.tbAccount;
    bindReported(frm, "FillAccountingInvoices", [&frm] { FillAccountingInvoices(frm); });
    bindReported(frm, "cbStateCustomersChange", [&frm] { FillAccountingInvoices(frm); });
    // The combo's change runs the handler by its registered name, so whatever is bound to
    // cbStateCustomersChange is what runs.
    QObject::connect(tab.cbStateCustomers, &QComboBox::currentIndexChanged, frm.asWidget(),
                     [&frm] { frm.Handlers.call("cbStateCustomersChange"); });
    const std::tuple<const char*, Move, QPushButton*> moves[] = {
        {"btnAccFirstClick", Move::First, tab.btnAccFirst},
        {"btnAccPriorClick", Move::Prior, tab.btnAccPrior},
        {"btnAccNextClick", Move::Next, tab.btnAccNext},
        {"btnAccLastClick", Move::Last, tab.btnAccLast}};
    // Each lambda keeps its own copy of `move`, so each button moves its own way.
    for (const auto& [name, move, button] : moves)
        bindReported(
            frm, name, [&frm, move = move] { moveCustomer(frm, move); }, button);
    bindReported(frm, "chBoxHistoryClick", [&frm] { FillAccountingInvoices(frm); });
    QObject::connect(tab.chBoxHistory, &QCheckBox::clicked, frm.asWidget(),
                     [&frm] { frm.Handlers.call("chBoxHistoryClick"); });
    bindReported(
        frm, "btnAccAddClick", [&frm] { addRow(frm, false); }, tab.btnAccAdd);
    // The button captioned "Add Payment" adds a payment row.
    bindReported(
        frm, "btnAccDeleteClick", [&frm] { addRow(frm, true); }, tab.btnAccDelete);
    bindReported(
        frm, "btnAccEditClick", [&frm] { editRow(frm); }, tab.btnAccEdit);
    bindReported(
        frm, "btnRecEditClick", [&frm] { editRow(frm); }, tab.btnRecEdit);
    bindReported(
        frm, "btnAccOpenInvClick", [&frm] { openInvoice(frm); }, tab.btnAccOpenInv);
    bindReported(
        frm, "btnAccCancelClick",
        [&frm] {
            TXbDataSet& rows = frm.dm().tbCustomerInvoices;
            // Cancels only a pending edit or insert; any other state is left alone.
            if (rows.State() == dsEdit || rows.State() == dsInsert) rows.Cancel();
        },
        tab.btnAccCancel);
    bindReported(
        frm, "btnAccPrintClick", [&frm] { statementOf(frm, accountCode(frm)); }, tab.btnAccPrint);
    bindReported(
        frm, "btnEdiRatesClick", [&frm] { editRates(frm); }, tab.btnEdiRates);
    bindReported(
        frm, "btnInvEditCustClick", [&frm] { editCustomer(frm); }, tab.btnInvEditCust);
    clickRuns(frm, tab.btnAccClose, "Exit1Click");

    bindReported(frm, "btnCstPrintClick", [&frm] {
        // The code typed on the Customers tab, trimmed and converted to ANSI.
        statementOf(frm, ui::toAnsi(frm.tsCustomers->edCusCode->text().trimmed()));
    });
    bindReported(frm, "Statement1Click", [&frm] { Statement1Click(frm); });
    bindReported(frm, "Aging1Click", [&frm] { Aging1Click(frm); });
}
