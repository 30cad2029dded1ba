// What the index subcommands share: opening a table with its index files and the text form of
// a tag's current key.
#include <cstdio>

#include "engine/xb_date.h"
#include "engine/xb_error.h"
#include "engine/xb_keycode.h"
#include "engine/xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

std::unique_ptr<TableWithIndexes> openIndexedTable(const std::string& name, bool readOnly,
                                                   const std::vector<std::string>& indexFiles) {
    auto table = std::make_unique<TableWithIndexes>(name, true, !readOnly);
    if (indexFiles.empty())
        table->OpenProductionIndex();
    else
        for (const std::string& f : indexFiles) table->OpenIndex(f);
    return table;
}

GSobjIndexTag& tagArg(TableWithIndexes& table, const std::string& name) {
    GSobjIndexTag* tag = table.FindTag(name);
    if (tag == nullptr) throw EXbError(XbMsg::CannotFindIndexTag, {name});
    return *tag;
}

std::string keyText(const GSobjIndexTag& tag) {
    const GSobjIndexKeyData& k = tag.currentKey_;
    if (tag.keyType_ == 'C') {
        std::string text = k.AsText();
        if (text.size() < static_cast<size_t>(tag.keyLength_))
            text.resize(static_cast<size_t>(tag.keyLength_), ' ');
        return "\"" + escapeText(text) + "\"";
    }
    const double x = xbkey::DecodeDouble(k.Data(), k.IsEmpty() ? 0 : k.Length());
    if (tag.keyType_ == 'D') {
        const auto day = static_cast<int32_t>(x);
        return day <= 0 ? "<empty-date>" : xbDate().DayToStored(day);
    }
    TxbVariant v;
    v.SetNumber(x);
    return v.AsText();
}

}  // namespace xbtool
