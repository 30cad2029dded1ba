#pragma once

#include <string>

#include "documents/document_context.h"

// What the packets and the single-form choices share: page breaks, the walk over the named
// parties, the dates they print and the steps every customer packet begins with.
namespace packet {

// `count` new pages.
void np(DocumentContext& c, int count = 1);
// A new page when the company puts invoices on sheets of their own ("Separate Invoice:").
void sepNp(DocumentContext& c);

// `document` followed by `pages` new pages, when `on`.
void documentPages(DocumentContext& c, bool on, void (*document)(DocumentContext&), int pages = 1);

// Whether PartyLines entry i (1 to 15) has a name; false outside that range.
bool named(const DocumentContext& c, int i);
// i is below 15 and party i + 1 has a name.
bool nextNamed(const DocumentContext& c, int i);
// Entry i is the DMV office of the order's state.
bool dmvOffice(const DocumentContext& c, int i);
// Party i comes before the last party the run counted (RunPartyCount, as the order's party list
// was collected for this print, never RLI as loaded): its notice ends with a new page.
inline bool beforeLastParty(const DocumentContext& c, int i) { return i < c.state.RunPartyCount; }
// `each`(i) for every named party, 1 to 15 in order.
template <class F>
void forEachParty(const DocumentContext& c, F each) {
    for (int i = 1; i <= kMaxParties; ++i)
        if (named(c, i)) each(i);
}

// The order's date mailed as text, the date notices and applications print.
std::string fileDate(const DocumentContext& c);
// The run's mail date as text.
std::string runDate(const DocumentContext& c);
// The order carries a storage amount (OTHER2 above zero): the stored-vehicle notice goes out.
bool storedVehicle(const DocumentContext& c);
// The order is a tow-type "E" (abandoned vehicle).
bool abandoned(const DocumentContext& c);

// The order's date mailed where a form depends on it; EOrderNotPrintable when it has none.
TDateTime dateMailed(const DocumentContext& c);

// The stored-vehicle notice of party i dated `date` when the order carries a storage amount,
// else the billing notice of party i.
void storedOrBillingNotice(DocumentContext& c, int i, const std::string& date);
// The steps every customer packet begins with: the trouble ticket when the company prints one
// and the order has facts, the scanned mail-log page when the order has one; each followed by
// two new pages.
void customerPacketOpening(DocumentContext& c);
// What the disposal customer packet holds after its first steps: the notice, the statement of
// facts of the order's tow type and date mailed, and the vehicle report under "Use KSR:".
// EOrderNotPrintable for an order without a date mailed.
void disposalCustomerForms(DocumentContext& c);
// The DMV vehicle report of the order's control number.
void vehicleReport(DocumentContext& c);

}  // namespace packet
