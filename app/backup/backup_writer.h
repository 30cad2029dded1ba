#pragma once

#include <string>

#include "app/backup/archive_progress.h"

namespace backup {

class ExclusiveFiles;

// Writes the files that `files` holds open into a new zip archive at `archive`, each under its
// name in the folder, read through the open it holds. An existing file of that name is
// replaced only by the finished archive. Throws BackupError.
void writeBackupArchive(ExclusiveFiles& files, const std::string& archive,
                        const ArchiveProgress& progress);

}  // namespace backup
