/*
 * Reads and writes single columns of the row under a dataset's cursor by name. Reads go through
 * the dataset's field conversions. Integer and currency writes pass through putNumber, which
 * renames the stored column in an overflow message to the caption of the box that shows it.
 */
#include "data/record_fields.h"

#include "data/shown_caption.h"
#include "data/table_dictionary.h"
#include "platform/dataset/dataset.h"
#include "xb_error.h"
#include "xb_text.h"

namespace rec {

namespace {

// A number too big for its column is named by the box that shows the column, where one does:
// the engine's message names the stored column, which the user never sees.
template <class Put>
void putNumber(TDataSet& ds, const std::string& column, Put put) {
    // Only a too-big-number error with a known caption and a message that names the column is
    // rewritten; any other error is rethrown as it came.
    try {
        put(ds.FieldByName(column));
    } catch (const EXbError& e) {
        const std::string caption = shownCaption(ds, column);
        const std::string message = e.what();
        const std::string field = "field " + xbUpperAscii(column);
        const size_t at = message.find(field);
        if (e.Code() != XbMsg::NumericTooBig || caption.empty() || at == std::string::npos) throw;
        // For example, with caption "Odometer", "…field MILE…" becomes "…box "Odometer"…", with
        // the rest of the engine's text kept.
        throw EXbError(message.substr(0, at) + "box \"" + caption + "\"" +
                       message.substr(at + field.size()));
    }
}

}  // namespace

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

bool uses(TDataSet& ds, const std::string& column) {
    const auto* table = dynamic_cast<const TXbDataSet*>(&ds);
    // A dataset that is not an xBase table is asked about with an empty table name.
    return datadict::usesColumn(table ? table->TableName() : "", column, has(ds, column));
}

void putText(TDataSet& ds, const std::string& column, const std::string& value) {
    ds.FieldByName(column).SetAsString(value);
}

void putInteger(TDataSet& ds, const std::string& column, int value) {
    putNumber(ds, column, [value](TField& f) { f.SetAsInteger(value); });
}

void putDate(TDataSet& ds, const std::string& column, TDateTime value) {
    ds.FieldByName(column).SetAsDateTime(value);
}

void putDateText(TDataSet& ds, const std::string& column, TDateTime value) {
    // Writes the date through the short date format as text rather than as a date value.
    ds.FieldByName(column).SetAsString(dates::DateToStr(value));
}

void putMoney(TDataSet& ds, const std::string& column, Currency value) {
    putNumber(ds, column, [value](TField& f) { f.SetAsCurrency(value); });
}

void putFlag(TDataSet& ds, const std::string& column, bool value) {
    ds.FieldByName(column).SetAsBoolean(value);
}

}  // namespace rec
