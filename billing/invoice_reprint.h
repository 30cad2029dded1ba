#pragma once

#include <functional>
#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;

// Prints again the invoices dated `invoiceDate` from the one numbered `first` onwards (in the
// ledger's order) whose numbers lie from `first` to `last`; nothing when no invoice of that
// date has the number `first`. Each is one job of one copy with its own lines, customer and
// message. `progress` gets "Printing Invoice: <n>". The number of invoices printed; the
// ledger is seen whole again afterwards.
int RePrintInvoices(DocumentContext& docs, int first, int last, TDateTime invoiceDate,
                    TDateTime today, const std::function<void(const std::string&)>& progress = {});
