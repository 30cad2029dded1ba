/*
 * Maps ledger rows of tbInvoices and their detail lines in tbDetail onto TInvoice and TDetail
 * through the column tables below, and decides which ledger rows are invoices. A TDetail takes a
 * rec::LoadedRow baseline when its row is loaded or appended, and its saves pass that baseline to
 * rec::saveChanges. IsInvoiceRow first sorts a row by its columns alone. Only when they leave it
 * open does it check whether the customer has live lines under the row's number and whether an
 * earlier row claims that number. TInvoice::LoadByRecNo runs that test before gathering lines, and
 * leaves tbDetail filtered to the invoice's number.
 */
#include "data/invoices.h"

#include <cmath>

#include "data/coded_values.h"
#include "data/data_module.h"
#include "data/dataset_view.h"
#include "data/record_fields.h"
#include "platform/core/exception.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

// Each table pairs a column name with the member it fills, and readColumns and writeColumns walk a
// whole table, so a pair added here is both read and written.
template <class T>
using LineColumn = rec::Column<TDetailLine, T>;
const LineColumn<Currency> kCharges[] = {
    {"LIEN_FEE", &TDetailLine::Lien_Fee}, {"POSTAGE", &TDetailLine::Postage},
    {"CERT_FEE", &TDetailLine::Cert_Fee}, {"ADD_FEE", &TDetailLine::Add_Fee},
    {"OS_MVR", &TDetailLine::OS_Mvr},     {"ADD_KSR", &TDetailLine::Add_Ksr},
    {"CANCEL", &TDetailLine::Cancel},     {"PAYMENT", &TDetailLine::Payment},
};
const LineColumn<int> kLineNumbers[] = {
    {"LIEN_NO", &TDetailLine::Lien_No}, {"INVNO", &TDetailLine::InvNo}, {"REP", &TDetailLine::Rep}};
const LineColumn<TDateTime> kLineDates[] = {{"DATE", &TDetailLine::Date},
                                            {"MAILED", &TDetailLine::Mailed},
                                            {"PD_DATE", &TDetailLine::PD_Date}};
const LineColumn<std::string> kLineTexts[] = {{"CUSCODE", &TDetailLine::CusCode},
                                              {"CONTROL", &TDetailLine::Control},
                                              {"CODE", &TDetailLine::Code}};

template <class T>
using InvoiceColumn = rec::Column<TInvoice, T>;
// The invoice's own columns, which are read and written; kCustomerCopies below is only read, and
// InsertNew writes none of it.
const InvoiceColumn<int> kInvoiceNumbers[] = {{"INVNO", &TInvoice::InvNo},
                                              {"RECEIPT", &TInvoice::Receipt},
                                              {"CUSTNO", &TInvoice::CustNo},
                                              {"COM", &TInvoice::Com}};
const InvoiceColumn<TDateTime> kInvoiceDates[] = {{"IDATE", &TInvoice::IDate},
                                                  {"PDATE", &TInvoice::PDate}};
const InvoiceColumn<std::string> kInvoiceTexts[] = {{"CUSCODE", &TInvoice::CusCode},
                                                    {"CUSREFER", &TInvoice::CusRefer}};
// The customer's columns copied onto the invoice.
const InvoiceColumn<std::string> kCustomerCopies[] = {
    {"CNAME", &TInvoice::CustName},    {"ADDRESS", &TInvoice::CustAddress},
    {"CITY", &TInvoice::CustCity},     {"ZIP", &TInvoice::CustZip},
    {"ATTN", &TInvoice::CustAttn},     {"PHONE1", &TInvoice::CustPhone1},
    {"PHONE2", &TInvoice::CustPhone2}, {"REP", &TInvoice::CustRep},
};

}  // namespace

void TDetail::Clear() {
    // Assigning a default TDetailLine resets only the line's values; loaded_ keeps its baseline,
    // so a Save after Clear still targets the row last loaded.
    static_cast<TDetailLine&>(*this) = TDetailLine();
    Date = Mailed = PD_Date = datadict::kUnsetLedgerDate;
}

void TDetail::readRow() {
    TXbDataSet& ds = dataModule().tbDetail;
    TDetailLine& line = *this;
    RecNo = rec::integer(ds, "RECNO");
    // A RECNO of 0 falls back to the dataset's record number, e.g. RECNO 0 on record 17 gives
    // RecNo 17.
    if (RecNo == 0) RecNo = ds.RecNo();
    rec::readColumns(ds, line, kLineNumbers);
    rec::readColumns(ds, line, kLineDates);
    rec::readColumns(ds, line, kLineTexts);
    rec::readColumns(ds, line, kCharges);
    Posted = rec::flag(ds, "POSTED");
    // LONG is stored as a number and only 1 reads as true, so 2 or -1 give false; writeColumns
    // stores 1 or 0.
    Long = rec::integer(ds, "LONG") == 1;
}

void TDetail::LoadByRecNo(int recNo) {
    dataModule().tbDetail.SetRecNo(recNo);
    // The baseline is taken before the values are read, so Save compares against the row exactly
    // as it stood at this load.
    loaded_.take(dataModule().tbDetail, "RECNO");
    readRow();
}

void TDetail::writeColumns() {
    TXbDataSet& ds = dataModule().tbDetail;
    const TDetailLine& line = *this;
    rec::writeColumns(ds, line, kLineNumbers);
    rec::writeColumns(ds, line, kLineDates);
    rec::writeColumns(ds, line, kLineTexts);
    rec::writeColumns(ds, line, kCharges);
    rec::putFlag(ds, "POSTED", Posted);
    rec::putInteger(ds, "LONG", Long ? 1 : 0);
}

// Uses the baseline of the last LoadByRecNo or InsertNew; a TDetail that had neither fails the
// taken() check below and throws.
void TDetail::Save() { Save(loaded_); }

void TDetail::Save(rec::LoadedRow& shown) {
    TXbDataSet& ds = dataModule().tbDetail;
    const std::string what = "invoice line " + std::to_string(RecNo);
    // Only the row the values came from takes them: one never loaded is not written whole.
    if (!shown.taken()) throw Exception(rec::rowGoneText(what));
    // RECNO goes into the same change set as the other columns, so a RecNo altered since the load
    // is stored with them.
    rec::saveChanges(ds, shown, what, [&] {
        rec::putInteger(ds, "RECNO", RecNo);
        writeColumns();
    });
}

void TDetail::InsertNew() {
    TXbDataSet& ds = dataModule().tbDetail;
    ds.Last();
    // The number appendNumbered returns replaces whatever RecNo held; writeColumns itself writes
    // no RECNO.
    RecNo = rec::appendNumbered(ds, [&] { writeColumns(); });
    // A later save goes to the row just added.
    loaded_.take(ds, "RECNO");
}

namespace {

// What the columns alone say of a ledger row.
enum class RowKind { Payment, Invoice, Unsure };

RowKind kindByColumns(TDataSet& ledger) {
    if (IsPaymentNumber(rec::integer(ledger, "INVNO"))) return RowKind::Payment;
    if (rec::integer(ledger, "RECEIPT") <= 0 || rec::money(ledger, "AMOUNT") >= Currency())
        return RowKind::Invoice;
    return RowKind::Unsure;
}

// The order in which a ledger's rows of one number were issued: by date, then receipt number,
// then record number. An invoice comes before the payments that copied its number.
struct Issued {
    double day;
    int receipt, recNo;
    // The defaulted comparison goes member by member in declared order: day first, receipt number
    // on equal days, record number last, so rows on different records never compare equal.
    auto operator<=>(const Issued&) const = default;
};

Issued issuedOf(TDataSet& ledger) {
    // floor drops the time of day, so two rows issued on the same day are ordered by receipt
    // number rather than by clock time.
    return {std::floor(rec::date(ledger, "IDATE")), rec::integer(ledger, "RECEIPT"),
            ledger.RecNo()};
}

// Whether another row of customer `code` holding `invNo` is the invoice of that number:
// plainly one, or a row with both numbers too that was issued before `own`, wherever either
// stands in the table.
bool invoiceBefore(TXbDataSet& ledger, int invNo, const Issued& own, const std::string& code) {
    // The walk from the located row stops at the first row of another number, so it relies on the
    // view's INVNO order keeping all rows of one number together.
    DatasetView look(ledger, "INVNO", true);
    for (bool found = ledger.Locate("INVNO", Variant(invNo), 0);
         found && !ledger.Eof() && rec::integer(ledger, "INVNO") == invNo; ledger.Next()) {
        // A row marked deleted counts too: lines it left behind are still its, no later row's.
        if (ledger.RecNo() == own.recNo) continue;
        // Another customer's invoice of the number copies nothing of this customer's.
        if (rec::trimmed(ledger, "CUSCODE") != code) continue;
        const RowKind kind = kindByColumns(ledger);
        if (kind == RowKind::Invoice) return true;
        // A plain invoice of the number wins wherever it stands; an Unsure row counts only if
        // issued earlier. Example: Unsure rows of number 57, both on day 100, with receipts 3 and
        // 5. For the receipt-5 row, {100,3,…} < {100,5,…} holds, so it gets true and is a payment.
        // For the receipt-3 row nothing earlier is found.
        if (kind == RowKind::Unsure && issuedOf(ledger) < own) return true;
    }
    return false;
}

}  // namespace

std::vector<int> InvoiceLineRecords(TXbDataSet& detail, int invNo, const std::string& code) {
    std::vector<int> records;
    // An inactive dataset, or a number of 0 or below, yields an empty list before any view is
    // opened or the cursor moved.
    if (!detail.Active() || IsPaymentNumber(invNo)) return records;
    const std::string wanted = xbTrimBoth(code);
    DatasetView look(detail, "INUM", true);
    for (bool found = detail.Locate("INVNO", Variant(invNo), 0);
         found && !detail.Eof() && rec::integer(detail, "INVNO") == invNo; detail.Next())
        if (!detail.IsRecordDeleted() && rec::trimmed(detail, "CUSCODE") == wanted)
            records.push_back(detail.RecNo());
    return records;
}

bool IsInvoiceRow(TXbDataSet& ledger) {
    switch (kindByColumns(ledger)) {
        case RowKind::Payment:
            return false;
        case RowKind::Invoice:
            return true;
        case RowKind::Unsure:
            break;
    }
    const int invNo = rec::integer(ledger, "INVNO");
    const std::string code = rec::trimmed(ledger, "CUSCODE");
    // A payment has no lines: without lines of its own the row is none.
    if (InvoiceLineRecords(dataModule().tbDetail, invNo, code).empty()) return false;
    return !invoiceBefore(ledger, invNo, issuedOf(ledger), code);
}

void TInvoice::Clear() {
    *this = TInvoice();
    Com = 1;
    IDate = PDate = datadict::kUnsetLedgerDate;
}

void TInvoice::LoadByRecNo(int recNo) {
    TMyDataModule& dm = dataModule();
    TXbDataSet& ds = dm.tbInvoices;
    ds.SetRecNo(recNo);
    // Unlike TDetail, RecNo here is the dataset's record number, not a RECNO column.
    RecNo = ds.RecNo();
    // IsInvoiceRow reads the row under the cursor and keeps the record, so it must follow
    // SetRecNo, and the reads below still see record recNo. It must also precede the line loop,
    // whose IsPayment() reads PaymentRow.
    PaymentRow = !IsInvoiceRow(ds);
    rec::readColumns(ds, *this, kInvoiceNumbers);
    rec::readColumns(ds, *this, kInvoiceDates);
    rec::readColumns(ds, *this, kInvoiceTexts);
    Amount = rec::money(ds, "AMOUNT");
    Notes = rec::uses(ds, "NOTES") ? rec::text(ds, "NOTES") : "";

    TXbDataSet& customers = dm.tbCustomers;
    // A successful Locate leaves tbCustomers' cursor on the customer found.
    if (customers.Locate("CUSCODE", Variant(CusCode), 0)) {
        rec::readColumns(customers, *this, kCustomerCopies);
    } else {
        // Another customer's address must never be printed on this invoice.
        for (const auto& c : kCustomerCopies) (this->*c.member).clear();
    }

    TXbDataSet& detail = dm.tbDetail;
    detail.SetFiltered(false);
    // The filter only narrows to the number, e.g. InvNo 57 gives "INVNO = " plus the literal of
    // 57.0; the customer test in the loop is still needed.
    detail.SetFilter("INVNO = " + xbNumberLiteral(static_cast<double>(InvNo)));
    detail.SetFiltered(true);
    detail.First();
    Lines.clear();
    LineRecords.clear();
    LineRows.clear();
    // InvNo and PaymentRow are already set, so for a payment the loop does not run, Lines stays
    // empty and the filter is still left on.
    while (!IsPayment() && !detail.Eof()) {
        // The lines InvoiceLineRecords gives: of this number and customer.
        if (!detail.IsRecordDeleted() && rec::integer(detail, "INVNO") == InvNo &&
            rec::trimmed(detail, "CUSCODE") == xbTrimBoth(CusCode)) {
            TDetail line;
            line.readRow();
            Lines.push_back(line);
            LineRecords.push_back(detail.RecNo());
            // Lines, LineRecords and LineRows grow together, so index i names the same line in all
            // three; the LineRows entry is the baseline that TDetail::Save(shown) needs.
            LineRows.emplace_back().take(detail, "RECNO");
        }
        detail.Next();
    }
    LineCount = static_cast<int>(Lines.size());
}

void TInvoice::InsertNew() {
    TXbDataSet& ds = dataModule().tbInvoices;
    // The invoice row is posted before any line is appended; PaymentRow and the customer copies
    // are not stored.
    rec::editAndPost(ds, true, [&] {
        rec::writeColumns(ds, *this, kInvoiceNumbers);
        rec::writeColumns(ds, *this, kInvoiceDates);
        rec::writeColumns(ds, *this, kInvoiceTexts);
        rec::putMoney(ds, "AMOUNT", Amount);
        if (rec::uses(ds, "NOTES")) rec::putText(ds, "NOTES", Notes);
    });
    // Bounded by both counts: LineCount 5 with 3 lines appends 3, and LineCount 2 with 3 lines
    // appends the first 2. Each line keeps the InvNo and CusCode it holds, since nothing here
    // copies the invoice's values onto it.
    for (int i = 0; i < LineCount && i < static_cast<int>(Lines.size()); ++i) {
        TDetail line;
        static_cast<TDetailLine&>(line) = Lines[i];
        line.InsertNew();
    }
}

// Lines.at throws std::out_of_range for an index outside 0 to Lines.size() - 1.
void TInvoice::GetLine(int index, TDetailLine& line) const { line = Lines.at(index); }
