#pragma once

#include <string>
#include <vector>

#include "platform/core/date_format.h"

struct DocumentContext;

// Mailing labels of a print batch on letter-size sheets, three across, each command a print
// job of its own. A label's place follows from its position on the sheet, so a label is never
// put below the last row: the next one after a full sheet starts a new page.

// One label per party of the batch `certNumber` (the orders' DMV2) that holds a certified
// number, for the return-receipt cards. False, with no job opened, when no party has one.
bool PrtGreenCardLabels(DocumentContext& c, const std::string& certNumber);

// The customer codes of the orders of one batch mailed on `mailDate`: in the order in which
// they first appear, or sorted. tbOrders' filter is switched off afterwards; `keepFilterText`
// leaves its text set.
std::vector<std::string> BatchCustomers(DocumentContext& c, TDateTime mailDate,
                                        const std::string& certNumber, bool sorted,
                                        bool keepFilterText);

// A label per code to the customer's mailing address, after showing how many were found; a
// code without a customer leaves its place empty.
void PrintCustomerLabels(DocumentContext& c, const std::vector<std::string>& codes);

// A sheet of one customer's label (c.customer, as the caller loaded it) to its mailing address, the
// sheet's first place left empty, as a job of `copies` copies. The places that would fall below the
// sheet go on to a second page.
void PrintCustomerLabelSheet(DocumentContext& c, int copies);

// A label per code to the customer's street address; a code without a customer leaves its
// place empty.
void PrintInvoiceLabels(DocumentContext& c, const std::vector<std::string>& codes);
