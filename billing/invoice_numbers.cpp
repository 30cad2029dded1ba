/*
 * Reads and draws invoice numbers over STATMENT.DBF and the INVOICE counter of CONTROL.DBF. Each
 * lookup sets up a DatasetView with a tag before it moves the cursor. DrawInvoiceNumber combines
 * the counter with the highest invoice number and the taken check. ReturnInvoiceNumber undoes a
 * draw only while the counter still holds that number.
 */
#include "billing/invoice_numbers.h"

#include <algorithm>

#include "data/dataset_view.h"
#include "data/invoices.h"
#include "data/order_numbers.h"
#include "data/record_fields.h"
#include "xb_dataset.h"

namespace billing {

int HighestInvoiceNumber(TXbDataSet& invoices) {
    DatasetView view(invoices, "INVNO");
    invoices.Last();
    // Eof and Bof both true: the table has no rows.
    if (invoices.Eof() && invoices.Bof()) return 0;
    // A payment's number, however high, is no invoice's.
    for (;;) {
        if (IsInvoiceRow(invoices)) return rec::integer(invoices, "INVNO");
        const int at = invoices.RecNo();
        // Walks back from the highest INVNO past payment rows. When Prior is called at the first
        // row, RecNo does not change, and the walk ends with 0.
        invoices.Prior();
        if (invoices.RecNo() == at) return 0;
    }
}

bool InvoiceNumberTaken(TXbDataSet& invoices, int number) {
    DatasetView view(invoices, "INVNO");
    return invoices.Locate("INVNO", Variant(number), 0);
}

bool InvoiceHasLines(TXbDataSet& detail, int number, const std::string& code) {
    return !InvoiceLineRecords(detail, number, code).empty();
}

int DrawInvoiceNumber(TXbDataSet& control, TXbDataSet& invoices) {
    return ordernumbers::DrawCounter(
        control, "INVOICE",
        [&](int counter) { return std::max(counter, HighestInvoiceNumber(invoices)) + 1; },
        [&](int n) { return InvoiceNumberTaken(invoices, n); });
}

void ReturnInvoiceNumber(TXbDataSet& control, int number) {
    ordernumbers::EditCounter(control);
    // Another draw has moved the counter on since, so nothing is given back and the edit is
    // cancelled.
    if (rec::integer(control, "INVOICE") != number) {
        control.Cancel();
        return;
    }
    try {
        // Example: the counter holds 126 and number 126 is returned, so the counter goes back to
        // 125.
        rec::putInteger(control, "INVOICE", number - 1);
        control.Post();
    } catch (...) {
        control.Cancel();
        throw;
    }
}

std::set<int> LedgerInvoiceNumbers(TXbDataSet& invoices) {
    std::set<int> numbers;
    DatasetView view(invoices, "");
    for (invoices.First(); !invoices.Eof(); invoices.Next())
        if (IsInvoiceRow(invoices)) numbers.insert(rec::integer(invoices, "INVNO"));
    return numbers;
}

}  // namespace billing
