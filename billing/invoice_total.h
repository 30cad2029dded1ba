#pragma once

#include <vector>

#include "platform/core/currency.h"

class TXbDataSet;
struct TDetailLine;

// The one invoice total of the ledger, the Invoicing tab, every printed invoice and the
// repairs, so that a customer's balance and the paper never differ.
namespace billing {

// What a line charges: its CANCEL when not 0, else its LIEN_FEE.
Currency LineCharge(const TDetailLine& line);
// What a line adds to its invoice: the charge plus POSTAGE, CERT_FEE and ADD_KSR, less PAYMENT
// when the company prints portrait invoices. ADD_FEE and OS_MVR never count.
Currency LineAmount(const TDetailLine& line, bool portrait);
Currency InvoiceTotal(const std::vector<TDetailLine>& lines, bool portrait);

// Whether an issued invoice's amount is net of its lines' PAYMENT: the rule of the layout in
// force when it was issued, read from the ledger amount it was given, so that a later change
// of layout changes no issued total. The current layout decides when both rules give that
// amount (no payments) or neither does (its lines changed since).
bool IssuedNetOfPayments(const std::vector<TDetailLine>& lines, Currency amount, bool portraitNow);

// Writes `total` to AMOUNT of the STATMENT.DBF row under the cursor of `invoices` when the
// stored amount differs.
void StoreInvoiceAmount(TXbDataSet& invoices, Currency total);

}  // namespace billing
