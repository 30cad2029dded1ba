#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/backup/archive_progress.h"

typedef struct zip zip_t;
class XbDataFolder;
class XbFileSwap;
class XbOwnRestore;

namespace backup {

// An archive chosen for a restore into one data folder. Opening it checks the archive's
// directory against the folder, so an archive refused for what it holds has touched nothing.
class RestoreArchive {
  public:
    // More members than a data folder has files: refused before any is looked at.
    static constexpr long kMaxMembers = 1000;

    // `folder` ends with a separator. Throws BackupError: not a readable zip archive, too many
    // members, a member that is not a plain table, index or memo file name, a link or folder, a
    // member larger than a table file can be, no member at all, or one that refusedFiles
    // (the rule Backup leaves files out by) refuses.
    RestoreArchive(const std::string& archive, const std::string& folder);
    // Staged files not put in place are removed, with their record.
    ~RestoreArchive();
    RestoreArchive(const RestoreArchive&) = delete;
    RestoreArchive& operator=(const RestoreArchive&) = delete;

    const std::vector<std::string>& members() const { return members_; }
    // After stage: the tables taken though damaged, as "NAME (what)", kept as they are; and the
    // index files built anew as their tags did not hold their rows' keys, "NAME.CDX (why)".
    const std::vector<std::string>& damaged() const { return damaged_; }
    const std::vector<std::string>& rebuilt() const { return rebuilt_; }

    // Extracts every member under a new name into the data folder itself (each table's files
    // under one new stem), recorded first by the restore's swap record, checking each one's CRC
    // and length, and checks every table as the program will open it. Throws BackupError,
    // naming the table and what is wrong, with the folder as it was. The caller holds
    // exclusive use of the folder's table files until the restore is committed or given up.
    void stage(const ArchiveProgress& progress);
    // Moves the staged files into place: a process killed on the way leaves a record that the
    // next open of the data module finishes. A file of the same name in any letter case is
    // replaced and keeps its spelling and permissions. Throws BackupError.
    void commit();

  private:
    void checkMembers() const;
    void checkRoom() const;
    // Judges the staged table of member i as the program will open it: refused (BackupError)
    // when the program could not; its index built anew when its tags miss keys.
    void checkStagedTable(size_t i);
    void extract(size_t i, const std::string& path, uint64_t& done, uint64_t total,
                 const ArchiveProgress& progress);

    std::string path_;
    std::string folder_;
    zip_t* zip_ = nullptr;
    std::vector<std::string> members_;
    std::vector<uint64_t> sizes_;
    std::vector<time_t> mtimes_;
    std::vector<std::string> staged_;   // per member, its new name's path in the folder
    std::vector<std::string> targets_;  // per member, the file it replaces
    std::vector<std::string> damaged_, rebuilt_;
    std::shared_ptr<XbDataFolder> dataFolder_;
    // Declared before the swap, so that it outlives the swap's record.
    std::unique_ptr<XbOwnRestore> own_;
    std::unique_ptr<XbFileSwap> swap_;
};

}  // namespace backup
