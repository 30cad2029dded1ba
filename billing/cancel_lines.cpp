#include "billing/cancel_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "billing/billing_context.h"
#include "billing/billing_lock.h"
#include "billing/detail_lines.h"
#include "billing/invoice_orders.h"
#include "billing/invoice_run.h"
#include "billing/run_prices.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/failure_reason.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/lien_applications.h"
#include "documents/parties.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/held_messages.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"

namespace {

void showError(const std::exception& e) { ui::error(ui::fromAnsi(failureReasonNamed(e))); }

std::string notLongLienQuestion(int orderNo) {
    return "Order " + std::to_string(orderNo) +
           " is not a long lien.  Bill a cancellation fee for it anyway?";
}

std::string alreadyBilledWord(int orderNo) {
    return "Order " + std::to_string(orderNo) +
           " already has its cancellation fee line: nothing was added.";
}

std::string cancellationWrittenWord(int orderNo) {
    return "The cancellation fee line of order " + std::to_string(orderNo) +
           " was written; the next invoice run bills it.";
}

std::string orderError(int orderNo) {
    return "Error with Order#: " + std::to_string(orderNo) + ".";
}

// The lien-satisfied application of the current order on a job of its own; the mode is clear
// again on every way out.
void printLienSatisfied(DocumentContext& c) {
    TOrder& o = c.order;
    TPrintState& s = c.state;
    const std::string date = InVal(o.Lien);
    s.RunMailDate = o.Lien;
    s.RunPartyCount = CollectNames(c, o.Order, Right(o.Hold, 1), o.TowType, o.State, o.Letter);
    s.LienSatisfiedMode = true;
    try {
        c.frame.StartPrintJob("Lien Satisfied - " + std::to_string(o.Order), "Portrait", "Simplex");
        if (Right(o.Hold, 1) == "B")
            LongBApp(c, 0, date);
        else
            LongVApp(c, 0, date);
        c.frame.EndPrintJob();
    } catch (...) {
        s.LienSatisfiedMode = false;
        c.frame.EndPrintJob();
        throw;
    }
    s.LienSatisfiedMode = false;
}

// What decides a line of "Bill Canceled Liens" and "Acqusitions".
struct FeeRule {
    const char* table;
    const char* indexFile;
    const char* hold;
    Currency RunPrices::*fee;  // nullptr: the cancellation fee
    const char* orders;        // what the run bills, as its word names them
};

// The orders of the date in the billing orders dataset that have no line of their mailing and
// whose JOB.DBF row has the rule's HOLD, each billed one fee line.
void billFeeLines(BillingContext& b, TDateTime date, const FeeRule& rule) {
    DocumentContext& c = b.docs;
    TMyDataModule& dm = c.data;
    const RunPrices prices = RunPrices::Read(dm);
    const Currency fee = rule.fee ? prices.*rule.fee : prices.rates.Cancel;
    OpenInvOrders(dm, rule.table, rule.indexFile, date);
    TXbDataSet& orders = dm.tbInvOrders;
    for (orders.First(); !orders.Eof(); orders.Next()) {
        const int number = orders.FieldByName("ORDER").AsInteger();
        if (number <= 0) continue;
        b.setProgress("Adding Invoice for Order: " + std::to_string(number));
        // The order's own row decides; one that JOB.DBF lacks has nothing to bill.
        const std::string key = GetControl(dm, number);
        if (key.empty() || HasControlLine(dm, key)) continue;
        c.order.LoadByOrderNo(number);
        if (c.order.Order != number) continue;
        c.customer.LoadByCode(c.order.Customer);
        if (std::floor(c.order.Lien) == date && c.order.Hold == rule.hold)
            AppendFeeLine(dm, c.order, b.today(), key, {fee, Currency(), "9"});
    }
}

// The frame both date commands share: the dialog, the lock, the lines, the invoice run, and
// the run's word, also when there was nothing to bill.
void runFeeCommand(BillingContext& b, const FeeRule& rule) {
    if (b.allOrders) b.allOrders();
    if (b.showProgress) b.showProgress(true);
    RunDateCommand(b, [&b, &rule](const InvoiceRequest& request, TDateTime date) {
        billFeeLines(b, date, rule);
        // Lines an earlier command left pending are billed by this run too; the word counts
        // the lines that got their invoice.
        TXbDataSet& detail = b.docs.data.tbDetail;
        const size_t pending = PendingLines(detail).size();
        RunInvoices(b, request.copies, request.messageLines);
        if (pending == 0)
            ui::information(ui::fromAnsi("There were no " + std::string(rule.orders) + " of " +
                                         InVal(date) + " to bill."));
        else if (b.billed)
            b.billed(pending - std::min(pending, PendingLines(detail).size()));
    });
}

}  // namespace

void CancelLongLien(BillingContext& b) {
    DocumentContext& c = b.docs;
    TMyDataModule& dm = c.data;
    if (b.allOrders) b.allOrders();
    TOrder& o = c.order;
    // A cancellation fee is for long liens; another order is billed only when the user says so.
    if (Left(o.Hold, 1) != "L" && !ui::askYesNo(ui::fromAnsi(notLongLienQuestion(o.Order)))) return;
    // Declared before the lock, so the run's messages are shown once it is released.
    const ui::HeldMessages held;
    BillingLock lock;
    if (!AcquireBillingLock(lock, dm)) return;
    try {
        ReportUnrecordedLines(dm);
        if (Left(o.Hold, 1) == "L") {
            try {
                printLienSatisfied(c);
            } catch (const std::exception&) {
                ui::error(ui::fromAnsi(orderError(o.Order)));
            }
        }
        const std::string key = GetControl(dm, o.Order);
        if (key.empty()) {
            ui::error(ui::fromAnsi(orderError(o.Order)));
            return;
        }
        if (HasCancellationLine(dm, key)) {
            ui::information(ui::fromAnsi(alreadyBilledWord(o.Order)));
            return;
        }
        const RunPrices prices = RunPrices::Read(dm);
        AppendFeeLine(dm, o, b.today(), key, {Currency(), prices.rates.Cancel, ""});
        ui::information(ui::fromAnsi(cancellationWrittenWord(o.Order)));
    } catch (const std::exception& e) {
        showError(e);
    }
}

void BillCanceledLiens(BillingContext& b) {
    runFeeCommand(b, {kOrdersTable, kOrdersIndex, "CB", nullptr, "canceled liens"});
}

void Acqusitions(BillingContext& b) {
    TMyDataModule& dm = b.docs.data;
    struct PointBack {
        TMyDataModule& dm;
        ~PointBack() {
            try {
                RestoreInvOrders(dm);
            } catch (const std::exception& e) {
                showError(e);
            }
        }
    } pointBack{dm};
    runFeeCommand(
        b, {kAcquisitionsTable, kAcquisitionsIndex, "AK", &RunPrices::Short, "acquisitions"});
}
