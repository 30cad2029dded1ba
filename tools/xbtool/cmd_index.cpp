// xbtool index and reindex: add a tag (or replace one, when asked) of the production index; rebuild
// it whole.
#include <stdexcept>

#include "xb_error.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

int cmdIndex(const Args& args) {
    std::vector<std::string> positional;
    std::string forExpr;
    bool descending = false, unique = false, replace = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--descending") {
            descending = true;
        } else if (args[i] == "--replace") {
            replace = true;
        } else if (args[i] == "--unique") {
            unique = true;
        } else if (args[i] == "--for") {
            if (++i >= args.size()) throw UsageError{"--for needs an expression"};
            forExpr = args[i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) throw UsageError{"a table, a tag and a key expression are needed"};
    auto table = openIndexedTable(positional[0], false, {});
    // The production index the table has (a dBase IV table's may be an .mdx), else a new one.
    GSobjIndexFile* file =
        table->Indexes().empty() ? table->ProductionIndex() : table->Indexes().front();
    if (!replace && file->TagByName(positional[1]) != nullptr)
        throw std::runtime_error("tag " + positional[1] + " already exists in " + file->FilePath() +
                                 " (--replace replaces it)");
    if (!file->AddTag(positional[1], positional[2], forExpr, !descending, unique))
        throw EXbError(XbMsg::IndexCorrupted, {file->FilePath()});
    table->CloseIndexes();
    return 0;
}

int cmdReindex(const Args& args) {
    std::vector<std::string> positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, positional);
    if (positional.size() != 1) throw UsageError{"a table is needed"};
    // The new index files replace the old ones whole: no one else may have the table open.
    auto table = openIndexedTable(positional[0], false, indexFiles, false);
    if (table->Indexes().empty())
        throw EXbError(XbMsg::FileNotFound, {table->ProductionIndexName()});
    table->Reindex();
    table->CloseIndexes();
    return 0;
}

}  // namespace xbtool
