/*
 * Loads, saves and inserts public agency rows of tbAgencies, mapping their ten text columns to the
 * members through one table.
 */
#include "data/agency.h"

#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/core/exception.h"

namespace {

const rec::Column<TAgency, std::string> kColumns[] = {
    {"AGENCY", &TAgency::Agency}, {"PNAME", &TAgency::PName},   {"PADD", &TAgency::PAdd},
    {"PCITY", &TAgency::PCity},   {"PSTATE", &TAgency::PState}, {"PZIP", &TAgency::PZip},
    {"PPHONE", &TAgency::PPhone}, {"PFAX", &TAgency::PFax},     {"PATTN", &TAgency::PAttn},
    {"PCC", &TAgency::PCC},
};

}  // namespace

void TAgency::LoadByRecNo(int recNo) {
    TXbDataSet& ds = dataModule().tbAgencies;
    // RecNo is taken from the dataset after it is placed, and loaded_ keeps the row keyed by
    // AGENCY for a later Save.
    ds.SetRecNo(recNo);
    RecNo = ds.RecNo();
    loaded_.take(ds, "AGENCY");
    rec::readTrimmed(ds, *this, kColumns);
}

void TAgency::Save() {
    TXbDataSet& ds = dataModule().tbAgencies;
    const std::string what = "agency " + Agency;
    // Only the row the values came from takes them: one never loaded is not written whole.
    if (!loaded_.taken()) throw Exception(rec::rowGoneText(what));
    rec::saveChanges(ds, loaded_, what, [&] { rec::writeColumns(ds, *this, kColumns); });
}

void TAgency::InsertNew() {
    TXbDataSet& ds = dataModule().tbAgencies;
    rec::editAndPost(ds, true, [&] { rec::writeColumns(ds, *this, kColumns); });
    // Taking the new row makes a following Save write only what changes after the insert.
    RecNo = ds.RecNo();
    loaded_.take(ds, "AGENCY");
}
