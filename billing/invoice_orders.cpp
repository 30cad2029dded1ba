/*
 * Gets the request and mailing date of a billing command and points the billing orders dataset at
 * the table the command runs over. AskInvoiceRequest shows the dialog, then checks the answer with
 * ReadMailDate and MessageFits. RunDateCommand calls it, takes the billing lock, puts unrecorded
 * lines back to pending, runs the command's body and closes tbInvOrders afterwards. OpenInvOrders
 * and RestoreInvOrders switch tbInvOrders between JOB.DBF and another table such as AJOB.DBF.
 */
#include "billing/invoice_orders.h"

#include <cmath>

#include "billing/billing_context.h"
#include "billing/billing_lock.h"
#include "billing/invoice_run.h"
#include "billing/ledger.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/failure_reason.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "platform/core/typed_date.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/held_messages.h"
#include "platform/ui/user_dialogs.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

bool ReadMailDate(const InvoiceRequest& request, TDateTime& date) {
    const std::string text = xbTrimBoth(request.mailDate);
    if (text.empty()) {
        ui::error("Please enter a mailing date.");
        return false;
    }
    if (!dates::TryTypedDate(text, date)) {
        ui::error(ui::fromAnsi("'" + text + "' is not a valid date"));
        return false;
    }
    // Any time part is dropped, so the filter and later comparisons work on the whole day.
    date = std::floor(date);
    return true;
}

bool MessageFits(BillingContext& b, const InvoiceRequest& request) {
    const std::string refusal =
        ledger::notesTooLong(b.docs.data.tbInvoices, ledger::joinedNotes(request.messageLines));
    if (refusal.empty()) return true;
    ui::error(ui::fromAnsi(refusal));
    return false;
}

std::optional<InvoiceRequest> AskInvoiceRequest(BillingContext& b, TDateTime& date) {
    // Without a dialog callback the command behaves as on Cancel.
    std::optional<InvoiceRequest> request = b.askRequest ? b.askRequest() : std::nullopt;
    // The date is read only when there is an answer, and the message is checked only after a valid
    // date. Each check shows its own error when it refuses.
    if (request && ReadMailDate(*request, date) && MessageFits(b, *request)) return request;
    if (b.showProgress) b.showProgress(false);
    return std::nullopt;
}

void RunDateCommand(BillingContext& b,
                    const std::function<void(const InvoiceRequest&, TDateTime)>& body) {
    TDateTime date = 0;
    const std::optional<InvoiceRequest> request = AskInvoiceRequest(b, date);
    if (!request) return;
    // Declared before the lock, so the run's messages are shown once it is released.
    const ui::HeldMessages held;
    BillingLock lock;
    if (!AcquireBillingLock(lock, b.docs.data)) return;
    if (b.busy) b.busy(true);
    try {
        ReportUnrecordedLines(b.docs.data);
        body(*request, date);
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(failureReasonNamed(e)));
    }
    // The run's orders are let go, so no handle on the table outlives it (a backup needs none).
    b.docs.data.tbInvOrders.Close();
    // Also reached after an engine error, since the catch takes every std::exception.
    if (b.busy) b.busy(false);
}

namespace {

void pointInvOrders(TXbDataSet& orders, const std::string& table, const std::string& indexFile) {
    orders.Close();
    // The dataset is closed before its table and index files change. The JB tag gives order-number
    // order.
    orders.SetTableName(table);
    orders.SetIndexFiles({indexFile});
    orders.SetIndexName("JB");
}

}  // namespace

void OpenInvOrders(TMyDataModule& dm, const std::string& table, const std::string& indexFile,
                   TDateTime date) {
    TXbDataSet& orders = dm.tbInvOrders;
    pointInvOrders(orders, table, indexFile);
    // Example: the date's eight digits become a date literal, so the filter reads "LIEN =
    // <literal> And Order > 0".
    orders.SetFilter("LIEN = " + xbDateLiteral(dates::FormatDateTime("yyyymmdd", date)) +
                     " And Order > 0");
    orders.SetFiltered(true);
    orders.Open();
}

void RestoreInvOrders(TMyDataModule& dm) {
    TXbDataSet& orders = dm.tbInvOrders;
    // Closed, as the start-up leaves it: the next run opens it on the table it needs.
    pointInvOrders(orders, kOrdersTable, kOrdersIndex);
    // The old filter text stays but is turned off; the next OpenInvOrders sets a new one.
    orders.SetFiltered(false);
}

bool LoadOrderCustomer(TMyDataModule& /*dm*/, const TOrder& order, TCustomer& customer) {
    return customer.LoadByCode(order.Customer);
}
