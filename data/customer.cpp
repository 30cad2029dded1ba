#include "data/customer.h"

#include <exception>

#include "data/coded_values.h"
#include "data/data_module.h"
#include "data/dataset_view.h"
#include "data/order_numbers.h"
#include "data/record_fields.h"
#include "platform/core/exception.h"
#include "xb_text.h"

namespace {

constexpr const char* kNotInstalled = "Not Installed";
constexpr const char* kNoBlockStr = "0000000000";

template <class T>
using Column = rec::Column<TCustomer, T>;

const Column<std::string> kTexts[] = {
    {"CUSCODE", &TCustomer::CusCode},
    {"CNAME", &TCustomer::CName},
    {"ADDRESS", &TCustomer::Address},
    {"CITY", &TCustomer::City},
    {"ZIP", &TCustomer::Zip},
    {"STATE", &TCustomer::State},
    {"PHONE1", &TCustomer::Phone1},
    {"PHONE2", &TCustomer::Phone2},
    {"REP", &TCustomer::Rep},
    {"ATTN", &TCustomer::Attn},
    {"COMMENTS", &TCustomer::Comments},
    {"NEWSPAPER", &TCustomer::Newspaper},
    {"NEWSPHONE", &TCustomer::Newsphone},
    {"ADDRESS2", &TCustomer::Address2},
    {"MCITY", &TCustomer::MCity},
    {"MZIP", &TCustomer::MZip},
    {"BAR", &TCustomer::Bar},
};

// Read each in a guard of its own; the word names the column in the message.
struct Guarded {
    const char* name;
    const char* word;
    Currency TCustomer::*money;
    int TCustomer::*integer;
};
const Guarded kGuarded[] = {
    {"SHORT", "SHORT", &TCustomer::Short, nullptr},
    {"LONG", "LONG", &TCustomer::Long, nullptr},
    {"DISPOSAL", "DISPOSAL", &TCustomer::Disposal, nullptr},
    {"ACKFEE", "ACKFEE", &TCustomer::AckFee, nullptr},
    {"TOWING", "TOWING", &TCustomer::Towing, nullptr},
    {"RATE", "RATE", &TCustomer::Rate, nullptr},
    {"ACK1", "ACKSTART", nullptr, &TCustomer::Ack1},
    {"ACK2", "ACKSTOP", nullptr, &TCustomer::Ack2},
    {"OTHER", "OTHER", &TCustomer::Other, nullptr},
    {"COUNT", "COUNTS", nullptr, &TCustomer::Count},
    {"COUNTS", "COUNTS", nullptr, &TCustomer::Counts},
};

const Column<Currency> kMoneyWritten[] = {
    {"SHORT", &TCustomer::Short},   {"LONG", &TCustomer::Long}, {"DISPOSAL", &TCustomer::Disposal},
    {"TOWING", &TCustomer::Towing}, {"RATE", &TCustomer::Rate}, {"OTHER", &TCustomer::Other},
};

// What a column of the row holds, for the message: its value as text, else its stored
// characters, or that the table lacks the column.
std::string whatItHolds(TXbDataSet& ds, const char* column) {
    if (!rec::has(ds, column)) return "the table has no such column";
    std::string value;
    try {
        value = xbTrimBoth(ds.FieldByName(column).AsString());
    } catch (const std::exception&) {
        try {
            if (ds.Handler()) value = xbTrimBoth(ds.Handler()->GetRaw(column));
        } catch (const std::exception&) {
        }
    }
    return (value.empty() ? std::string("its value") : value) + " does not read";
}

// The value that could not be read is named with its customer and column, so the office can
// mend the row.
void issueWith(const char* word, int recNo, const std::string& code, TXbDataSet& ds,
               const char* column) {
    TMyDataModule::DisplayMessage(std::string("(") + word + ") Issues with Record: " +
                                  std::to_string(recNo) + "\r\nCustomer " + code + ", column " +
                                  column + ": " + whatItHolds(ds, column) + "; 0 is used.");
}

template <class T>
void optionalWrite(TDataSet& ds, const char* column, const T& value) {
    if (!rec::uses(ds, column)) return;
    try {
        rec::put(ds, column, value);
    } catch (const std::exception&) {
    }
}

}  // namespace

bool TCustomer::LoadByCode(const std::string& code) {
    TXbDataSet& ds = dataModule().tbCustomers;
    const std::string key = xbTrimBoth(code);
    if (key.empty() || !ds.Locate("CUSCODE", Variant(key), 0)) return false;
    LoadByRecNo(ds.RecNo());
    return true;
}

void TCustomer::LoadByRecNo(int recNo) {
    TXbDataSet& ds = dataModule().tbCustomers;
    Ack1 = 0;
    ds.SetRecNo(recNo);
    RecNo = ds.RecNo();
    loaded_.take(ds, "CUSCODE");
    loadedTexts_.take(ds);
    rec::readTrimmed(ds, *this, kTexts);
    NewsNo = rec::integer(ds, "NEWSNO");
    SaleDay = rec::integer(ds, "SALEDAY");
    for (const Guarded& g : kGuarded) {
        try {
            if (g.money)
                this->*g.money = rec::money(ds, g.name);
            else
                this->*g.integer = rec::integer(ds, g.name);
        } catch (const std::exception&) {
            if (g.money)
                this->*g.money = Currency();
            else
                this->*g.integer = 0;
            issueWith(g.word, recNo, CusCode, ds, g.name);
        }
        // SALETIME sits between OTHER and COUNT, without a guard of its own.
        if (g.money == &TCustomer::Other) SaleTime = rec::trimmed(ds, "SALETIME");
    }
    Dismantler = rec::uses(ds, "DISMANTLER") ? rec::text(ds, "DISMANTLER") : kNotInstalled;
    UseNewBS = rec::uses(ds, "USENEWBS") && rec::flag(ds, "USENEWBS");
    UseNotice = rec::uses(ds, "USENOTICE") && rec::flag(ds, "USENOTICE");
    BlockStr = rec::text(ds, "BLOCKSTR");
    if (BlockStr.empty()) BlockStr = kNoBlockStr;
    // A first character that is no terms digit gives the first terms, never the terms of the
    // customer loaded before.
    const char first = BlockStr[0];
    BlockType = first >= '0' && first <= '4' ? first - '0' : 0;
}

void TCustomer::writeColumns() {
    TXbDataSet& ds = dataModule().tbCustomers;
    rec::writeColumns(ds, *this, kTexts);
    rec::putInteger(ds, "SALEDAY", SaleDay);
    rec::writeColumns(ds, *this, kMoneyWritten);
    rec::putInteger(ds, "ACK1", Ack1);
    rec::putInteger(ds, "ACK2", Ack2);
    rec::putText(ds, "SALETIME", SaleTime);
    rec::putInteger(ds, "COUNT", Count);
    rec::putInteger(ds, "COUNTS", Counts);
    // Columns that older data folders lack (the dictionary says which); a value that one of
    // them cannot take is passed over so that the rest of the customer is still stored.
    optionalWrite(ds, "DISMANTLER", Dismantler);
    optionalWrite(ds, "ACKFEE", AckFee);
    optionalWrite(ds, "USENEWBS", UseNewBS);
    optionalWrite(ds, "USENOTICE", UseNotice);
    BlockStr = datadict::blockStrOf(BlockType);
    rec::putText(ds, "BLOCKSTR", BlockStr);
}

bool TCustomer::Save() {
    TXbDataSet& ds = dataModule().tbCustomers;
    const std::string what = "customer " + xbTrimBoth(CusCode);
    // Only the row the values came from takes them: one never loaded is not written whole.
    if (!loaded_.taken() || loaded_.recNo() != RecNo) throw Exception(rec::rowGoneText(what));
    rec::saveChanges(ds, loaded_, what, [&] { writeColumns(); });
    loadedTexts_.take(ds);
    dataModule().WriteUpdateRecord("Customer");
    return true;
}

void TCustomer::CountOneLien() {
    TXbDataSet& ds = dataModule().tbCustomers;
    const std::string what = "customer " + xbTrimBoth(CusCode);
    if (!loaded_.taken() || loaded_.recNo() != RecNo) throw Exception(rec::rowGoneText(what));
    rec::editLoaded(ds, loaded_, what);
    try {
        Count = rec::integer(ds, "COUNT") + 1;
        rec::putInteger(ds, "COUNT", Count);
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
    // The object and its baseline take the row as stored now, so a later save keeps it.
    LoadByRecNo(RecNo);
    dataModule().WriteUpdateRecord("Customer");
}

namespace {

// A customer code as compared for sameness: upper case, no blanks.
std::string codeKey(const std::string& code) {
    std::string key;
    for (char c : xbUpperCase(code))
        if (c != ' ') key += c;
    return key;
}

}  // namespace

bool TCustomer::InsertNewUnique(std::string& holder) {
    TMyDataModule& data = dataModule();
    TXbDataSet& ds = data.tbCustomers;
    const std::string key = codeKey(CusCode);
    ordernumbers::EditCounter(data.tbControl);  // only the lock: the counter is not changed
    try {
        bool taken = false;
        {
            DatasetView whole(ds, "");
            for (ds.First(); !taken && !ds.Eof(); ds.Next())
                if (!ds.IsRecordDeleted() && codeKey(ds.FieldByName("CUSCODE").AsString()) == key) {
                    taken = true;
                    holder = xbTrimBoth(ds.FieldByName("CNAME").AsString());
                }
        }
        if (!taken) InsertNew();
        data.tbControl.Cancel();
        return !taken;
    } catch (...) {
        data.tbControl.Cancel();
        throw;
    }
}

void TCustomer::InsertNew() {
    TXbDataSet& ds = dataModule().tbCustomers;
    rec::editAndPost(ds, true, [&] { writeColumns(); });
    RecNo = ds.RecNo();
    loaded_.take(ds, "CUSCODE");
    loadedTexts_.take(ds);
    dataModule().WriteUpdateRecord("Customer");
}
