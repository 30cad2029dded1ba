#include "data/agency.h"

#include "data/data_module.h"
#include "data/record_fields.h"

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
    ds.SetRecNo(recNo);
    loaded_.take(ds);
    rec::readTrimmed(ds, *this, kColumns);
}

void TAgency::Save() {
    TXbDataSet& ds = dataModule().tbAgencies;
    rec::saveChanges(ds, loaded_, "agency " + Agency,
                     [&] { rec::writeColumns(ds, *this, kColumns); });
}

void TAgency::InsertNew() {
    TXbDataSet& ds = dataModule().tbAgencies;
    rec::editAndPost(ds, true, [&] { rec::writeColumns(ds, *this, kColumns); });
    loaded_.take(ds);
}
