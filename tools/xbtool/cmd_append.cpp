// xbtool append: a new record from FIELD=VALUE assignments; prints its record number.
#include <cstdio>

#include "engine/xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

int cmdAppend(const Args& args) {
    std::vector<std::string> positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, positional);
    if (positional.empty()) throw UsageError{"no table given"};
    auto table = openTableForWrite(positional[0], indexFiles);
    table->BlankRecord();
    assignFields(*table, positional, 1);
    table->AppendRecord();
    std::printf("%d\n", table->RecordNumber());
    return 0;
}

}  // namespace xbtool
