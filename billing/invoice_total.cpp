/*
 * Builds each invoice total from its detail lines and works out which of the two total rules an
 * issued invoice followed. A line's charge plus its fees, less its payment under portrait layout,
 * sums into the total. StoreInvoiceAmount writes a total and its rule mark in one edit, so the two
 * are stored together.
 */
#include "billing/invoice_total.h"

#include "data/invoices.h"
#include "data/record_fields.h"
#include "xb_dataset.h"

namespace billing {

Currency LineCharge(const TDetailLine& line) {
    return line.Cancel != Currency() ? line.Cancel : line.Lien_Fee;
}

Currency LineAmount(const TDetailLine& line, bool portrait) {
    Currency amount = LineCharge(line) + line.Postage + line.Cert_Fee + line.Add_Ksr;
    if (portrait) amount -= line.Payment;
    return amount;
}

Currency InvoiceTotal(const std::vector<TDetailLine>& lines, bool portrait) {
    Currency total;
    for (const TDetailLine& line : lines) total += LineAmount(line, portrait);
    return total;
}

bool IssuedNetOfPayments(const TInvoice& invoice, bool portraitNow) {
    if (invoice.Com == kTotalNet || invoice.Com == kTotalGross) return invoice.Com == kTotalNet;
    const bool net = InvoiceTotal(invoice.Lines, true) == invoice.Amount;
    const bool gross = InvoiceTotal(invoice.Lines, false) == invoice.Amount;
    // Both rules match when the lines carry no payment, and neither matches when the lines changed
    // since. Only then does the current layout decide. For example, a net match with no gross
    // match returns true.
    return net == gross ? portraitNow : net;
}

void StoreInvoiceAmount(TXbDataSet& invoices, Currency total, bool net) {
    const int mark = TotalRuleMark(net);
    // An unchanged row is left alone, so no edit is posted.
    if (rec::money(invoices, "AMOUNT") == total && rec::integer(invoices, "COM") == mark) return;
    rec::editAndPost(invoices, false, [&] {
        rec::putMoney(invoices, "AMOUNT", total);
        rec::putInteger(invoices, "COM", mark);
    });
}

}  // namespace billing
