#pragma once

#include <string>

namespace paths {

// Moves the file `from` of the open folder `fromFolder` to `to` in the open folder `toFolder`
// (folder handles; names bare), never over an entry that exists there, however the file
// systems behave: one that refuses a no-replace rename (as NFS may) takes a hard link and then
// loses the old name; across file systems the file is copied whole under no name, synced, given
// its name only while none exists, and then the original is removed. Only a regular file is
// moved across: a link, folder or device there is refused. False with errno set when nothing
// moved (EEXIST: `to` exists).
bool moveNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to);

}  // namespace paths
