#pragma once

#include <string>

namespace backup {

// Settles a restore of `folder` that died (finished or rolled back by its record), then removes
// what killed backups and restores left behind: staging folders ".restore-*" in the data folder,
// and unfinished archives ("name.zip.XXXXXX", "name.qor.XXXXXX") there and beside `archive`
// (when one is given). The caller holds exclusive use of the folder's tables, so no other
// backup or restore of it is at work. `folder` ends with a separator.
void clearLeftovers(const std::string& folder, const std::string& archive = {});

}  // namespace backup
