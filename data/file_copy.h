#pragma once

#include <string>

// Copies the file `source` to `destination` (Windows or local paths), replacing it, and gives
// the copy the source's modification time and then its permissions. False, with nothing
// written, when the two names are the same text, or name the same file under another spelling,
// or the source cannot be opened; false when the destination cannot be made or written, or the
// source shrinks while it is copied (the unfinished copy is removed then). Both are reached
// through their open folders: a link, folder or device where either file belongs is refused.
bool FileCopy(const std::string& source, const std::string& destination);
