#pragma once

#include <vector>

#include "platform/core/currency.h"

class TInvoice;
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

// COM of an invoice row: the rule its total follows, written when it is issued and whenever its
// total is written again, so that neither a later change of layout nor a change of its lines
// changes the rule. Rows of earlier versions hold 1 (0 when typed on the Accounting tab).
inline constexpr int kTotalGross = 2, kTotalNet = 3;
inline int TotalRuleMark(bool net) { return net ? kTotalNet : kTotalGross; }

// Whether an issued invoice's amount is net of its lines' PAYMENT: the rule of the layout in
// force when it was issued. Known from its COM mark; for a row without one, from the amount it
// was given when exactly one rule gives that amount from its lines, else (no payments, or lines
// changed since) the current layout.
bool IssuedNetOfPayments(const TInvoice& invoice, bool portraitNow);

// Writes `total` to AMOUNT of the STATMENT.DBF row under the cursor of `invoices`, and the mark
// of its rule (`net`) to COM, when either differs from what is stored.
void StoreInvoiceAmount(TXbDataSet& invoices, Currency total, bool net);

}  // namespace billing
