#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/backup/archive_progress.h"
#include "app/backup/table_check.h"

class GSO_DiskFile;
class TableWithIndexes;

namespace backup {

struct RefusedFile;

// Exclusive use of some files of one folder for as long as the object lives. Each file is
// opened through the engine's file object without sharing, so neither another workstation nor
// another dataset of this one can open it meanwhile, and no open elsewhere is left standing.
class ExclusiveFiles {
  public:
    // `folder` ends with a separator. Throws BackupError naming the first file that another
    // open holds (or that cannot be opened), after letting go of those it took.
    ExclusiveFiles(const std::string& folder, const std::vector<std::string>& names);
    // The same, each table of the program among `names` opened as the program opens it, with
    // its index and memo files, and judged by the check a restore makes (judgeTable): one the
    // program could not use is let go with the files of its name, which are not held but
    // added to `refused` with the reason. A dead writer's half change is taken back first.
    // Each table judged is reported as an item started.
    ExclusiveFiles(const std::string& folder, const std::vector<std::string>& names,
                   std::vector<RefusedFile>& refused, const ArchiveProgress& progress);
    ~ExclusiveFiles();
    ExclusiveFiles(const ExclusiveFiles&) = delete;
    ExclusiveFiles& operator=(const ExclusiveFiles&) = delete;

    // The tables held though damaged, as "NAME (what)": the backup keeps them as they are.
    const std::vector<std::string>& damaged() const { return damaged_; }
    // Rebuilds each held index file whose tags do not hold their records' keys beside
    // `archive`, under a name of its own that clearLeftovers takes for an unfinished archive,
    // and holds the rebuilt file in its place, so the archive takes it; the folder's own file
    // is left as it is. Gives "NAME.CDX (why)" for each. Throws BackupError naming the archive.
    std::vector<std::string> rebuildStaleIndexes(const std::string& archive);

    size_t size() const { return files_.size(); }
    const std::string& name(size_t i) const { return names_[i]; }
    GSO_DiskFile& file(size_t i) { return *files_[i]; }

  private:
    // Holds `name`, or the one of `held` that is the same file under another name.
    void holdFile(const std::string& folder, const std::string& name,
                  const std::vector<GSO_DiskFile*>& held);

    std::vector<std::string> names_;
    std::vector<GSO_DiskFile*> files_;  // per name: held by one of those below
    std::vector<std::unique_ptr<TableWithIndexes>> tables_;
    std::vector<std::unique_ptr<GSO_DiskFile>> plain_;
    struct Stale {
        TableWithIndexes* table;
        std::string index, why;
        std::vector<TagShape> tags;
    };
    std::vector<Stale> stale_;
    std::vector<std::string> damaged_;
    std::vector<std::string> rebuilt_;  // paths of rebuilt index files, removed at the end
};

}  // namespace backup
