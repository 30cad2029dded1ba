#include "app/backup/exclusive_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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

// Files whose names differ only in letter case map to one key, so a table and its companion files
// group together.
std::string upperStem(const std::string& name) { return xbUpperCase(stemOf(name)); }

}  // namespace

ExclusiveFiles::ExclusiveFiles(const std::string& folder, const std::vector<std::string>& names)
    : names_(names) {
    for (const std::string& name : names) holdFile(folder, name, files_);
}

// Judges each table first, then holds every other name. A table with a problem is refused together
// with every file that shares its stem. For a sound table, the opens it already holds for itself,
// its indexes and its memo are reused, and its damage and any stale index are recorded. names_ and
// files_ stay parallel, one entry per file kept.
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
        // A table with no problem and no open table is not held here; its file is held by holdFile
        // in the second pass like any other file.
        if (!judged.table) continue;
        TableWithIndexes& table = *judged.table;
        for (const std::string& damage : judged.damage)
            damaged_.push_back(withReason(name, damage));
        if (!judged.staleIndex.empty())
            stale_.push_back({&table, judged.staleIndex, judged.staleWhy, judged.staleTags});
        // The key is the bare name, so the second pass finds the open by the name it has in the
        // folder.
        opened[xbNameOfPath(table.FileName())] = &table;
        for (GSobjIndexFile* file : table.Indexes())
            if (file->Disk()) opened[xbNameOfPath(file->Disk()->FileName())] = file->Disk();
        if (table.HasMemo())
            if (GSO_DiskFile* memo = table.MemoFile())
                opened[xbNameOfPath(memo->FileName())] = memo;
        tables_.push_back(std::move(judged.table));
    }
    // Seeded with every judged open so that holdFile can spot a hard link to any of them.
    std::vector<GSO_DiskFile*> holding;  // every file open so far
    for (const auto& [name, file] : opened) holding.push_back(file);
    for (const std::string& name : names) {
        const auto table = refusedTable.find(upperStem(name));
        if (table != refusedTable.end()) {
            // The refused table itself was already reported in the first pass, so only its other
            // files are added here, each naming that table.
            if (table->second != name) refused.push_back({name, table->second});
            continue;
        }
        names_.push_back(name);
        if (const auto held = opened.find(name); held != opened.end())
            files_.push_back(held->second);
        else
            holdFile(folder, name, holding);
        // Whether reused or newly opened, the file just added to files_ also becomes a candidate
        // for later hard-link matches.
        holding.push_back(files_.back());
    }
}

void ExclusiveFiles::holdFile(const std::string& folder, const std::string& name,
                              const std::vector<GSO_DiskFile*>& held) {
    // A second name of a file already held (a hard link) is read through that open: an open
    // of its own would be refused as if another workstation had it.
    GSO_DiskFile* same = nullptr;
    struct stat st;
    // If the name cannot be stat'ed, the inode comparison is skipped and the file is opened on its
    // own.
    if (openFolder(folder)->Stat(name, st))
        for (GSO_DiskFile* file : held) {
            struct stat open;
            if (file->Handle() != -1 && ::fstat(file->Handle(), &open) == 0 &&
                open.st_dev == st.st_dev && open.st_ino == st.st_ino)
                same = file;
        }
    if (same) {
        files_.push_back(same);
        return;
    }
    auto file = std::make_unique<GSO_DiskFile>(folder + name, /*shared=*/false,
                                               /*readWrite=*/false);
    try {
        file->OpenExisting();
    } catch (const EXbError& e) {
        // Access denied is reported as the file being in use elsewhere; any other error passes on
        // the library's own message.
        if (e.Code() == XbMsg::AccessDenied)
            throw BackupError(FillPlaceholders(msg::kInUse, {name}));
        throw BackupError(e.Message());
    }
    files_.push_back(file.get());
    // plain_ owns only the opens made here; the entries of files_ may also point into the judged
    // tables.
    plain_.push_back(std::move(file));
}

std::vector<std::string> ExclusiveFiles::rebuildStaleIndexes(const std::string& archive) {
    std::vector<std::string> told;
    for (const Stale& stale : stale_) {
        const auto at = std::find(names_.begin(), names_.end(), stale.index);
        // An index whose name was not kept, for example because its table was refused, is never
        // written, so it is not rebuilt.
        if (at == names_.end()) continue;
        // The zip library's own pattern for its unfinished archive: a kill leaves nothing that
        // the next backup does not clear.
        std::string path = archive + ".XXXXXX";
        // mkstemp reserves a unique name, and the descriptor is closed at once. The path goes into
        // rebuilt_ before the build so that the destructor deletes it even when the build throws.
        const int fd = ::mkstemp(path.data());
        if (fd == -1) throw BackupError(FillPlaceholders(msg::kCannotWrite, {archive}));
        ::close(fd);
        rebuilt_.push_back(path);
        auto file = std::make_unique<GSO_DiskFile>(path, /*shared=*/false, /*readWrite=*/false);
        try {
            buildIndex(*stale.table, stale.tags, path);
            file->OpenExisting();
        } catch (const std::exception&) {
            throw BackupError(FillPlaceholders(msg::kCannotWrite, {archive}));
        }
        // The slot keeps the index's own name, so the archive stores the rebuilt bytes under the
        // original member name.
        files_[static_cast<size_t>(at - names_.begin())] = file.get();
        plain_.push_back(std::move(file));
        told.push_back(withReason(stale.index, stale.why));
    }
    return told;
}

ExclusiveFiles::~ExclusiveFiles() {
    // The owned opens, including those of the rebuilt temporaries, are closed before those files
    // are unlinked.
    plain_.clear();
    for (const std::string& path : rebuilt_) ::unlink(path.c_str());
}

}  // namespace backup
