// xbtool pack, zap and copy: maintenance of a whole table through the table handler. Pack and
// zap open the table exclusively (refused while anyone else has it open) together with its
// production index, which they rebuild.
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_failure.h"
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
    const auto folder = keepFolder(table->Folder());
    table->Pack();
    std::printf("%d\n", table->RecordCount());
    refuseWhenMoved(*folder, table->FileName(), "packed");
    return 0;
}

int cmdZap(const Args& args) {
    auto table = openExclusive(args);
    const auto folder = keepFolder(table->Folder());
    table->Zap();
    refuseWhenMoved(*folder, table->FileName(), "emptied");
    return 0;
}

int cmdCopy(const Args& args) {
    if (args.size() != 2) throw UsageError{"a table and a new table name are needed"};
    auto table = openTable(args[0], true);
    const std::string target = WithDefaultExtension(args[1], ".dbf");
    std::vector<std::string> made = {target};
    if (GSobjMemo* memo = table->MemoFile())
        made.push_back(ReplaceExtension(target, FileExtension(memo->FileName())));
    // The first of the new names a file has, as the user would find it ("" when none has),
    // looked for in the folder the copy is made in.
    const auto from = keepFolder(table->Folder());
    const auto folder = keepFolder(XbDataFolder::Of(xbExpandFileName(target)));
    const auto taken = [&made, &folder]() -> std::string {
        for (const std::string& f : made)
            if (const std::string name = folder->Find(xbNameOfPath(f)); folder->Exists(name))
                return folder->PathOf(name);
        return {};
    };
    const auto existsAlready = [](const std::string& name) {
        return std::runtime_error(name + " exists already (copy never replaces a file)");
    };
    // Written under names of its own and renamed in once whole and on the disk. The record is
    // taken before the names are looked at (a copy killed on its way is finished or removed
    // first, one at work waited for), so two copies to one name never both find it free.
    XbFileSwap swap(target, folder);
    const std::string staged = swap.Stage(target, ".dbf");
    for (size_t i = 1; i < made.size(); ++i)
        swap.StageAs(xbMemoFileName(staged, FileExtension(made[i])), made[i]);
    swap.Begin();
    // A copy never replaces a file that is there already: neither the table nor its memo file.
    if (const std::string name = taken(); !name.empty()) throw existsAlready(name);
    std::vector<std::pair<std::string, std::string>> names = {{staged, made[0]}};
    for (size_t i = 1; i < made.size(); ++i)
        names.emplace_back(xbMemoFileName(staged, FileExtension(made[i])), made[i]);
    xbUnderUserNames(names, [&] {
        table->CopyTable(staged, "");
        swap.Commit();
    });
    try {
        swap.Apply(false);
    } catch (const EXbError& e) {
        const std::string name = taken();
        if (e.SystemError() == EEXIST) throw existsAlready(name.empty() ? target : name);
        throw;
    }
    swap.Finish();
    refuseWhenMoved(*from, table->FileName(), "copied");
    refuseWhenMoved(*folder, folder->PathOf(xbNameOfPath(target)), "made");
    // The copy ends well only with its table there.
    if (taken().empty())
        throw std::runtime_error(folder->PathOf(xbNameOfPath(target)) +
                                 " is not there after the copy: it was removed or renamed as it "
                                 "was made");
    return 0;
}

}  // namespace xbtool
