#include "data/seller.h"

#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

struct Column {
    const char* name;
    std::string TSeller::*member;
};
const Column kTexts[] = {
    {"VNAME", &TSeller::VName},   {"VADD", &TSeller::VAdd}, {"VCITY", &TSeller::VCity},
    {"VSTATE", &TSeller::VState}, {"VZIP", &TSeller::VZip}, {"VPHONE", &TSeller::VPhone},
};

}  // namespace

void TSeller::LoadByRecNo(int recNo) {
    TXbDataSet& ds = dataModule().tbVendors;
    ds.SetRecNo(recNo);
    RecNo = ds.RecNo();
    for (const Column& c : kTexts) this->*c.member = rec::text(ds, c.name);
}

void TSeller::writeColumns() {
    TXbDataSet& ds = dataModule().tbVendors;
    rec::putInteger(ds, "RECNO", RecNo);
    for (const Column& c : kTexts) rec::putText(ds, c.name, this->*c.member);
}

void TSeller::Save() { rec::editAndPost(dataModule().tbVendors, false, [&] { writeColumns(); }); }

void TSeller::InsertNew() {
    rec::editAndPost(dataModule().tbVendors, true, [&] { writeColumns(); });
}
