/*
 * Maps one party between its fields and the current row of tbRLI. The kTexts table carries the
 * eight text columns, ORDER is read and written as an integer, and ZIP is split into Zip5 and
 * Zip4. LoadByRecNo takes the row into loaded_ with ORDER as its key, so Save merges only the
 * changed columns and refuses a row whose ORDER no longer matches. InsertNew appends through
 * appendNumbered and takes the new row, so a later Save writes to it.
 */
#include "data/rli.h"

#include <exception>

#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/core/exception.h"
#include "xb_text.h"

namespace {

const rec::Column<TRli, std::string> kTexts[] = {
    {"CERTNO", &TRli::CertNo}, {"CONTROL", &TRli::Control}, {"TYPE", &TRli::Type},
    {"NAME", &TRli::Name},     {"NAME2", &TRli::Name2},     {"ADDRESS", &TRli::Address},
    {"CITY", &TRli::City},     {"STATE", &TRli::State},
};

}  // namespace

bool TRli::LoadByRecNo(int recNo) {
    RecNo = recNo;
    try {
        TXbDataSet& ds = dataModule().tbRLI;
        ds.SetRecNo(recNo);
        loaded_.take(ds, "ORDER");
        Order = rec::integer(ds, "ORDER");
        rec::readColumns(ds, *this, kTexts);
        const std::string zip = rec::text(ds, "ZIP");
        // A ZIP of "123456789" gives "12345" and "6789"; a ZIP of five characters or fewer leaves
        // Zip4 empty.
        Zip5 = zip.substr(0, 5);
        Zip4 = zip.size() > 5 ? zip.substr(5, 4) : "";
        while (!Zip4.empty() && Zip4.back() == ' ') Zip4.pop_back();
        return true;
    } catch (const std::exception&) {
        TMyDataModule::DisplayMessage("Cannot Load RLI Record " + std::to_string(recNo) + ".");
        return false;
    }
}

void TRli::writeColumns() {
    TXbDataSet& ds = dataModule().tbRLI;
    rec::putInteger(ds, "ORDER", Order);
    rec::writeColumns(ds, *this, kTexts);
    rec::putText(ds, "ZIP", Zip5 + Zip4);
}

void TRli::Save() {
    TXbDataSet& ds = dataModule().tbRLI;
    const std::string what = "the party " + xbTrimBoth(Name);
    // Only the row the values came from takes them: one never loaded is not written whole.
    if (!loaded_.taken()) throw Exception(rec::rowGoneText(what));
    RecNo = loaded_.recNo();
    rec::saveChanges(ds, loaded_, what, [&] {
        rec::putInteger(ds, "RECNO", RecNo);
        writeColumns();
    });
    dataModule().WriteUpdateRecord("Rli");
}

void TRli::InsertNew() {
    RecNo = rec::appendNumbered(dataModule().tbRLI, [&] { writeColumns(); });
    // A later save goes to the row just added.
    loaded_.take(dataModule().tbRLI, "ORDER");
    dataModule().WriteUpdateRecord("Rli");
}

void TRli::SetIndex(const std::string& tag) { dataModule().tbRLI.SetIndexName(tag); }
