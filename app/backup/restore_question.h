#pragma once

#include <string>
#include <vector>

namespace backup {

// The question before a restore: the folder (as the user knows it) and the archive, the tables
// the archive replaces (with their index and memo files) and the tables of the folder it
// leaves as they are. `members` are the archive's, `folderFiles` the folder's table, index and
// memo files; names are compared without regard to case.
std::string RestoreQuestion(const std::string& folder, const std::string& archive,
                            const std::vector<std::string>& members,
                            const std::vector<std::string>& folderFiles);

}  // namespace backup
