#include "data/record_fields.h"

#include "platform/dataset/dataset.h"
#include "xb_text.h"

namespace rec {

std::string text(TDataSet& ds, const std::string& column) {
    return ds.FieldByName(column).AsString();
}

std::string trimmed(TDataSet& ds, const std::string& column) {
    return xbTrimBoth(text(ds, column));
}

int integer(TDataSet& ds, const std::string& column) { return ds.FieldByName(column).AsInteger(); }

TDateTime date(TDataSet& ds, const std::string& column) {
    return ds.FieldByName(column).AsDateTime();
}

Currency money(TDataSet& ds, const std::string& column) {
    return ds.FieldByName(column).AsCurrency();
}

bool flag(TDataSet& ds, const std::string& column) { return ds.FieldByName(column).AsBoolean(); }

bool has(TDataSet& ds, const std::string& column) { return ds.FindField(column) != nullptr; }

void putText(TDataSet& ds, const std::string& column, const std::string& value) {
    ds.FieldByName(column).SetAsString(value);
}

void putInteger(TDataSet& ds, const std::string& column, int value) {
    ds.FieldByName(column).SetAsInteger(value);
}

void putDate(TDataSet& ds, const std::string& column, TDateTime value) {
    ds.FieldByName(column).SetAsDateTime(value);
}

void putDateText(TDataSet& ds, const std::string& column, TDateTime value) {
    ds.FieldByName(column).SetAsString(dates::DateToStr(value));
}

void putMoney(TDataSet& ds, const std::string& column, Currency value) {
    ds.FieldByName(column).SetAsCurrency(value);
}

void putFlag(TDataSet& ds, const std::string& column, bool value) {
    ds.FieldByName(column).SetAsBoolean(value);
}

}  // namespace rec
