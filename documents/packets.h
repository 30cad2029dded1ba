#pragma once

#include <string>

#include "platform/core/exception.h"

struct DocumentContext;

// The packets of the seven lien kinds: the mailing packet (the documents that go to every party
// to notify, then the copy for the file) and the customer packet (what goes back to the customer
// who ordered the lien). Each prints the current order (c.order) on the job the caller opened and
// neither opens nor ends a job, nor writes to a table. Before calling, the caller loads the order
// and its customer (c.customer), collects the parties (CollectNames) and sets RunPartyCount and
// RunMailDate; the packets read the company options of c.company, the order's TOWTYPE ("E" takes
// the abandoned-vehicle forms) and c.coverSheet.

void prtShortVehMailingPacket(DocumentContext& c);
void prtLongVehAppsMailing(DocumentContext& c);
void prtLongVehFinalMailing(DocumentContext& c);
// EOrderNotPrintable for an order without a date mailed where a tow-type "E" party's documents
// depend on it; the pages before it stay printed.
void prtDisposalVehMailing(DocumentContext& c);
void prtShortBoatMailingPacket(DocumentContext& c);
void prtLongBoatAppsMailing(DocumentContext& c);
void prtLongBoatFinalMailing(DocumentContext& c);

void prtShortVehCustomerPacket(DocumentContext& c);
void prtLongVehAppsCustomer(DocumentContext& c);
void prtLongVehFinalCustomer(DocumentContext& c);
// EOrderNotPrintable for an order without a date mailed: its statement of facts depends on it.
void prtDisposalVehCustomer(DocumentContext& c);
void prtShortBoatCustomerPacket(DocumentContext& c);
void prtLongBoatAppsCustomer(DocumentContext& c);
void prtLongBoatFinalCustomer(DocumentContext& c);

// An order whose documents cannot be printed (no date mailed where a form depends on it, a row
// gone). A run shows orderErrorMessage for it and goes on with the next order.
class EOrderNotPrintable : public Exception {
  public:
    using Exception::Exception;
};

// "Error with Order#: %s."
std::string orderErrorMessage(int orderNo);
// For an order whose pages came out but whose marks could not be stored, which ends the run:
// the order, the reason, and that nothing after it was printed.
std::string notMarkedMessage(int orderNo, const std::string& reason);
// The same for an order's lines on the mail log: only the `drawn` lines that came out are named
// (all of them when `whole`).
std::string linesNotMarkedMessage(int orderNo, int drawn, bool whole, const std::string& reason);
