/*
 * Maps NEWSPAPE.DBF rows in tbNewspapers onto TNewspaper: thirteen text columns through one table,
 * plus the ADD_FEE and CUR amounts. A load or an append takes the rec::LoadedRow baseline that
 * Save passes to rec::saveChanges.
 */
#include "data/newspaper.h"

#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

const rec::Column<TNewspaper, std::string> kTexts[] = {
    {"NEWSPAPER", &TNewspaper::Newspaper},
    {"ADDRESS1", &TNewspaper::Address1},
    {"ADDRESS2", &TNewspaper::Address2},
    {"CITY", &TNewspaper::City},
    {"STATE", &TNewspaper::State},
    {"ZIP_CODE", &TNewspaper::Zip_Code},
    {"CC", &TNewspaper::CC},
    {"OWNER", &TNewspaper::Owner},
    {"PHONE", &TNewspaper::Phone},
    {"FAX", &TNewspaper::Fax},
    {"TERMS", &TNewspaper::Terms},
    {"OTHER", &TNewspaper::Other},
    {"CONTACT", &TNewspaper::Contact},
};

}  // namespace

void TNewspaper::LoadByRecNo(int recNo) {
    TXbDataSet& ds = dataModule().tbNewspapers;
    ds.SetRecNo(recNo);
    // The baseline is taken before the values are read, so Save compares against the row as it
    // stood at this load.
    loaded_.take(ds);
    // Texts are read trimmed, so padding stored in the columns does not reach the fields.
    rec::readTrimmed(ds, *this, kTexts);
    Add_Fee = rec::money(ds, "ADD_FEE");
    Cur = rec::money(ds, "CUR");
}

void TNewspaper::writeColumns() {
    TXbDataSet& ds = dataModule().tbNewspapers;
    rec::writeColumns(ds, *this, kTexts);
    rec::putMoney(ds, "ADD_FEE", Add_Fee);
    rec::putMoney(ds, "CUR", Cur);
}

void TNewspaper::Save() {
    rec::saveChanges(dataModule().tbNewspapers, loaded_, "the newspaper " + Newspaper,
                     [&] { writeColumns(); });
}

void TNewspaper::InsertNew() {
    rec::editAndPost(dataModule().tbNewspapers, true, [&] { writeColumns(); });
    // A later save goes to the row just added.
    loaded_.take(dataModule().tbNewspapers);
}
