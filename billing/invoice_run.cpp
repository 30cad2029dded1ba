#include "billing/invoice_run.h"

#include "billing/billing_context.h"

void PrintInvoices(BillingContext&, int, const std::vector<std::string>&) {}

void RunInvoices(BillingContext& b, int copies, const std::vector<std::string>& messageLines) {
    if (b.invoiceRun)
        b.invoiceRun(b, copies, messageLines);
    else
        PrintInvoices(b, copies, messageLines);
}
