/*
 * Loads and saves the company settings kept in record 1 of the company, defaults and rates tables.
 * Load positions each dataset, takes each row as a baseline, fills the fields through the column
 * tables below, and then unpacks the IDBLOCK and SERIAL characters into flags. Save gives each
 * table to rec::saveChanges with a writer that puts the fields back, measured against the
 * baselines that Load took. The option flags are packed back into IDBlock and Serial inside the
 * company writer.
 */
#include "data/company.h"

#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

// The one name passed to rec::saveChanges for all three tables.
constexpr const char* kSettingsName = "the company settings";

template <class T>
using Column = rec::Column<TCompany, T>;

// Each entry pairs a column with the member it fills; these are read trimmed and written back as
// held.
const Column<std::string> kTexts[] = {
    {"CNAME", &TCompany::CName},       {"ADDRESS", &TCompany::Address},
    {"CITY", &TCompany::City},         {"ZIP", &TCompany::Zip},
    {"ADDRESS2", &TCompany::Address2}, {"MCITY", &TCompany::MCity},
    {"MZIP", &TCompany::MZip},         {"CST", &TCompany::Cst},
    {"REGNO", &TCompany::RegNo},       {"PHONE1", &TCompany::Phone1},
    {"PHONE2", &TCompany::Phone2},     {"CONTACT", &TCompany::Contact},
};

// COMPANY.DBF flags; the DEFAULTS.DBF flags are listed apart because each list is read from its
// own dataset.
const Column<bool> kCompanyFlags[] = {
    {"LASER", &TCompany::Laser}, {"PAUSE", &TCompany::Pause}, {"CATS", &TCompany::Cats}};

const Column<bool> kDefaultFlags[] = {
    {"TRANSFER", &TCompany::Transfer},
    {"NOSOF", &TCompany::NoSOF},
    {"FMULTIPLE", &TCompany::FMultiple},
    {"BILLINGS", &TCompany::Billings},
    {"FDOJ", &TCompany::FDOJ},
    {"FHOLIDAY", &TCompany::FHoliday},
    {"NOAPP", &TCompany::NoApp},
    {"NOBILL", &TCompany::NoBill},
    {"SUPRESS", &TCompany::Supress},
    {"COVER", &TCompany::Cover},
    {"STORAGELTR", &TCompany::StorageLtr},
    {"EXTRACT", &TCompany::Extract},
    {"NONOP", &TCompany::NonOp},
    {"WARRSINGLE", &TCompany::WarrSingle},
    {"TROUBLE", &TCompany::Trouble},
};

// The option characters in the order of their place in IDBLOCK and SERIAL.
bool TCompany::*const kIdBlockOptions[] = {&TCompany::IncludeLongApp,   &TCompany::CustomerLegal,
                                           &TCompany::NoInvoiceAddress, &TCompany::AutoCancelBill,
                                           &TCompany::FirstIPFree,      &TCompany::BillDMV};
// Only the first five SERIAL characters are options; kSerialFill supplies the rest.
bool TCompany::*const kSerialOptions[] = {&TCompany::Contrast, &TCompany::SerialOption2,
                                          &TCompany::PortraitInvoice, &TCompany::NoBoatIPCertified,
                                          &TCompany::SerialOption5};
constexpr const char* kSerialFill = "00000";

// Flag i is set only when character i exists and is '1'; for example, IDBLOCK "1010" sets
// IncludeLongApp and NoInvoiceAddress and clears the other four, the last two because the string
// is too short.
template <size_t N>
void readOptions(TCompany& c, bool TCompany::*const (&options)[N], const std::string& chars) {
    for (size_t i = 0; i < N; ++i) c.*options[i] = i < chars.size() && chars[i] == '1';
}

// Gives one '1' or '0' per flag, in array order.
template <size_t N>
std::string optionChars(const TCompany& c, bool TCompany::*const (&options)[N]) {
    std::string chars;
    for (auto option : options) chars += c.*option ? '1' : '0';
    return chars;
}

}  // namespace

// RecNo is set to 1 before tbDefaults is positioned by it, so all three rows read are record 1.
void TCompany::Load() {
    TMyDataModule& dm = dataModule();
    RecNo = 1;
    dm.tbCompany.SetRecNo(1);
    // The baselines are taken before any field is read, so Save compares against the row as it was
    // loaded.
    loadedCompany_.take(dm.tbCompany);
    loadedTexts_.take(dm.tbCompany);
    rec::readTrimmed(dm.tbCompany, *this, kTexts);
    rec::readColumns(dm.tbCompany, *this, kCompanyFlags);

    dm.tbDefaults.SetRecNo(RecNo);
    loadedDefaults_.take(dm.tbDefaults);
    Warrenty = rec::integer(dm.tbDefaults, "WARRENTY");
    Notice = rec::integer(dm.tbDefaults, "NOTICE");
    rec::readColumns(dm.tbDefaults, *this, kDefaultFlags);
    Time = rec::trimmed(dm.tbDefaults, "TIME");
    Cert = rec::money(dm.tbDefaults, "CERT");
    MFee = rec::money(dm.tbDefaults, "MFEE");

    // These are kept untrimmed because their characters are read by position.
    IDBlock = rec::text(dm.tbCompany, "IDBLOCK");
    Serial = rec::text(dm.tbCompany, "SERIAL");

    dm.tbRates.SetRecNo(1);
    loadedRates_.take(dm.tbRates);
    Postage = rec::money(dm.tbRates, "POSTAGE");
    Cert_Fee = rec::money(dm.tbRates, "CERT_FEE");
    Add_Fee = rec::money(dm.tbRates, "ADD_FEE");

    readOptions(*this, kIdBlockOptions, IDBlock);
    readOptions(*this, kSerialOptions, Serial);
}

void TCompany::Save() {
    TMyDataModule& dm = dataModule();
    rec::saveChanges(dm.tbCompany, loadedCompany_, kSettingsName, [&] {
        rec::writeColumns(dm.tbCompany, *this, kTexts);
        rec::writeColumns(dm.tbCompany, *this, kCompanyFlags);
        // The strings are rebuilt from the flags on each save, so a stored SERIAL of "1111111111"
        // comes back as its five option characters followed by "00000".
        IDBlock = optionChars(*this, kIdBlockOptions);
        Serial = optionChars(*this, kSerialOptions) + kSerialFill;
        rec::putText(dm.tbCompany, "IDBLOCK", IDBlock);
        rec::putText(dm.tbCompany, "SERIAL", Serial);
    });
    // Each table is saved on its own, so a failure here leaves the company row already written.
    rec::saveChanges(dm.tbDefaults, loadedDefaults_, kSettingsName, [&] {
        rec::putInteger(dm.tbDefaults, "WARRENTY", Warrenty);
        rec::putInteger(dm.tbDefaults, "NOTICE", Notice);
        rec::putText(dm.tbDefaults, "TIME", Time);
        rec::writeColumns(dm.tbDefaults, *this, kDefaultFlags);
        rec::putMoney(dm.tbDefaults, "CERT", Cert);
        rec::putMoney(dm.tbDefaults, "MFEE", MFee);
    });
    rec::saveChanges(dm.tbRates, loadedRates_, kSettingsName, [&] {
        rec::putMoney(dm.tbRates, "POSTAGE", Postage);
        rec::putMoney(dm.tbRates, "CERT_FEE", Cert_Fee);
    });
}
