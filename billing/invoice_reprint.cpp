#include "billing/invoice_reprint.h"

#include <cmath>
#include <vector>

#include "billing/invoice_pages.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/filter_scope.h"
#include "platform/print/joined_jobs.h"
#include "xb_expr_literal.h"

int RePrintInvoices(DocumentContext& docs, int first, int last, TDateTime invoiceDate,
                    TDateTime today, const std::function<void(const std::string&)>& progress) {
    TXbDataSet& invoices = docs.data.tbInvoices;
    std::vector<int> records;
    {
        FilterScope scope(invoices, "IDATE = " + xbDateLiteral(InVal(std::floor(invoiceDate))),
                          true);
        if (invoices.Locate("INVNO", Variant(first), 0)) {
            for (; !invoices.Eof(); invoices.Next()) {
                const int invNo = rec::integer(invoices, "INVNO");
                if (!invoices.IsRecordDeleted() && invNo >= first && invNo <= last)
                    records.push_back(invoices.RecNo());
            }
        }
    }
    int printed = 0;
    JoinedJobs joined(docs.frame.Printer());
    for (int record : records) {
        TInvoice invoice;
        invoice.LoadByRecNo(record);
        if (invoice.IsPayment()) continue;
        if (progress) progress("Printing Invoice: " + std::to_string(invoice.InvNo));
        InvoicePrint print = IssuedInvoicePrint(invoice, docs.company.PortraitInvoice);
        print.firstIndex = 1;
        PrintInvoice(docs, print, today);
        ++printed;
    }
    joined.end();
    docs.data.tbDetail.SetFiltered(false);
    return printed;
}
