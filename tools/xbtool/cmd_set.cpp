// xbtool set: rewrites fields of one record under its record lock.
#include "xb_table_indexes.h"
#include "xb_scope.h"
#include "xbtool.h"

namespace xbtool {

int cmdSet(const Args& args) {
    if (args.size() < 3) throw UsageError{"a table, a record number and assignments are needed"};
    const int32_t number = recordNumberArg(args[1]);
    auto table = openTable(args[0], false);
    lockAndReadRecord(*table, number);
    XbOnExit unlock([&] { table->ReleaseTableLock(); });
    assignFields(*table, args, 2);
    table->UpdateRecord(number);
    return 0;
}

}  // namespace xbtool
