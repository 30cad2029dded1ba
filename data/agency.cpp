#include "data/agency.h"

#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

struct Column {
    const char* name;
    std::string TAgency::*member;
};
const Column kColumns[] = {
    {"AGENCY", &TAgency::Agency}, {"PNAME", &TAgency::PName},   {"PADD", &TAgency::PAdd},
    {"PCITY", &TAgency::PCity},   {"PSTATE", &TAgency::PState}, {"PZIP", &TAgency::PZip},
    {"PPHONE", &TAgency::PPhone}, {"PFAX", &TAgency::PFax},     {"PATTN", &TAgency::PAttn},
    {"PCC", &TAgency::PCC},
};

}  // namespace

void TAgency::LoadByRecNo(int recNo) {
    TXbDataSet& ds = dataModule().tbAgencies;
    ds.SetRecNo(recNo);
    for (const Column& c : kColumns) this->*c.member = rec::trimmed(ds, c.name);
}

void TAgency::Save() {
    TXbDataSet& ds = dataModule().tbAgencies;
    rec::editAndPost(ds, false, [&] {
        for (const Column& c : kColumns) rec::putText(ds, c.name, this->*c.member);
    });
}

void TAgency::InsertNew() {
    TXbDataSet& ds = dataModule().tbAgencies;
    rec::editAndPost(ds, true, [&] {
        for (const Column& c : kColumns) rec::putText(ds, c.name, this->*c.member);
    });
}
