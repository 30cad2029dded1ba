/*
 * Copies every field of a row as display text, keyed by its upper-case column name, for lookup
 * after the cursor moves on. Also formats record values as fields of their types show them.
 */
#include "data/row_texts.h"

#include <exception>

#include "platform/core/number_format.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "xb_text.h"

namespace rec {

void RowTexts::take(TDataSet& ds) {
    values_.clear();
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        std::string text;
        try {
            text = f.AsString();
        } catch (const std::exception&) {
            // A value that cannot be read prints nothing rather than stopping the page.
        }
        values_.emplace_back(xbUpperAscii(f.FieldName()), std::move(text));
    }
}

std::string RowTexts::valueOf(const std::string& column) const {
    // The requested name is trimmed and upper-cased to match the stored keys; when nothing
    // matches, the result is an empty string.
    const std::string key = xbUpperAscii(xbTrimBoth(column));
    for (const auto& [name, text] : values_)
        if (name == key) return text;
    return {};
}

std::string shownText(TDateTime value) { return value < 1.0 ? "" : dates::DateToStr(value); }

std::string shownText(Currency value) { return numbers::FloatToStr(value.toDouble()); }

}  // namespace rec
