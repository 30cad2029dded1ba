#pragma once

#include <string>
#include <vector>

#include "data/row_changes.h"
#include "platform/core/currency.h"
#include "platform/core/date_format.h"

class TDataSet;

// One invoice detail line (a row of detail.DBF), copied by value.
struct TDetailLine {
    int RecNo = 0, InvNo = 0, Lien_No = 0;
    std::string CusCode;
    TDateTime Date = 0, Mailed = 0;
    Currency Lien_Fee, Postage, Cert_Fee, Add_Fee, OS_Mvr, Add_Ksr, Cancel;
    bool Posted = false, Long = false;
    std::string Control;
    TDateTime PD_Date = 0;
    Currency Payment;
    int Rep = 0;
    std::string Code;

    bool operator==(const TDetailLine&) const = default;
};

// A detail line as a record object on the data module's tbDetail.
class TDetail : public TDetailLine {
  public:
    // Everything 0, empty or false; Date, Mailed and PD_Date day -1.0 (not set).
    void Clear();
    // Loads record `recNo`; RecNo from the RECNO column, or the record number when that is 0.
    void LoadByRecNo(int recNo);
    // Writes the line into the row it was loaded from, only the columns changed since.
    void Save();
    // The same against `shown`, the row as a screen showed it (TInvoice::LineRows).
    void Save(rec::LoadedRow& shown);
    // Appends the line; RecNo and RECNO := the record number of the new row.
    void InsertNew();

  private:
    friend class TInvoice;
    // Reads the row under the dataset's cursor.
    void readRow();
    void writeColumns();
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
};

// A ledger row numbered 0 (or below) is a payment: it is never shown or handled as an invoice,
// and no detail line belongs to it (lines numbered 0 are the ones not yet invoiced).
inline bool IsPaymentNumber(int invNo) { return invNo <= 0; }

class TXbDataSet;
// Whether the STATMENT.DBF row under the cursor of `ledger` is an invoice: the one rule of the
// ledger, its counter, reprints, repairs and the Accounting dialog. A row numbered above 0
// without a receipt number, or with an amount not below 0, is an invoice; one numbered 0 a
// payment. A row an earlier version stored with both numbers and an amount below 0 is told by
// what it is, wherever it stands in the table: an invoice has its lines, a payment none. It is
// the invoice when live lines of its customer are billed under its number and it is the first
// issued of its customer's such rows of that number (by date, then receipt number, then record),
// and no plain invoice holds the number; else a payment (one that copied the number of the
// invoice it paid). Tag, filter and record of `ledger` and of the data module's tbDetail are kept.
bool IsInvoiceRow(TXbDataSet& ledger);

// The record numbers of the live lines of `detail` (detail.DBF) that belong to the invoice of
// number `invNo` and customer `code`: its own lines, never another customer's of that number;
// none for a payment's number. Tag, filter and record of `detail` are kept.
std::vector<int> InvoiceLineRecords(TXbDataSet& detail, int invNo, const std::string& code);

// One invoice, a row of STATMENT.DBF (dataset tbInvoices), with its customer's address and its
// detail lines.
class TInvoice {
  public:
    // By IsInvoiceRow, as LoadByRecNo read it.
    bool IsPayment() const { return IsPaymentNumber(InvNo) || PaymentRow; }
    bool PaymentRow = false;
    int RecNo = 0, InvNo = 0, Receipt = 0, CustNo = 0, Com = 0;
    TDateTime IDate = 0, PDate = 0;
    std::string CusCode, CusRefer, Notes;
    Currency Amount;
    std::string CustName, CustAddress, CustCity, CustZip, CustPhone1, CustPhone2, CustAttn, CustRep;
    int LineCount = 0;
    std::vector<TDetailLine> Lines;
    // The detail.DBF record number of each line, at the same index (LoadByRecNo fills it).
    std::vector<int> LineRecords;
    // Each line's row as loaded, at the same index: the baseline of a save of the line shown.
    std::vector<rec::LoadedRow> LineRows;

    // Numbers 0 but Com 1, IDate and PDate day -1.0, texts empty, no lines.
    void Clear();
    // Loads record `recNo`, its customer's copies (empty when no customer has its code) and
    // its lines (never one marked deleted, none for a payment); tbDetail is left filtered to the
    // invoice.
    void LoadByRecNo(int recNo);
    // Appends the invoice row, then each of the first LineCount lines as a new detail line.
    void InsertNew();
    // Copies line `index` (from 0).
    void GetLine(int index, TDetailLine& line) const;
};
