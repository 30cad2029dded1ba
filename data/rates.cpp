/*
 * Reads and writes the nine prices of the rate table's first row through one column table. Load
 * records the row so that Save writes only the prices changed since then.
 */
#include "data/rates.h"

#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

const rec::Column<TRates, Currency> kPrices[] = {
    {"LIEN_FEE", &TRates::Lien_Fee}, {"ADD_FEE", &TRates::Add_Fee}, {"OS_MVR", &TRates::OS_Mvr},
    {"CANCEL", &TRates::Cancel},     {"ADD_KSR", &TRates::Add_Ksr}, {"POSTAGE", &TRates::Postage},
    {"CERT_FEE", &TRates::Cert_Fee}, {"REPRINT", &TRates::Reprint}, {"SREPORT", &TRates::SReport},
};

}  // namespace

void TRates::Load() {
    TXbDataSet& ds = dataModule().tbRates;
    // Load finds the row by record number 1, while Save finds it with First.
    ds.SetRecNo(1);
    RecNo = 1;
    loaded_.take(ds);
    rec::readColumns(ds, *this, kPrices);
}

void TRates::Save() {
    TXbDataSet& ds = dataModule().tbRates;
    ds.First();
    // Only prices changed since Load are written, so Load must run before Save.
    rec::saveChanges(ds, loaded_, "the rate table", [&] { rec::writeColumns(ds, *this, kPrices); });
}
