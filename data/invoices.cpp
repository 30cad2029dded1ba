#include "data/invoices.h"

#include "data/coded_values.h"
#include "data/data_module.h"
#include "data/record_fields.h"
#include "engine/xb_expr_literal.h"

namespace {

struct MoneyColumn {
    const char* name;
    Currency TDetailLine::*member;
};
const MoneyColumn kCharges[] = {
    {"LIEN_FEE", &TDetailLine::Lien_Fee}, {"POSTAGE", &TDetailLine::Postage},
    {"CERT_FEE", &TDetailLine::Cert_Fee}, {"ADD_FEE", &TDetailLine::Add_Fee},
    {"OS_MVR", &TDetailLine::OS_Mvr},     {"ADD_KSR", &TDetailLine::Add_Ksr},
    {"CANCEL", &TDetailLine::Cancel},     {"PAYMENT", &TDetailLine::Payment},
};

}  // namespace

void TDetail::Clear() {
    static_cast<TDetailLine&>(*this) = TDetailLine();
    Date = Mailed = PD_Date = datadict::kUnsetLedgerDate;
}

void TDetail::readRow() {
    TXbDataSet& ds = dataModule().tbDetail;
    RecNo = rec::integer(ds, "RECNO");
    if (RecNo == 0) RecNo = ds.RecNo();
    CusCode = rec::text(ds, "CUSCODE");
    Date = rec::date(ds, "DATE");
    Lien_No = rec::integer(ds, "LIEN_NO");
    Mailed = rec::date(ds, "MAILED");
    for (const auto& c : kCharges) this->*c.member = rec::money(ds, c.name);
    PD_Date = rec::date(ds, "PD_DATE");
    InvNo = rec::integer(ds, "INVNO");
    Posted = rec::flag(ds, "POSTED");
    Long = rec::integer(ds, "LONG") == 1;
    Control = rec::text(ds, "CONTROL");
    Rep = rec::integer(ds, "REP");
    Code = rec::text(ds, "CODE");
}

void TDetail::LoadByRecNo(int recNo) {
    dataModule().tbDetail.SetRecNo(recNo);
    readRow();
}

void TDetail::writeColumns() {
    TXbDataSet& ds = dataModule().tbDetail;
    rec::putText(ds, "CUSCODE", CusCode);
    rec::putDate(ds, "DATE", Date);
    rec::putInteger(ds, "LIEN_NO", Lien_No);
    rec::putDate(ds, "MAILED", Mailed);
    for (const auto& c : kCharges) rec::putMoney(ds, c.name, this->*c.member);
    rec::putDate(ds, "PD_DATE", PD_Date);
    rec::putInteger(ds, "INVNO", InvNo);
    rec::putFlag(ds, "POSTED", Posted);
    rec::putInteger(ds, "LONG", Long ? 1 : 0);
    rec::putText(ds, "CONTROL", Control);
    rec::putInteger(ds, "REP", Rep);
    rec::putText(ds, "CODE", Code);
}

void TDetail::Save() {
    TXbDataSet& ds = dataModule().tbDetail;
    ds.SetRecNo(RecNo);
    rec::editAndPost(ds, false, [&] {
        rec::putInteger(ds, "RECNO", RecNo);
        writeColumns();
    });
}

void TDetail::InsertNew() {
    TXbDataSet& ds = dataModule().tbDetail;
    ds.Last();
    RecNo = rec::appendNumbered(ds, [&] { writeColumns(); });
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
    RecNo = ds.RecNo();
    InvNo = rec::integer(ds, "INVNO");
    Receipt = rec::integer(ds, "RECEIPT");
    IDate = rec::date(ds, "IDATE");
    CustNo = rec::integer(ds, "CUSTNO");
    CusCode = rec::text(ds, "CUSCODE");
    Amount = rec::money(ds, "AMOUNT");
    CusRefer = rec::text(ds, "CUSREFER");
    PDate = rec::date(ds, "PDATE");
    Com = rec::integer(ds, "COM");
    Notes = rec::has(ds, "NOTES") ? rec::text(ds, "NOTES") : "";

    TXbDataSet& customers = dm.tbCustomers;
    if (customers.Locate("CUSCODE", Variant(CusCode), 0)) {
        CustName = rec::text(customers, "CNAME");
        CustAddress = rec::text(customers, "ADDRESS");
        CustCity = rec::text(customers, "CITY");
        CustZip = rec::text(customers, "ZIP");
        CustAttn = rec::text(customers, "ATTN");
        CustPhone1 = rec::text(customers, "PHONE1");
        CustPhone2 = rec::text(customers, "PHONE2");
        CustRep = rec::text(customers, "REP");
    } else {
        // Another customer's address must never be printed on this invoice.
        for (std::string* s : {&CustName, &CustAddress, &CustCity, &CustZip, &CustAttn,
                               &CustPhone1, &CustPhone2, &CustRep})
            s->clear();
    }

    TXbDataSet& detail = dm.tbDetail;
    detail.SetFiltered(false);
    detail.SetFilter("INVNO = " + xbNumberLiteral(static_cast<double>(InvNo)));
    detail.SetFiltered(true);
    detail.First();
    Lines.clear();
    while (!detail.Eof()) {
        if (rec::integer(detail, "INVNO") == InvNo && rec::text(detail, "CUSCODE") == CusCode) {
            TDetail line;
            line.readRow();
            Lines.push_back(line);
        }
        detail.Next();
    }
    LineCount = static_cast<int>(Lines.size());
}

void TInvoice::InsertNew() {
    TXbDataSet& ds = dataModule().tbInvoices;
    rec::editAndPost(ds, true, [&] {
        rec::putInteger(ds, "INVNO", InvNo);
        rec::putInteger(ds, "RECEIPT", Receipt);
        rec::putDate(ds, "IDATE", IDate);
        rec::putInteger(ds, "CUSTNO", CustNo);
        rec::putText(ds, "CUSCODE", CusCode);
        rec::putMoney(ds, "AMOUNT", Amount);
        rec::putText(ds, "CUSREFER", CusRefer);
        rec::putDate(ds, "PDATE", PDate);
        rec::putInteger(ds, "COM", Com);
        if (rec::has(ds, "NOTES")) rec::putText(ds, "NOTES", Notes);
    });
    for (int i = 0; i < LineCount && i < static_cast<int>(Lines.size()); ++i) {
        TDetail line;
        static_cast<TDetailLine&>(line) = Lines[i];
        line.InsertNew();
    }
}

void TInvoice::GetLine(int index, TDetailLine& line) const { line = Lines.at(index); }
