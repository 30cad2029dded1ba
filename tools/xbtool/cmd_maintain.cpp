// xbtool pack, zap and copy: maintenance of a whole table through the table handler. Pack and
// zap open the table exclusively (refused while anyone else has it open) together with its
// production index, which they rebuild.
#include <cstdio>

#include "xb_disk.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_memo.h"
#include "xb_swap.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

namespace {

std::unique_ptr<TableWithIndexes> openExclusive(const Args& args) {
    if (args.size() != 1) throw UsageError{"one table is needed"};
    return openExclusiveTable(args[0], {});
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
    const std::string target = WithDefaultExtension(args[1], ".dbf");
    // A copy killed on its way is finished or removed first.
    xbSettleSwap(target);
    // A copy never replaces a file that is there already: neither the table nor its memo file.
    std::vector<std::string> made = {target};
    if (GSobjMemo* memo = table->MemoFile())
        made.push_back(ReplaceExtension(target, FileExtension(memo->FileName())));
    for (const std::string& f : made)
        if (GSO_DiskFile(f, true, false).Exists())
            throw std::runtime_error(GSO_DiskFile(f, true, false).FileName() +
                                     " exists already (copy never replaces a file)");
    // Written under names of its own and renamed in once whole and on the disk.
    XbFileSwap swap(target);
    const std::string staged = swap.Stage(target, ".dbf");
    for (size_t i = 1; i < made.size(); ++i)
        swap.StageAs(xbMemoFileName(staged, FileExtension(made[i])), made[i]);
    swap.Begin();
    table->CopyTable(staged, "");
    swap.Commit();
    swap.Apply();
    swap.Finish();
    return 0;
}

}  // namespace xbtool
