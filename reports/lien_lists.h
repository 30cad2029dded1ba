#pragma once

#include <string>

struct DocumentContext;
class ReportProgress;

// The vehicle lists of one day, one page series per customer (pages from 1, own heading, a
// "Total Cars: %d" line at the foot of the customer's last page), each order loaded into
// c.order. The day is a "mm/dd/yyyy" text; one that is no date raises EConvertError before
// anything is read. A day without orders prints nothing and says so. tbOrders is unfiltered
// (its filter text kept) on tag JB afterwards, on every way out.

// The orders whose sale date (SALE) is the day, with the amount due at the sale.
void ForSaleList(DocumentContext& c, ReportProgress& progress, const std::string& dateText);

// Posting Sheets for every customer: any lien class.
inline constexpr const char* kAllCustomers = "*ALL*";

// The orders mailed (LIEN) on the day, for `customer` (or kAllCustomers) and, for one
// customer, the chosen kinds: longs (class R), shorts (S) and disposals (V); with their sale
// date and the amount due.
void PostingSheets(DocumentContext& c, ReportProgress& progress, const std::string& dateText,
                   const std::string& customer, bool longs, bool shorts, bool disposals);

// The orders dated (DATE) on the day.
void OrdersReceived(DocumentContext& c, ReportProgress& progress, const std::string& dateText);
