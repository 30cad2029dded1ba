#include "data/ksr.h"

#include "data/data_module.h"
#include "data/record_fields.h"

void TKsr::Clear() {
    RecNo = Order = D_Lines = Numb = 0;
    CertNo.clear(), Control.clear(), Data.clear();
    First = false;
    K_Date = dates::Now();
    IndexName.clear(), FilterText.clear(), ReportText.clear();
}

void TKsr::LoadByRecNo(int recNo) {
    TXbDataSet& ds = dataModule().tbKSRs;
    ds.SetRecNo(recNo);
    RecNo = rec::integer(ds, "RECNO");
    Order = rec::integer(ds, "ORDER");
    CertNo = rec::text(ds, "CERTNO");
    Control = rec::text(ds, "CONTROL");
    Data = rec::text(ds, "DATA");
    D_Lines = rec::integer(ds, "D_LINES");
    First = rec::flag(ds, "FIRST");
    Numb = rec::integer(ds, "NUMB");
    K_Date = rec::date(ds, "K_DATE");
    IndexName = ds.IndexName();
    FilterText = ds.Filter();
}

void TKsr::writeColumns() {
    TXbDataSet& ds = dataModule().tbKSRs;
    rec::putInteger(ds, "ORDER", Order);
    rec::putText(ds, "CERTNO", CertNo);
    rec::putText(ds, "CONTROL", Control);
    rec::putText(ds, "DATA", Data);
    rec::putInteger(ds, "D_LINES", D_Lines);
    rec::putFlag(ds, "FIRST", First);
    rec::putInteger(ds, "NUMB", Numb);
    rec::putDate(ds, "K_DATE", K_Date);
}

void TKsr::Save() {
    TXbDataSet& ds = dataModule().tbKSRs;
    rec::editAndPost(ds, false, [&] {
        rec::putInteger(ds, "RECNO", RecNo);
        writeColumns();
    });
    dataModule().WriteUpdateRecord("Ksr");
}

void TKsr::InsertNew() {
    RecNo = rec::appendNumbered(dataModule().tbKSRs, [&] { writeColumns(); });
    dataModule().WriteUpdateRecord("Ksr");
}

void TKsr::RangeOnOrder() {
    const std::string key = std::to_string(Order);
    dataModule().tbKSRs.ApplyKeyRange(key, key);
}

void TKsr::SetIndex(const std::string& tag) { dataModule().tbKSRs.SetIndexName(tag); }
