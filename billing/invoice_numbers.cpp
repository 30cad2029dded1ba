#include "billing/invoice_numbers.h"

#include <algorithm>

#include "billing/dataset_view.h"
#include "data/order_numbers.h"
#include "data/record_fields.h"

namespace billing {

int HighestInvoiceNumber(TXbDataSet& invoices) {
    DatasetView view(invoices, "INVNO");
    invoices.Last();
    return invoices.Eof() && invoices.Bof() ? 0 : rec::integer(invoices, "INVNO");
}

bool InvoiceNumberTaken(TXbDataSet& invoices, int number) {
    DatasetView view(invoices, "INVNO");
    return invoices.Locate("INVNO", Variant(number), 0);
}

int DrawInvoiceNumber(TXbDataSet& control, TXbDataSet& invoices) {
    ordernumbers::EditCounter(control);
    try {
        int n = std::max(rec::integer(control, "INVOICE"), HighestInvoiceNumber(invoices)) + 1;
        while (InvoiceNumberTaken(invoices, n)) ++n;
        rec::putInteger(control, "INVOICE", n);
        control.Post();
        return n;
    } catch (...) {
        if (control.State() == dsEdit) control.Cancel();
        throw;
    }
}

}  // namespace billing
