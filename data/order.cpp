/*
 * Holds one order row of the order table in memory and moves it between the row and the members
 * through the column tables below. Clear, the load, the writes and ColumnText each loop over the
 * same five tables, so a column added to a table is handled by all of them. LoadByOrderNo reads
 * the row first, then the second unit, the customer copies and the agency copies. Loading, saving
 * and inserting each record the row in loaded_ and loadedTexts_. Save uses that record to write
 * only what changed, and ColumnText uses it to answer for columns that no member holds.
 */
#include "data/order.h"

#include <exception>

#include "data/coded_values.h"
#include "data/data_module.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "platform/core/exception.h"
#include "xb_text.h"

namespace {

template <class T>
using Column = rec::Column<TOrder, T>;

// ORDER is written only by the insert.
const Column<int> kIntegers[] = {
    {"YEAR", &TOrder::Year},   {"MILE", &TOrder::Mile},           {"MILEAGE", &TOrder::Mileage},
    {"DAYS", &TOrder::Days},   {"COMPANY", &TOrder::Company},     {"RLI", &TOrder::Rli},
    {"RERUN", &TOrder::ReRun}, {"KSROFFSET", &TOrder::KsrOffSet}, {"AQKNO", &TOrder::AqkNo},
    {"REP", &TOrder::Rep},     {"CONDITON", &TOrder::Conditon},
};

// Each date is read as a date but written as short-date text through putDateText, so a day-0
// member is stored as that date and not as a blank column.
const Column<TDateTime> kDates[] = {
    {"FDT", &TOrder::FDT},         {"STATUSD", &TOrder::StatusD}, {"DATE", &TOrder::Date},
    {"DATEIN", &TOrder::DateIn},   {"EXP", &TOrder::Exp},         {"BILLED", &TOrder::Billed},
    {"RELEASE", &TOrder::Release}, {"EXPDATE", &TOrder::ExpDate}, {"REPOD", &TOrder::RepoD},
    {"LIEN", &TOrder::Lien},       {"REQUEST", &TOrder::Request}, {"SALE", &TOrder::Sale},
    {"LEIN", &TOrder::Lein},       {"APPDATE", &TOrder::AppDate}, {"BUNDLED", &TOrder::Bundled},
    {"CLEAR", &TOrder::ClearDate},
};

// REG42 is read with these and written from the VIN by the save.
const Column<std::string> kTexts[] = {
    {"TYPE", &TOrder::Type},         {"REQNO", &TOrder::ReqNo},       {"HOLD", &TOrder::Hold},
    {"TSTATUS", &TOrder::TStatus},   {"LIC", &TOrder::Lic},           {"STATE", &TOrder::State},
    {"MAKE", &TOrder::Make},         {"MODEL", &TOrder::Model},       {"BODY", &TOrder::Body},
    {"VIN", &TOrder::Vin},           {"ENGNO", &TOrder::Engno},       {"COLOR", &TOrder::Color},
    {"INSTR", &TOrder::Instr},       {"INSTR1", &TOrder::Instr1},     {"INSTR2", &TOrder::Instr2},
    {"INSTR3", &TOrder::Instr3},     {"REPOT", &TOrder::RepoT},       {"AGENCY", &TOrder::Agency},
    {"CASENO", &TOrder::CaseNo},     {"CUSTOMER", &TOrder::Customer}, {"DMV1", &TOrder::DMV1},
    {"DMV2", &TOrder::DMV2},         {"DMV3", &TOrder::DMV3},         {"TOWTYPE", &TOrder::TowType},
    {"COMMENTS", &TOrder::Comments}, {"FACTS", &TOrder::Facts},       {"REQTIME", &TOrder::ReqTime},
    {"ACCT", &TOrder::Acct},
};

const Column<Currency> kMoney[] = {
    {"RECON", &TOrder::ReCon},   {"STORERATE", &TOrder::StoreRate}, {"RATE", &TOrder::Rate},
    {"TOWING", &TOrder::Towing}, {"LABOR", &TOrder::Labor},         {"OTHER1", &TOrder::Other1},
    {"OTHER2", &TOrder::Other2}, {"OTHER3", &TOrder::Other3},
};

const Column<bool> kFlags[] = {
    {"LTTR", &TOrder::Lttr},           {"FORM1", &TOrder::Form1},
    {"PUBLIC", &TOrder::Public},       {"TITLE", &TOrder::Title},
    {"REGCARD", &TOrder::RegCard},     {"VALIDATION", &TOrder::Validation},
    {"LIENSALE", &TOrder::LienSale},   {"SALVAGE", &TOrder::Salvage},
    {"NONREPAIR", &TOrder::NonRepair}, {"JUNK", &TOrder::Junk},
    {"BILLSALE", &TOrder::BillSale},   {"BILLCERT", &TOrder::BillCert},
    {"LETTER", &TOrder::Letter},
};

// Searches the ORDER column under the dataset's current tag; on success the cursor stands on that
// row, which the load and the save then read or write.
bool findOrder(TXbDataSet& ds, int orderNo) { return ds.Locate("ORDER", Variant(orderNo), 0); }

// Runs `body` with `tag` as the dataset's order and puts the previous tag back afterwards; the
// dataset keeps standing on the row found when that row is in the previous order too.
template <class Body>
void underTag(TXbDataSet& ds, const std::string& tag, Body&& body) {
    // The previous tag is saved before the switch so it can be put back both when `body` returns
    // and when it throws.
    const std::string previous = ds.IndexName();
    ds.SetIndexName(tag);
    try {
        body();
    } catch (...) {
        ds.SetIndexName(previous);
        throw;
    }
    ds.SetIndexName(previous);
}

// Puts the customers dataset on the customer of that code; false for a blank code or one that
// names no customer.
bool locateCustomer(TXbDataSet& ds, const std::string& customer) {
    const std::string code = xbTrimBoth(customer);
    return !code.empty() && ds.Locate("CUSCODE", Variant(code), 0);
}

// Halves an amount counted in the currency's smallest units and rounds a half to the even unit.
// For example, 5 units gives q 2, which is even and stays 2; 7 units gives q 3, which is odd and
// becomes 4; -7 units gives q -3, which becomes -4.
Currency halfToEven(Currency amount) {
    const int64_t u = amount.units();
    int64_t q = u / 2;
    if (u % 2 != 0 && q % 2 != 0) q += u > 0 ? 1 : -1;
    return Currency::fromUnits(q);
}

// The member of that column (upper case) as text into `out`; false when none holds it.
template <class T, size_t N>
bool memberText(const TOrder& o, const Column<T> (&columns)[N], const std::string& column,
                std::string& out) {
    // An exact match on the name, so the caller must pass the key already trimmed and upper-cased.
    for (const auto& c : columns)
        if (column == c.name) {
            out = rec::shownText(o.*c.member);
            return true;
        }
    return false;
}

}  // namespace

std::string TOrder::ColumnText(const std::string& column) const {
    // An order never loaded (or cleared) is no row: it shows nothing.
    if (loadedTexts_.empty()) return {};
    // Makes " vin" and "Vin" find the VIN entry, since the tables hold upper-case names.
    const std::string key = xbUpperAscii(xbTrimBoth(column));
    // ORDER and REG42 are held outside the column tables, so they are answered before the table
    // search.
    if (key == "ORDER") return std::to_string(Order);
    if (key == "REG42") return Reg42;
    std::string text;
    if (memberText(*this, kIntegers, key, text) || memberText(*this, kDates, key, text) ||
        memberText(*this, kTexts, key, text) || memberText(*this, kMoney, key, text) ||
        memberText(*this, kFlags, key, text))
        return text;
    // A column that none of the tables holds is shown as it was loaded; for a column the table
    // lacks this gives the empty text the header promises.
    return loadedTexts_.valueOf(key);
}

// Only the text table is searched, so Reg42, the second-unit texts and the customer and agency
// copies give nullptr.
const char* TOrder::ColumnOf(std::string TOrder::*member) {
    for (const auto& c : kTexts)
        if (c.member == member) return c.name;
    return nullptr;
}

void TOrder::Clear() {
    for (const auto& c : kIntegers) this->*c.member = 0;
    RecNo = Order = 0;
    // Set after the integer loop, which has just zeroed Company with the other integers.
    Company = 1;
    for (const auto& c : kDates) this->*c.member = 0;
    for (const auto& c : kTexts) (this->*c.member).clear();
    Reg42.clear();
    for (const auto& c : kMoney) this->*c.member = Currency();
    for (const auto& c : kFlags) this->*c.member = false;
    Lic2.clear(), Vin2.clear(), State2.clear(), Make2.clear(), Body2.clear(), ReqNo2.clear();
    Year2 = 0;
    Exp2 = 0;
    // With the loaded row forgotten and the texts emptied, ColumnText shows nothing until the next
    // load.
    loaded_.forget();
    loadedTexts_.clear();
    // The copies the order screen shows; the others keep their values until the next load.
    CustNo = CustSaleDay = CustCount = 0;
    CustName.clear(), CustAddress.clear(), CustCity.clear(), CustZip.clear();
    CustPhone1.clear(), CustBar.clear(), CustSaleTime.clear(), CustRep.clear();
    CustBlockStr.clear();
    CustUseNotice = false;
}

void TOrder::LoadByOrderNo(int orderNo) {
    try {
        TXbDataSet& ds = dataModule().tbSingleOrder;
        findOrder(ds, orderNo);  // no row: the row under the cursor is loaded
        RecNo = ds.RecNo();
        // The row is recorded before the members are read, so a later Save compares the members
        // against these values and writes only the columns that changed.
        loaded_.take(ds, "ORDER");
        loadedTexts_.take(ds);
        Order = rec::integer(ds, "ORDER");
        rec::readColumns(ds, *this, kIntegers);
        rec::readColumns(ds, *this, kDates);
        rec::readTrimmed(ds, *this, kTexts);
        Reg42 = rec::trimmed(ds, "REG42");
        rec::readColumns(ds, *this, kMoney);
        rec::readColumns(ds, *this, kFlags);
        // A first date earlier than the date in, including a blank day-0 one, is raised to the
        // date in.
        if (FDT < DateIn) FDT = DateIn;
        // Must follow the reads above because it tests TowType; it steps the order dataset forward
        // and back, so it runs before the copies, which use other datasets.
        loadSecondUnit();
        loadCustomer();
        // Gives the sale time from the defaults row whenever the customer left it empty, including
        // when no customer was found.
        if (CustSaleTime.empty()) CustSaleTime = rec::text(dataModule().tbDefaults, "TIME");
        loadAgency();
    } catch (const std::exception&) {
        TMyDataModule::DisplayMessage("Unable to Load Record");
    }
}

void TOrder::loadSecondUnit() {
    Lic2.clear(), Vin2.clear(), State2.clear(), Make2.clear(), Body2.clear(), ReqNo2.clear();
    Year2 = 0;
    Exp2 = 0;
    // The second unit is read only when the tow type is exactly the one-character two-unit code;
    // any other value leaves the second unit empty.
    if (TowType != std::string(1, datadict::kTowTwoUnits)) return;
    TXbDataSet& ds = dataModule().tbSingleOrder;
    ds.Next();
    // The last order has no next row: no second unit, and the cursor stays on the order.
    if (ds.Eof()) return;
    Lic2 = rec::text(ds, "LIC");
    Vin2 = rec::text(ds, "VIN");
    State2 = rec::text(ds, "STATE");
    Make2 = rec::trimmed(ds, "MAKE");
    Year2 = rec::integer(ds, "YEAR");
    Body2 = rec::trimmed(ds, "BODY");
    Exp2 = rec::date(ds, "EXP");
    ReqNo2 = rec::trimmed(ds, "REQNO");
    // Steps back so the order dataset stands on the order's own row again.
    ds.Prior();
}

void TOrder::loadCustomer() {
    TXbDataSet& ds = dataModule().tbCustomers;
    bool found = false;
    underTag(ds, "CusCode", [&] {
        found = locateCustomer(ds, Customer);
        if (!found) return;
        CustNo = rec::integer(ds, "CUSTNO");
        CustSaleDay = rec::integer(ds, "SALEDAY");
        CustCount = rec::integer(ds, "COUNT");
        // USENOTICE is read only where the dictionary and the table allow it; elsewhere the notice
        // flag is false.
        CustUseNotice = rec::uses(ds, "USENOTICE") && rec::flag(ds, "USENOTICE");
        CustName = rec::trimmed(ds, "CNAME");
        CustAddress = rec::trimmed(ds, "ADDRESS");
        CustCity = rec::trimmed(ds, "CITY");
        CustZip = rec::trimmed(ds, "ZIP");
        CustState = rec::trimmed(ds, "STATE");
        CustAddress2 = rec::trimmed(ds, "ADDRESS2");
        CustMCity = rec::trimmed(ds, "MCITY");
        CustMZip = rec::trimmed(ds, "MZIP");
        CustPhone1 = rec::trimmed(ds, "PHONE1");
        CustPhone2 = rec::trimmed(ds, "PHONE2");
        CustBar = rec::trimmed(ds, "BAR");
        // Leading blanks of the sale time are kept: they place it on the forms.
        CustSaleTime = xbTrimRight(rec::text(ds, "SALETIME"));
        CustRep = rec::trimmed(ds, "REP");
        CustBlockStr = rec::trimmed(ds, "BLOCKSTR");
        CustAttn = rec::trimmed(ds, "ATTN");
    });
    if (found) return;
    // With no customer found, every copy is emptied, including those that Clear keeps, so no
    // earlier order's customer is left showing.
    CustNo = CustSaleDay = CustCount = 0;
    CustUseNotice = false;
    for (std::string* s : {&CustName, &CustAddress, &CustCity, &CustZip, &CustState, &CustAddress2,
                           &CustMCity, &CustMZip, &CustPhone1, &CustPhone2, &CustBar, &CustSaleTime,
                           &CustRep, &CustBlockStr, &CustAttn})
        s->clear();
}

void TOrder::loadAgency() {
    // Emptied first, so a blank agency code or one that names no agency leaves the agency copies
    // empty.
    for (std::string* s : {&PName, &PAdd, &PCity, &PState, &PZip, &PPhone}) s->clear();
    if (xbTrimBoth(Agency).empty()) return;
    TXbDataSet& ds = dataModule().tbAgencies;
    underTag(ds, "Agency", [&] {
        if (!ds.Locate("AGENCY", Variant(Agency), 0)) return;
        PName = rec::trimmed(ds, "PNAME");
        PAdd = rec::trimmed(ds, "PADD");
        PCity = rec::trimmed(ds, "PCITY");
        PState = rec::trimmed(ds, "PSTATE");
        PZip = rec::trimmed(ds, "PZIP");
        PPhone = rec::trimmed(ds, "PPHONE");
    });
}

void TOrder::writeColumns(bool withOrderNumber) {
    TXbDataSet& ds = dataModule().tbSingleOrder;
    // Only the insert writes the order number; a save never changes the number of an existing row.
    if (withOrderNumber) rec::putInteger(ds, "ORDER", Order);
    rec::writeColumns(ds, *this, kIntegers);
    for (const auto& c : kDates) rec::putDateText(ds, c.name, this->*c.member);
    rec::writeColumns(ds, *this, kTexts);
    rec::writeColumns(ds, *this, kMoney);
    rec::writeColumns(ds, *this, kFlags);
}

// Saves against the object's own record of the loaded row.
bool TOrder::Save(int orderNo) { return Save(orderNo, loaded_); }

bool TOrder::Save(int orderNo, rec::LoadedRow& shown) {
    TXbDataSet& ds = dataModule().tbSingleOrder;
    // The cursor is moved onto the target row before any check or write; when no row matches,
    // nothing is touched.
    if (!findOrder(ds, orderNo)) return false;
    const std::string what = "order " + std::to_string(orderNo);
    // Only the row the values came from takes them: one never loaded is not written whole.
    if (!shown.isRowOf(ds)) throw Exception(rec::rowGoneText(what));
    rec::saveChanges(ds, shown, what, [&] {
        writeColumns(false);
        // REG42 gets the last six characters of the trimmed VIN; for example, "ABC123456789" is
        // stored as "456789".
        rec::putText(ds, "REG42", RightStr(xbTrimBoth(Vin), 6));
    });
    // The object holds what was written now.
    if (&shown != &loaded_) loaded_ = shown;
    // The texts are taken again from the row as written, so ColumnText shows the stored values.
    loadedTexts_.take(ds);
    dataModule().WriteUpdateRecord("Order");
    return true;
}

bool TOrder::InsertNew() {
    TXbDataSet& ds = dataModule().tbSingleOrder;
    // A duplicate number is refused before the append, so no second row with the same number is
    // made.
    if (findOrder(ds, Order)) return false;
    // REG42 stays blank until the first save of the order.
    rec::editAndPost(ds, true, [&] { writeColumns(true); });
    // The appended row becomes the record that later saves compare against.
    loaded_.take(ds, "ORDER");
    loadedTexts_.take(ds);
    dataModule().WriteUpdateRecord("Order");
    return true;
}

Currency TOrder::LienFee() const {
    const char* column = nullptr;
    bool half = false;
    switch (datadict::lienClassOf(Hold)) {
        case datadict::lienclass::kShort:
        case datadict::lienclass::kNoticeOnly:
            column = "SHORT";
            break;
        case datadict::lienclass::kDisposal:
            column = "DISPOSAL";
            break;
        case datadict::lienclass::kLong:
        case datadict::lienclass::kLongFinal:
            column = "LONG";
            // Long classes charge half of LONG, rounded half to even; for example, 2501 units
            // gives 1250 and 2503 units gives 1252.
            half = true;
            break;
        default:
            // Any other class costs nothing, and the customers dataset is not touched.
            return Currency();
    }
    // The order's own customer, found by its code: a code that names no customer has no fee,
    // whatever row the cursor was left on.
    TXbDataSet& ds = dataModule().tbCustomers;
    // Stays zero when the customer code is blank or names no customer.
    Currency fee;
    underTag(ds, "CusCode", [&] {
        if (locateCustomer(ds, Customer)) fee = rec::money(ds, column);
    });
    return half ? halfToEven(fee) : fee;
}

// These four act on the browse dataset tbOrders, not on tbSingleOrder, so filtering or re-tagging
// the browse does not move the order's row.
void TOrder::SetFilter(const std::string& filter) { dataModule().tbOrders.SetFilter(filter); }
void TOrder::FilterOn() { dataModule().tbOrders.SetFiltered(true); }
void TOrder::FilterOff() { dataModule().tbOrders.SetFiltered(false); }
void TOrder::SetIndex(const std::string& tag) { dataModule().tbOrders.SetIndexName(tag); }

std::string TOrder::RightStr(const std::string& text, int count) { return Right(text, count); }
