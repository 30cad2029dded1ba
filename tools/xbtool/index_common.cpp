// What the index subcommands share: opening a table with its index files and the text form of
// a tag's current key.
#include <cstdio>
#include <filesystem>

#include "xb_date.h"
#include "xb_error.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

std::unique_ptr<TableWithIndexes> openIndexedTable(const std::string& name, bool readOnly,
                                                   const std::vector<std::string>& indexFiles,
                                                   bool shared) {
    return refusedWhenInUse(name, indexFiles, !shared, [&] {
        auto table = std::make_unique<TableWithIndexes>(name, shared, !readOnly);
        if (indexFiles.empty())
            table->OpenProductionIndex();
        else
            for (const std::string& f : indexFiles) table->OpenIndex(f);
        return table;
    });
}

GSobjIndexTag& tagArg(TableWithIndexes& table, const std::string& name) {
    GSobjIndexTag* tag = table.FindTag(name);
    if (tag == nullptr) throw EXbError(XbMsg::CannotFindIndexTag, {name});
    return *tag;
}

std::string keyText(const GSobjIndexTag& tag) {
    TxbVariant v;
    tag.DecodeKey(tag.CurrentKeyData(), v);
    if (tag.KeyType() == 'C') {
        std::string text = v.AsText();
        if (text.size() < static_cast<size_t>(tag.KeyLength()))
            text.resize(static_cast<size_t>(tag.KeyLength()), ' ');
        return "\"" + escapeText(text) + "\"";
    }
    if (tag.KeyType() == 'D') {
        return dateText(v.AsDay());
    }
    return v.AsText();
}

std::string dateText(int32_t day) { return day <= 0 ? "<empty-date>" : xbDate().DayToLocal(day); }

std::vector<std::string> takeIndexFiles(const Args& args, std::vector<std::string>& positional) {
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--index") {
            if (++i >= args.size()) throw UsageError{"--index needs a file"};
            // A file named on the command line is found as the shell finds it, from the
            // current folder, not from the table's.
            files.push_back(std::filesystem::absolute(args[i]).string());
        } else {
            positional.push_back(args[i]);
        }
    }
    return files;
}

}  // namespace xbtool
