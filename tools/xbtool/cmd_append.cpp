// xbtool append: a new record from FIELD=VALUE assignments; prints its record number.
#include <cstdio>

#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

int cmdAppend(const Args& args) {
    if (args.empty()) throw UsageError{"no table given"};
    auto table = openTable(args[0], false);
    table->BlankRecord();
    assignFields(*table, args, 1);
    table->AppendRecord();
    std::printf("%d\n", table->RecordNumber());
    return 0;
}

}  // namespace xbtool
