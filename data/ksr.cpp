/*
 * Maps KSR.DBF rows in tbKSRs onto TKsr through two column tables plus the FIRST flag and K_DATE.
 * A load or an append takes the rec::LoadedRow baseline that Save passes to rec::saveChanges, and
 * each save or append then calls WriteUpdateRecord("Ksr") on the data module.
 */
#include "data/ksr.h"

#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

const rec::Column<TKsr, int> kNumbers[] = {
    {"ORDER", &TKsr::Order}, {"D_LINES", &TKsr::D_Lines}, {"NUMB", &TKsr::Numb}};
const rec::Column<TKsr, std::string> kTexts[] = {
    {"CERTNO", &TKsr::CertNo}, {"CONTROL", &TKsr::Control}, {"DATA", &TKsr::Data}};

}  // namespace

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
    loaded_.take(ds);
    // RecNo comes from the stored RECNO column, not from the dataset's record number.
    RecNo = rec::integer(ds, "RECNO");
    rec::readColumns(ds, *this, kNumbers);
    rec::readColumns(ds, *this, kTexts);
    First = rec::flag(ds, "FIRST");
    K_Date = rec::date(ds, "K_DATE");
    // The tag and filter are captured as they stand at load time; nothing here puts them back.
    IndexName = ds.IndexName();
    FilterText = ds.Filter();
}

void TKsr::writeColumns() {
    TXbDataSet& ds = dataModule().tbKSRs;
    rec::writeColumns(ds, *this, kNumbers);
    rec::writeColumns(ds, *this, kTexts);
    rec::putFlag(ds, "FIRST", First);
    rec::putDate(ds, "K_DATE", K_Date);
}

void TKsr::Save() {
    TXbDataSet& ds = dataModule().tbKSRs;
    rec::saveChanges(ds, loaded_, "the DMV record of order " + std::to_string(Order), [&] {
        rec::putInteger(ds, "RECNO", RecNo);
        writeColumns();
    });
    dataModule().WriteUpdateRecord("Ksr");
}

void TKsr::InsertNew() {
    RecNo = rec::appendNumbered(dataModule().tbKSRs, [&] { writeColumns(); });
    // A later save goes to the row just added.
    loaded_.take(dataModule().tbKSRs);
    dataModule().WriteUpdateRecord("Ksr");
}

void TKsr::RangeOnOrder() {
    // Order 42 gives "42" as both bounds, so the range keeps only rows whose key on the active tag
    // is exactly that text.
    const std::string key = std::to_string(Order);
    dataModule().tbKSRs.ApplyKeyRange(key, key);
}

void TKsr::SetIndex(const std::string& tag) { dataModule().tbKSRs.SetIndexName(tag); }
