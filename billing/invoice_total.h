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

// Writes `total` to AMOUNT of the STATMENT.DBF row under the cursor of `invoices` when the
// stored amount differs.
void StoreInvoiceAmount(TXbDataSet& invoices, Currency total);

}  // namespace billing
