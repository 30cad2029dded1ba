#pragma once

#include <string>
#include <vector>

#include "app/backup/table_files.h"

namespace backup {

// What a finished backup or restore says, and whether as a warning: the archive lacks a table
// of the program, or holds a damaged one or an index built anew.
struct DoneReport {
    std::string text;
    bool warning = false;
};

// After a backup into `archive`: what it left out (`notFiles`, `refused`), the tables it holds
// though damaged and the index files it built anew ("NAME (why)" each).
DoneReport backupReport(const std::string& archive, const std::vector<std::string>& notFiles,
                        const std::vector<RefusedFile>& refused,
                        const std::vector<std::string>& damaged,
                        const std::vector<std::string>& rebuilt);

// After a restore of `archive` into `folder` (as the user knows it).
DoneReport restoreReport(const std::string& folder, const std::string& archive,
                         const std::vector<std::string>& damaged,
                         const std::vector<std::string>& rebuilt);

}  // namespace backup
