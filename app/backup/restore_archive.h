#pragma once

#include <string>
#include <vector>

#include "app/backup/archive_progress.h"

typedef struct zip zip_t;

namespace backup {

// An archive chosen for a restore. Opening it checks the archive's directory and every member's
// name, so an archive refused for its names has touched nothing.
class RestoreArchive {
  public:
    // Throws BackupError: not a readable zip archive, a member that is not a plain table, index
    // or memo file name, a name held twice (in any letter case), no member at all.
    explicit RestoreArchive(const std::string& archive);
    ~RestoreArchive();
    RestoreArchive(const RestoreArchive&) = delete;
    RestoreArchive& operator=(const RestoreArchive&) = delete;

    const std::vector<std::string>& members() const { return members_; }

    // Extracts every member into a staging folder inside `folder` (so on its file system),
    // checking each one's CRC and length, and only when all are sound moves them into place:
    // a file of the same name in any letter case is replaced and keeps its spelling and
    // permissions. Throws BackupError with the folder as it was. The caller holds exclusive
    // use of the folder's table files.
    void restoreInto(const std::string& folder, const ArchiveProgress& progress);

  private:
    void extract(size_t i, const std::string& path, uint64_t& done, uint64_t total,
                 const ArchiveProgress& progress);

    std::string path_;
    zip_t* zip_ = nullptr;
    std::vector<std::string> members_;
    std::vector<uint64_t> sizes_;
    std::vector<time_t> mtimes_;
};

}  // namespace backup
