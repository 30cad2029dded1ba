/*
 * Reprints one day's issued invoices within a number range and words the message that ends the
 * reprint. dayInvoices walks the ledger rows dated that day, skipping deleted rows and payments.
 * RePrintInvoices keeps the rows whose number lies in the range and prints each, one copy, as its
 * own invoice inside a single joined print. ReprintEndWord reuses billing::DayRunEndWord and, when
 * nothing printed, sets the range against the day's lowest and highest numbers.
 */
#include "billing/invoice_reprint.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "billing/invoice_pages.h"
#include "billing/invoice_repairs.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/filter_scope.h"
#include "platform/print/joined_jobs.h"
#include "xb_expr_literal.h"

namespace {

// The invoices of one day, payments left out: record number and invoice number, in the
// ledger's order.
std::vector<std::pair<int, int>> dayInvoices(TXbDataSet& invoices, TDateTime day) {
    std::vector<std::pair<int, int>> found;
    FilterScope scope(invoices, "IDATE = " + xbDateLiteral(InVal(std::floor(day))), true);
    for (invoices.First(); !invoices.Eof(); invoices.Next())
        if (!invoices.IsRecordDeleted() && IsInvoiceRow(invoices))
            found.emplace_back(invoices.RecNo(), rec::integer(invoices, "INVNO"));
    return found;
}

}  // namespace

int RePrintInvoices(DocumentContext& docs, int first, int last, TDateTime invoiceDate,
                    TDateTime today, const std::function<void(const std::string&)>& progress) {
    TXbDataSet& invoices = docs.data.tbInvoices;
    // Every invoice of the day in the range, whether or not one bears the start number.
    std::vector<int> records;
    // The test is on numbers, not positions: with first 5 and last 8, the numbers 5, 7 and 8 print
    // even when 6 is not among the day's invoices.
    for (const auto& [record, invNo] : dayInvoices(invoices, invoiceDate))
        if (invNo >= first && invNo <= last) records.push_back(record);
    int printed = 0;
    JoinedJobs joined(docs.frame.Printer());
    for (int record : records) {
        TInvoice invoice;
        invoice.LoadByRecNo(record);
        // A loaded row that turns out to be a payment is skipped and not counted.
        if (invoice.IsPayment()) continue;
        if (progress) progress("Printing Invoice: " + std::to_string(invoice.InvNo));
        InvoicePrint print = IssuedInvoicePrint(invoice, docs.company.PortraitInvoice);
        // Lines are counted from 1 on each reprinted page.
        print.firstIndex = 1;
        PrintInvoice(docs, print, today);
        ++printed;
    }
    joined.end();
    // Loading an invoice can leave detail filtered, and clearing the filter lets later code see
    // every line.
    docs.data.tbDetail.SetFiltered(false);
    return printed;
}

std::string ReprintEndWord(TXbDataSet& invoices, int first, int last, TDateTime invoiceDate,
                           int printed) {
    const std::string counted =
        billing::DayRunEndWord(printed, invoiceDate, "reprinted", "reprint");
    if (printed > 0) return counted;
    int lowest = 0, highest = 0;
    for (const auto& [record, invNo] : dayInvoices(invoices, invoiceDate)) {
        // Zero stands for "none yet", so the first number read becomes the lowest.
        if (lowest == 0 || invNo < lowest) lowest = invNo;
        highest = std::max(highest, invNo);
    }
    // No invoice that day: DayRunEndWord's "There were no invoices" stands.
    if (highest == 0) return counted;
    const std::string numbered = "The invoices of " + InVal(std::floor(invoiceDate)) +
                                 " are numbered " + std::to_string(lowest) + " to " +
                                 std::to_string(highest);
    // With the day numbered 100 to 104, a start of 110 is past them.
    if (first > highest)
        return numbered + ": the starting invoice " + std::to_string(first) + " is past them.";
    if (last < lowest)
        return numbered + ": the ending invoice " + std::to_string(last) + " is before them.";
    return numbered + "; none lies from " + std::to_string(first) + " to " + std::to_string(last) +
           ".";
}
