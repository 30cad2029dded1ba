#include "billing/invoice_repairs.h"

#include <cmath>

#include "billing/billing_context.h"
#include "billing/exclusive_tables.h"
#include "billing/invoice_orders.h"
#include "billing/invoice_total.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/dataset_view.h"
#include "data/failure_reason.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/filter_scope.h"
#include "platform/core/exception.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_error.h"
#include "xb_expr_literal.h"

namespace billing {

namespace {

ExclusiveTables detailAlone(TMyDataModule& dm) {
    return ExclusiveTables({&dm.tbDetail}, {&dm.tbInvDetail});
}

ExclusiveTables bothTables(TMyDataModule& dm) {
    return ExclusiveTables({&dm.tbInvoices, &dm.tbDetail},
                           {&dm.tbCustomerInvoices, &dm.tbInvDetail});
}

int dayOf(TDateTime value) { return static_cast<int>(std::floor(value)); }

// Deletes the live lines numbered `invNo`, found through the tag on INVNO; how many.
int deleteLinesOf(TXbDataSet& detail, int invNo) {
    int deleted = 0;
    if (!detail.Locate("INVNO", Variant(invNo), 0)) return 0;
    while (!detail.Eof() && rec::integer(detail, "INVNO") == invNo) {
        if (!detail.IsRecordDeleted()) {
            detail.Delete();
            ++deleted;
        }
        detail.Next();
    }
    return deleted;
}

// After a pack the lines have new record numbers: RECNO follows them (exclusive use).
void renumberLines(TXbDataSet& detail) {
    DatasetView view(detail, "");
    for (detail.First(); !detail.Eof(); detail.Next()) {
        const int record = detail.RecNo();
        if (rec::integer(detail, "RECNO") != record)
            rec::editAndPost(detail, false, [&] { rec::putInteger(detail, "RECNO", record); });
    }
}

bool resetInvoices(TMyDataModule& dm, int& deleted) {
    deleted = 0;
    ExclusiveTables tables = detailAlone(dm);
    if (!tables.Held()) return false;
    TXbDataSet& detail = dm.tbDetail;
    {
        DatasetView view(detail, "INUM");
        deleted = deleteLinesOf(detail, 0);
    }
    detail.Pack();
    detail.RebuildIndexes();
    renumberLines(detail);
    return true;
}

bool reverseInvoices(TMyDataModule& dm, TDateTime day, int& reversed,
                     const std::function<void(int, int)>& progress) {
    reversed = 0;
    ExclusiveTables tables = bothTables(dm);
    if (!tables.Held()) return false;
    TXbDataSet& invoices = dm.tbInvoices;
    TXbDataSet& detail = dm.tbDetail;
    // Every row's kind and lines are read before anything is deleted: a row's kind depends on
    // the lines and rows around it, which the deletions change.
    struct Reversal {
        int record;
        std::vector<int> lines;
    };
    std::vector<Reversal> reversals;
    {
        DatasetView ledger(invoices, "");
        const int rows = invoices.RecordCount();
        int row = 0;
        for (invoices.First(); !invoices.Eof(); invoices.Next()) {
            if (progress) progress(++row, rows);
            if (dayOf(rec::date(invoices, "IDATE")) != dayOf(day)) continue;
            // A payment is no invoice: it stays, and the lines numbered 0 are still pending.
            if (!IsInvoiceRow(invoices)) continue;
            reversals.push_back(
                {invoices.RecNo(), InvoiceLineRecords(detail, rec::integer(invoices, "INVNO"),
                                                      rec::text(invoices, "CUSCODE"))});
        }
    }
    int linesDeleted = 0;
    {
        DatasetView ledger(invoices, "");
        DatasetView lines(detail, "");
        for (const Reversal& r : reversals) {
            // Only the row's own lines: another customer's lines of that number stay.
            for (int line : r.lines) {
                detail.SetRecNo(line);
                detail.Delete();
                ++linesDeleted;
            }
            invoices.SetRecNo(r.record);
            if (invoices.IsRecordDeleted()) invoices.RecallRecord();
            invoices.Delete();
            ++reversed;
        }
    }
    if (reversed > 0) invoices.Pack();
    if (linesDeleted > 0) {
        detail.Pack();
        renumberLines(detail);
    }
    if (progress) progress(0, 0);
    return true;
}

// Runs `work`; an engine failure goes on in the user's words, naming the user's tables.
template <class Work>
bool toldByTable(Work&& work) {
    try {
        return work();
    } catch (const EXbError& e) {
        throw Exception(failureReasonNamed(e));
    }
}

}  // namespace

bool ResetInvoices(TMyDataModule& dm, int& deleted) {
    return toldByTable([&] { return resetInvoices(dm, deleted); });
}

bool ReverseInvoices(TMyDataModule& dm, TDateTime day, int& reversed,
                     const std::function<void(int, int)>& progress) {
    return toldByTable([&] { return reverseInvoices(dm, day, reversed, progress); });
}

int FixInvoices(TMyDataModule& dm, TDateTime day, bool portrait) {
    TXbDataSet& invoices = dm.tbInvoices;
    std::vector<int> records;
    {
        FilterScope scope(invoices, "IDATE = " + xbDateLiteral(InVal(std::floor(day))), true);
        for (; !invoices.Eof(); invoices.Next())
            if (!invoices.IsRecordDeleted()) records.push_back(invoices.RecNo());
    }
    int rewritten = 0;
    for (int record : records) {
        TInvoice invoice;
        invoice.LoadByRecNo(record);
        // A payment and an invoice typed without lines have no lines to sum: their amounts were
        // typed and stand.
        if (invoice.IsPayment() || invoice.Lines.empty()) continue;
        invoices.SetRecNo(record);
        const bool net = IssuedNetOfPayments(invoice, portrait);
        StoreInvoiceAmount(invoices, InvoiceTotal(invoice.Lines, net), net);
        ++rewritten;
    }
    dm.tbDetail.SetFiltered(false);
    return rewritten;
}

std::string DayRunEndWord(int count, TDateTime day, const std::string& done,
                          const std::string& toDo) {
    const std::string of = " of " + InVal(std::floor(day));
    if (count == 0) return "There were no invoices" + of + " to " + toDo + ".";
    return "Done: " + std::to_string(count) + (count == 1 ? " invoice" : " invoices") + of + " " +
           done + ".";
}

void FixInvoicesCommand(BillingContext& b) {
    RunDateCommand(b, [&b](const InvoiceRequest&, TDateTime day) {
        const int fixed = FixInvoices(b.docs.data, day, b.docs.company.PortraitInvoice);
        // Held with the run's other messages, after them.
        ui::information(ui::fromAnsi(DayRunEndWord(fixed, day, "fixed", "fix")));
    });
}

bool BillingTablesFree(TMyDataModule& dm) { return bothTables(dm).Held(); }

}  // namespace billing
