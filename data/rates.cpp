#include "data/rates.h"

#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

struct Column {
    const char* name;
    Currency TRates::*member;
};
const Column kPrices[] = {
    {"LIEN_FEE", &TRates::Lien_Fee}, {"ADD_FEE", &TRates::Add_Fee}, {"OS_MVR", &TRates::OS_Mvr},
    {"CANCEL", &TRates::Cancel},     {"ADD_KSR", &TRates::Add_Ksr}, {"POSTAGE", &TRates::Postage},
    {"CERT_FEE", &TRates::Cert_Fee}, {"REPRINT", &TRates::Reprint}, {"SREPORT", &TRates::SReport},
};

}  // namespace

void TRates::Load() {
    TXbDataSet& ds = dataModule().tbRates;
    ds.SetRecNo(1);
    RecNo = 1;
    for (const Column& c : kPrices) this->*c.member = rec::money(ds, c.name);
}

void TRates::Save() {
    TXbDataSet& ds = dataModule().tbRates;
    ds.First();
    rec::editAndPost(ds, false, [&] {
        for (const Column& c : kPrices) rec::putMoney(ds, c.name, this->*c.member);
    });
}
