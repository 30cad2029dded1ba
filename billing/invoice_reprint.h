#pragma once

#include <functional>
#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;
class TXbDataSet;

// Prints again the invoices dated `invoiceDate` whose numbers lie from `first` to `last` (in
// the ledger's order), whether or not one of them bears the number `first`. Each is one job of
// one copy with its own lines, customer and message. `progress` gets "Printing Invoice: <n>".
// The number of invoices printed; the ledger is seen whole again afterwards.
int RePrintInvoices(DocumentContext& docs, int first, int last, TDateTime invoiceDate,
                    TDateTime today, const std::function<void(const std::string&)>& progress = {});

// The reprint's last word: how many of the day's invoices it printed, or, when none, whether
// the day has none or where its numbers lie against the starting and ending invoice.
std::string ReprintEndWord(TXbDataSet& invoices, int first, int last, TDateTime invoiceDate,
                           int printed);
