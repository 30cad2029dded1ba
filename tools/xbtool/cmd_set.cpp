// xbtool set: rewrites fields of one record under its record lock.
#include "engine/xb_table_indexes.h"
#include "engine/xb_scope.h"
#include "xbtool.h"

namespace xbtool {

int cmdSet(const Args& args) {
    std::vector<std::string> positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, positional);
    // Beyond the table and the record number, at least one FIELD=VALUE is needed.
    if (positional.size() < 3)
        throw UsageError{"a table, a record number and assignments are needed"};
    const int32_t number = recordNumberArg(positional[1]);
    auto table = openTableForWrite(positional[0], indexFiles);
    lockAndReadRecord(*table, number);
    // Set up only once the lock is held; it releases the lock on every way out, also when an
    // assignment or the update throws.
    XbOnExit unlock([&] { table->ReleaseTableLock(); });
    assignFields(*table, positional, 2);
    table->UpdateRecord(number);
    return 0;
}

}  // namespace xbtool
