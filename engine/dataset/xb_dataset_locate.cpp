// Finding records by field values: Locate, FindByFields and Lookup over the handler's search.
#include <optional>

#include "xb_dataset.h"
#include "xb_dbfobject.h"
#include "xb_scope.h"

namespace {

// The values as texts for the field layer: one value or an array of them; Null is no text.
std::vector<std::optional<std::string>> searchTexts(const std::vector<Variant>& values) {
    const std::vector<Variant>& items =
        values.size() == 1 && values[0].kind() == Variant::Array ? values[0].Items() : values;
    std::vector<std::optional<std::string>> texts;
    for (const Variant& v : items) {
        if (v.IsNull()) {
            texts.emplace_back();
            continue;
        }
        std::string text = v.AsString();
        // A date field takes the day alone.
        if (v.kind() == Variant::Date) text = text.substr(0, text.find(' '));
        texts.emplace_back(std::move(text));
    }
    return texts;
}

}  // namespace

bool TXbDataSet::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                        TLocateOptions options) {
    return FindByFields(keyFields, keyValues, 0, options);
}

bool TXbDataSet::FindByFields(const std::string& keyFields, const std::vector<Variant>& keyValues,
                              int32_t start, TLocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    const int32_t current = IsEmpty() ? 0 : static_cast<int32_t>(recNoOf(ActiveBuffer()));
    lastPending_ = false;
    if (start == -1) start = current;
    bool found = false;
    try {
        found = handler_->FindByFields(keyFields, searchTexts(keyValues), start,
                                       (options & loPartialKey) != 0,
                                       (options & loCaseInsensitive) != 0, true);
    } catch (...) {
        if (current > 0) handler_->GotoRecord(current);
        throw;
    }
    if (!found) {
        if (current > 0) handler_->GotoRecord(current);
        return false;
    }
    DoBeforeScroll();
    firstPending_ = false;
    Resync(rmExact | rmCenter);
    DoAfterScroll();
    return true;
}

Variant TXbDataSet::Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                           const std::string& resultFields) {
    CheckActive();
    CheckBrowseMode();
    const int32_t current = IsEmpty() ? 0 : static_cast<int32_t>(recNoOf(ActiveBuffer()));
    const std::vector<TField*> results = GetFieldList(resultFields);
    lastPending_ = false;
    Variant result;
    try {
        // The record is only read, never shown: a match outside the active order counts.
        if (handler_->FindByFields(keyFields, searchTexts(keyValues), 0, false, false, false)) {
            // The found record is read in the temporary buffer, with its calculated fields.
            TRecordBuffer temp = TempBuffer();
            takeRecord(temp);
            setRecNoOf(temp, static_cast<uint32_t>(handler_->RecordNumber()));
            GetCalcFields(temp);
            Binding bind(*this, temp);
            const TDataSetState saved = SetTempState(dsFilter);
            XbOnExit back([this, saved] { RestoreState(saved); });
            std::vector<Variant> items;
            for (TField* f : results) items.push_back(f->Value());
            result = items.size() == 1 ? items[0] : Variant(std::move(items));
        }
    } catch (...) {
        if (current > 0) handler_->GotoRecord(current);
        throw;
    }
    if (current > 0) handler_->GotoRecord(current);
    return result;
}
