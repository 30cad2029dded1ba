#include "billing/invoice_run.h"

#include <algorithm>
#include <cmath>

#include "billing/billing_context.h"
#include "billing/invoice_numbers.h"
#include "billing/invoice_pages.h"
#include "billing/invoice_total.h"
#include "billing/ledger.h"
#include "billing/unprinted_invoices.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/dataset_view.h"
#include "data/failure_reason.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "documents/document_context.h"
#include "platform/print/joined_jobs.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

// The lines of one customer in the order they came.
struct Group {
    std::string code;
    std::vector<int> records;
};

std::vector<Group> groupByCustomer(const std::vector<PendingLine>& pending, int& withoutCode) {
    std::vector<Group> groups;
    withoutCode = 0;
    for (const PendingLine& line : pending) {
        if (line.code.empty()) {
            ++withoutCode;
            continue;
        }
        if (groups.empty() || groups.back().code != line.code) groups.push_back({line.code, {}});
        groups.back().records.push_back(line.record);
    }
    return groups;
}

void setInvoiceNumber(TXbDataSet& detail, int record, int invNo) {
    detail.SetRecNo(record);
    rec::editAndPost(detail, false, [&] { rec::putInteger(detail, "INVNO", invNo); });
}

// Numbers the group's lines and writes its ledger row; the lines as stamped. On a failure the
// lines stamped so far get INVNO 0 again, the number is given back and the error goes on.
std::vector<TDetailLine> recordInvoice(TMyDataModule& dm, const Group& group, int invNo,
                                       TDateTime today, bool portrait, const std::string& notes,
                                       billing::UnprintedInvoices& unprinted) {
    TXbDataSet& detail = dm.tbDetail;
    std::vector<int> stamped;
    std::vector<TDetailLine> lines;
    try {
        for (int record : group.records) {
            TDetail line;
            line.LoadByRecNo(record);
            if (line.InvNo != 0) continue;  // invoiced since the pending lines were read
            setInvoiceNumber(detail, record, invNo);
            stamped.push_back(record);
            line.InvNo = invNo;
            lines.push_back(line);
        }
        TInvoice invoice;
        invoice.Clear();
        invoice.InvNo = invNo;
        invoice.IDate = std::floor(today);
        invoice.CusCode = group.code;
        invoice.Amount = billing::InvoiceTotal(lines, portrait);
        invoice.Com = billing::TotalRuleMark(portrait);
        invoice.Notes = notes;
        // Named before the ledger row exists, so a run that dies before the page is out leaves
        // it for the next run to name.
        if (!lines.empty()) unprinted.Note({invNo, group.code, ""});
        invoice.InsertNew();
    } catch (...) {
        try {
            for (int record : stamped) setInvoiceNumber(detail, record, 0);
            billing::ReturnInvoiceNumber(dm.tbControl, invNo);
        } catch (...) {
            // The first error is the one the user sees; the next run puts back what is left.
        }
        throw;
    }
    return lines;
}

// The errors of a run, each different one shown once at its end (a full disk fails every
// invoice alike).
class RunErrors {
  public:
    void add(const std::exception& e) {
        const std::string text = failureReasonNamed(e);
        if (std::find(texts_.begin(), texts_.end(), text) == texts_.end()) texts_.push_back(text);
    }
    void show() const {
        for (const std::string& text : texts_) ui::error(ui::fromAnsi(text));
    }

  private:
    std::vector<std::string> texts_;
};

}  // namespace

std::vector<PendingLine> PendingLines(TXbDataSet& detail) {
    std::vector<PendingLine> pending;
    DatasetView view(detail, "READY");
    for (detail.First(); !detail.Eof(); detail.Next()) {
        if (detail.IsRecordDeleted() || rec::integer(detail, "INVNO") != 0) continue;
        pending.push_back({detail.RecNo(), xbTrimBoth(rec::text(detail, "CUSCODE"))});
    }
    return pending;
}

int ReleaseUnrecordedLines(TMyDataModule& dm) {
    const std::set<int> recorded = billing::LedgerInvoiceNumbers(dm.tbInvoices);
    TXbDataSet& detail = dm.tbDetail;
    std::vector<int> records;
    {
        DatasetView view(detail, "");
        for (detail.First(); !detail.Eof(); detail.Next()) {
            const int invNo = rec::integer(detail, "INVNO");
            if (!detail.IsRecordDeleted() && invNo > 0 && !recorded.count(invNo))
                records.push_back(detail.RecNo());
        }
    }
    for (int record : records) setInvoiceNumber(detail, record, 0);
    return static_cast<int>(records.size());
}

void ReportUnrecordedLines(TMyDataModule& dm) {
    const int released = ReleaseUnrecordedLines(dm);
    if (released > 0)
        ui::information(ui::fromAnsi(std::to_string(released) + kUnrecordedLinesMessage));
}

void PrintInvoices(BillingContext& b, int copies, const std::vector<std::string>& messageLines) {
    DocumentContext& docs = b.docs;
    TMyDataModule& dm = docs.data;
    if (!dm.tbControl.Active()) dm.tbControl.Open();
    const std::string notes = ledger::joinedNotes(messageLines);
    // Refused before any number is drawn: the lines stay pending for a run with a shorter one.
    const std::string tooLong = ledger::notesTooLong(dm.tbInvoices, notes);
    if (!tooLong.empty()) {
        ui::error(ui::fromAnsi(tooLong));
        return;
    }
    if (b.showProgress) b.showProgress(true);
    if (b.busy) b.busy(true);
    copies = std::max(1, copies);
    const TDateTime today = b.today();
    const bool portrait = docs.company.PortraitInvoice;

    // A filter an invoice load left must not hide the lines being stamped.
    dm.tbDetail.SetFiltered(false);
    ReportUnrecordedLines(dm);
    try {
        billing::ReportUnprintedInvoices(dm);
    } catch (const std::exception& e) {
        // A run that could not list what it issues could not name what fails to print: it
        // issues nothing.
        if (b.showProgress) b.showProgress(false);
        if (b.busy) b.busy(false);
        ui::error(ui::fromAnsi(failureReasonNamed(e)));
        return;
    }
    billing::UnprintedInvoices unprinted(dm);
    int withoutCode = 0;
    const std::vector<Group> groups = groupByCustomer(PendingLines(dm.tbDetail), withoutCode);
    RunErrors errors;
    JoinedJobs joined(docs.frame.Printer());
    for (const Group& group : groups) {
        int invNo = 0;
        std::vector<TDetailLine> lines;
        try {
            invNo = billing::DrawInvoiceNumber(dm.tbControl, dm.tbInvoices);
            lines = recordInvoice(dm, group, invNo, today, portrait, notes, unprinted);
        } catch (const std::exception& e) {
            errors.add(e);
            continue;
        }
        if (lines.empty()) continue;
        b.setProgress("Printing Order: " + std::to_string(invNo));
        try {
            InvoicePrint invoice;
            invoice.invNo = invNo;
            invoice.customer = InvoiceCustomer::ByCode(group.code);
            invoice.lines = lines;
            invoice.message = messageLines;
            invoice.copies = copies;
            invoice.total = billing::InvoiceTotal(lines, portrait);
            // The list is readied while the job is still open: its file named, the list without
            // the invoice staged.
            invoice.beforeOut = [&] {
                unprinted.BeforeOut({invNo, group.code, ""},
                                    docs.frame.Printer().Backend().jobFileOnceOut());
            };
            PrintInvoice(docs, invoice, today);
        } catch (const std::exception& e) {
            // It stays on the list, beside what earlier runs left there.
            errors.add(e);
            continue;
        }
        // Its page is out: the staged list, which no longer names it, takes the list's place
        // before the next invoice is issued. A kill just before leaves it named with its job's
        // file, which is there: the next run takes it for printed.
        try {
            unprinted.CommitStaged();
        } catch (const std::exception& e) {
            errors.add(e);
        }
    }
    joined.end();
    dm.tbDetail.SetFiltered(false);
    if (b.showProgress) b.showProgress(false);
    if (b.busy) b.busy(false);
    errors.show();
    if (withoutCode > 0)
        ui::warning(ui::fromAnsi(std::to_string(withoutCode) +
                                 " invoice lines without a customer code were not invoiced."));
}

void RunInvoices(BillingContext& b, int copies, const std::vector<std::string>& messageLines) {
    if (b.invoiceRun)
        b.invoiceRun(b, copies, messageLines);
    else
        PrintInvoices(b, copies, messageLines);
}
