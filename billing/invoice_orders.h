#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/date_format.h"

class TMyDataModule;
class TOrder;
struct BillingContext;
struct InvoiceRequest;

// The billing orders dataset (tbInvOrders) and the date a billing command works on.

// The mailing date of the dialog as a real date; a text that is none is refused with a message
// before any filter is built from it.
bool ReadMailDate(const InvoiceRequest& request, TDateTime& date);

// Whether the request's message fits the ledger's NOTES; a message that does not is refused
// with a message.
bool MessageFits(BillingContext& b, const InvoiceRequest& request);

// Shows the invoice dialog of a command; its answer and its date when the user gave a real
// date and a message that fits, else nothing, with the progress label hidden again.
std::optional<InvoiceRequest> AskInvoiceRequest(BillingContext& b, TDateTime& date);

// A billing command from its dialog on: the dialog answered with a real date, the billing lock
// taken (else the refusal), lines that a stopped run left stamped without a ledger row put back
// to pending, then `body` under the busy cursor; an engine error stops it with
// the engine's message. The lock goes on every way out.
void RunDateCommand(BillingContext& b,
                    const std::function<void(const InvoiceRequest&, TDateTime)>& body);

// Points tbInvOrders at `table` with `indexFile` (closed first), limits it to the orders mailed
// on `date` with a number above 0, in order-number order, and opens it.
void OpenInvOrders(TMyDataModule& dm, const std::string& table, const std::string& indexFile,
                   TDateTime date);
// Points tbInvOrders back at JOB.DBF and JOB.CDX, unlimited and closed.
void RestoreInvOrders(TMyDataModule& dm);

inline constexpr const char* kOrdersTable = "JOB.DBF";
inline constexpr const char* kOrdersIndex = "JOB.CDX";
inline constexpr const char* kAcquisitionsTable = "AJOB.DBF";
inline constexpr const char* kAcquisitionsIndex = "AJOB.CDX";
