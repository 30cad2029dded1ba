#include "app/backup/exclusive_files.h"

#include <map>
#include <set>

#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "app/backup/table_check.h"
#include "app/backup/table_files.h"
#include "data/folder_file.h"
#include "data/table_dictionary.h"
#include "platform/core/text_fill.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_memo.h"
#include "xb_swap.h"
#include "xb_table_indexes.h"
#include "xb_text.h"

namespace backup {
namespace {

std::string upperStem(const std::string& name) { return xbUpperCase(stemOf(name)); }

}  // namespace

ExclusiveFiles::ExclusiveFiles(const std::string& folder, const std::vector<std::string>& names)
    : names_(names) {
    for (const std::string& name : names) holdFile(folder, name);
}

ExclusiveFiles::ExclusiveFiles(const std::string& folder, const std::vector<std::string>& names,
                               std::vector<RefusedFile>& refused, const ArchiveProgress& progress) {
    const std::shared_ptr<XbDataFolder> open = openFolder(folder);
    std::map<std::string, GSO_DiskFile*> opened;      // bare name -> held by a judged table
    std::map<std::string, std::string> refusedTable;  // upper-case stem -> the table refused
    for (const std::string& name : names) {
        if (!isTableName(name)) continue;
        if (progress.itemStarted) progress.itemStarted(name);
        // What the check reads is what is written: a half change goes before either.
        xbSettleSwap(folder + name);
        const datadict::TableDef* def = datadict::findTable(name);
        const std::string index = def && !def->indexFile.empty() ? open->Find(def->indexFile) : "";
        JudgedTable judged = judgeTable(folder + name, name, index);
        if (!judged.problem.empty()) {
            refusedTable.emplace(upperStem(name), name);
            refused.push_back({name, "", "", judged.problem});
            continue;
        }
        if (!judged.table) continue;
        TableWithIndexes& table = *judged.table;
        opened[xbNameOfPath(table.FileName())] = &table;
        for (GSobjIndexFile* file : table.Indexes())
            if (file->Disk()) opened[xbNameOfPath(file->Disk()->FileName())] = file->Disk();
        if (table.HasMemo())
            if (GSO_DiskFile* memo = table.MemoFile())
                opened[xbNameOfPath(memo->FileName())] = memo;
        tables_.push_back(std::move(judged.table));
    }
    for (const std::string& name : names) {
        const auto table = refusedTable.find(upperStem(name));
        if (table != refusedTable.end()) {
            if (table->second != name) refused.push_back({name, table->second});
            continue;
        }
        names_.push_back(name);
        if (const auto held = opened.find(name); held != opened.end())
            files_.push_back(held->second);
        else
            holdFile(folder, name);
    }
}

void ExclusiveFiles::holdFile(const std::string& folder, const std::string& name) {
    auto file = std::make_unique<GSO_DiskFile>(folder + name, /*shared=*/false,
                                               /*readWrite=*/false);
    try {
        file->OpenExisting();
    } catch (const EXbError& e) {
        if (e.Code() == XbMsg::AccessDenied)
            throw BackupError(FillPlaceholders(msg::kInUse, {name}));
        throw BackupError(e.Message());
    }
    files_.push_back(file.get());
    plain_.push_back(std::move(file));
}

ExclusiveFiles::~ExclusiveFiles() = default;

}  // namespace backup
