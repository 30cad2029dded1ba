// xbtool pack, zap and copy: maintenance of a whole table through the table handler. Pack and
// zap open the table exclusively (refused while anyone else has it open) together with its
// production index, which they rebuild.
#include <cstdio>

#include "xb_disk.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

namespace {

std::unique_ptr<TableWithIndexes> openExclusive(const Args& args) {
    if (args.size() != 1) throw UsageError{"one table is needed"};
    auto table = std::make_unique<TableWithIndexes>(args[0], false, true);
    table->OpenProductionIndex();
    return table;
}

}  // namespace

int cmdPack(const Args& args) {
    auto table = openExclusive(args);
    table->Pack();
    std::printf("%d\n", table->RecordCount());
    return 0;
}

int cmdZap(const Args& args) {
    auto table = openExclusive(args);
    table->Zap();
    return 0;
}

int cmdCopy(const Args& args) {
    if (args.size() != 2) throw UsageError{"a table and a new table name are needed"};
    auto table = openTable(args[0], true);
    // A copy never replaces a file that is there already.
    const std::string target = WithDefaultExtension(args[1], ".dbf");
    if (GSO_DiskFile(target, true, false).Exists()) throw EXbError(XbMsg::CouldNotCreate, {target});
    table->CopyTable(target, "");
    return 0;
}

}  // namespace xbtool
