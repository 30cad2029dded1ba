/*
 * Moves one seller between the tbVendors dataset and this object. LoadByRecNo puts the cursor on a
 * record, keeps its number and a snapshot in loaded_, then reads the kTexts columns. Save and
 * InsertNew write through writeColumns, which puts RECNO and the same kTexts columns, so reads and
 * writes cover one column list.
 */
#include "data/seller.h"

#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

const rec::Column<TSeller, std::string> kTexts[] = {
    {"VNAME", &TSeller::VName},   {"VADD", &TSeller::VAdd}, {"VCITY", &TSeller::VCity},
    {"VSTATE", &TSeller::VState}, {"VZIP", &TSeller::VZip}, {"VPHONE", &TSeller::VPhone},
};

}  // namespace

void TSeller::LoadByRecNo(int recNo) {
    TXbDataSet& ds = dataModule().tbVendors;
    ds.SetRecNo(recNo);
    // RecNo is read back from the dataset, so it holds the record the cursor actually reached.
    RecNo = ds.RecNo();
    loaded_.take(ds);
    rec::readColumns(ds, *this, kTexts);
}

void TSeller::writeColumns() {
    TXbDataSet& ds = dataModule().tbVendors;
    rec::putInteger(ds, "RECNO", RecNo);
    rec::writeColumns(ds, *this, kTexts);
}

void TSeller::Save() {
    rec::saveChanges(dataModule().tbVendors, loaded_, "the seller " + VName,
                     [&] { writeColumns(); });
}

void TSeller::InsertNew() {
    // appendNumbered returns the new record's number, and writeColumns then stores it as RECNO.
    RecNo = rec::appendNumbered(dataModule().tbVendors, [&] { writeColumns(); });
    // A later save goes to the row just added.
    loaded_.take(dataModule().tbVendors);
}
