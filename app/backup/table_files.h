#pragma once

#include <string>
#include <vector>

class QDate;

namespace backup {

// The names joined by ", ".
std::string joinedNames(const std::vector<std::string>& names);

// True for a plain file name ending ".dbf", ".cdx" or ".fpt" in any letter case: something
// before the extension, no folder part ("/" or "\"), no drive (":") and no control characters.
bool isTableFileName(const std::string& name);

// The table, index and memo files directly in `folder`: the regular files whose names end
// ".dbf", then those ending ".cdx", then ".fpt" (any letter case), each group in name order.
// Entries of such a name that are links, folders or devices are no files of the folder: they
// go to `notFiles` when it is given.
std::vector<std::string> listTableFiles(const std::string& folder,
                                        std::vector<std::string>* notFiles = nullptr);

// The name a new backup is offered under: the date as "yyyymmdd.zip".
std::string proposedBackupName(const QDate& date);

// The filters of both archive boxes: the first, shown when a box opens, lists the program's
// own extension and the plain zip archives a backup is proposed as, so the restore box offers
// every backup just made.
inline constexpr const char* kArchiveFilter = "Backups (*.qor *.zip);;QOR (*.qor);;ZIP (*.zip)";

}  // namespace backup
