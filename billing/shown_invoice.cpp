/*
 * Keeps the Invoicing tab's ledger cursor on invoice rows and edits the invoice under it and its
 * detail lines. The cursor helpers skip or search past payment rows, because a payment can carry
 * an invoice's number. LoadShownInvoice reads the row under the cursor into a TInvoice without
 * writing. After the lines change, RewriteInvoiceAmount reloads that invoice and stores a new
 * AMOUNT, using the total rule the invoice held before the reload.
 */
#include "billing/shown_invoice.h"

#include <cmath>

#include "billing/invoice_total.h"
#include "billing/run_prices.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"

namespace billing {

namespace {

// A table counts as having a row when it is open and not at both Eof and Bof at once, which is the
// state of an empty table.
bool hasRow(TXbDataSet& invoices) {
    return invoices.Active() && !(invoices.Eof() && invoices.Bof());
}

}  // namespace

bool StepOverPayments(TXbDataSet& invoices, bool forward) {
    while (hasRow(invoices)) {
        if (IsInvoiceRow(invoices)) return true;
        // The end is checked before moving, so a payment on the ledger's last or first row ends
        // the walk with false.
        if (forward ? invoices.Eof() : invoices.Bof()) return false;
        if (forward)
            invoices.Next();
        else
            invoices.Prior();
    }
    return false;
}

bool LocateInvoice(TXbDataSet& invoices, int number) {
    // Locate stops at the first row holding the number, which may be a payment typed with that
    // number.
    if (IsPaymentNumber(number) || !invoices.Locate("INVNO", Variant(number), 0)) return false;
    if (IsInvoiceRow(invoices)) return true;
    // A payment stored with the number typed in its dialog: the invoice is another row.
    for (invoices.First(); !invoices.Eof(); invoices.Next())
        if (!invoices.IsRecordDeleted() && rec::integer(invoices, "INVNO") == number &&
            IsInvoiceRow(invoices))
            return true;
    return false;
}

Currency LoadShownInvoice(TMyDataModule& dm, TInvoice& shown) {
    TXbDataSet& invoices = dm.tbInvoices;
    // A payment row clears `shown` and yields a zero Currency, the same as an empty ledger.
    if (!hasRow(invoices) || !IsInvoiceRow(invoices)) {
        shown.Clear();
        return Currency();
    }
    shown.LoadByRecNo(invoices.RecNo());
    return shown.Amount;
}

Currency RewriteInvoiceAmount(TMyDataModule& dm, TInvoice& shown, bool portraitNow) {
    if (shown.RecNo <= 0 || shown.IsPayment()) return Currency();
    // The rule is read before LoadByRecNo replaces `shown` with the stored row.
    const bool net = IssuedNetOfPayments(shown, portraitNow);
    shown.LoadByRecNo(shown.RecNo);
    shown.Amount = InvoiceTotal(shown.Lines, net);
    StoreInvoiceAmount(dm.tbInvoices, shown.Amount, net);
    // Com records which rule produced the new total.
    shown.Com = TotalRuleMark(net);
    return shown.Amount;
}

void SaveInvoiceLine(TMyDataModule&, rec::LoadedRow shown, const TDetailLine& row) {
    TDetail line;
    // Only the TDetailLine part is copied, so the TDetail-only fields keep their defaults until
    // they are set below.
    static_cast<TDetailLine&>(line) = row;
    line.RecNo = shown.recNo();
    line.Posted = true;
    // Codes "3" and "4" are the application and final phases: feeType 2 and 3 plus one.
    line.Long = row.Code == "3" || row.Code == "4";
    line.Save(shown);
}

void DeleteInvoiceLine(TMyDataModule& dm, int record) {
    TXbDataSet& detail = dm.tbDetail;
    detail.SetRecNo(record);
    detail.Delete();
}

const std::vector<std::string>& CustomFeeTypes() {
    // The position of a type in this list is the feeType that AddCustomLine receives, so
    // reordering the list changes the codes it writes.
    static const std::vector<std::string> types = {"Short Lien",
                                                   "Disposal Lien",
                                                   "Long Lien Lien (App Phase)",
                                                   "Long Lien Lien (Final Phase)",
                                                   "Notice Only",
                                                   "Duplicate Documents",
                                                   "Reprocess Lien Charge",
                                                   "Additional KSR Fee",
                                                   "Other Fee",
                                                   "Acquisition"};
    return types;
}

bool AddCustomLine(TMyDataModule& dm, const TInvoice& shown, const CustomLine& custom,
                   TDateTime today) {
    TCustomer customer;
    if (!customer.LoadByCode(shown.CusCode)) return false;
    // The values match the positions in CustomFeeTypes. For example, "Acquisition" at index 9 is
    // kAcquisition.
    enum { kShort, kDisposal, kAppPhase, kFinalPhase, kNotice, kAcquisition = 9 };
    TDetail line;
    line.Clear();
    line.InvNo = shown.InvNo;
    line.Lien_No = custom.lienNo;
    // Code is the position plus one, for example "Notice Only" (4) gives "5". Acquisition (9)
    // gives "A" instead.
    line.Code = custom.feeType == kAcquisition ? "A" : std::to_string(custom.feeType + 1);
    line.Date = std::floor(today);
    // A process date below 1, such as the default 0, leaves Mailed as Clear left it.
    if (custom.processDate >= 1) line.Mailed = std::floor(custom.processDate);
    line.CusCode = shown.CusCode;
    switch (custom.feeType) {
        case kShort:
        case kNotice:
            line.Lien_Fee = customer.Short;
            break;
        case kDisposal:
            line.Lien_Fee = customer.Disposal;
            break;
        case kAppPhase:
            line.Lien_Fee = LongAppPhase(customer.Long);
            break;
        case kFinalPhase:
            line.Lien_Fee = LongFinalPhase(customer.Long);
            // Read at each call, the final phase picks up ADD_FEE as RATES.DBF holds it now.
            line.Add_Fee = RunPrices::Read(dm).rates.Add_Fee;
            break;
        // The other types are written with no fee set.
        default:
            break;
    }
    line.InsertNew();
    return true;
}

}  // namespace billing
