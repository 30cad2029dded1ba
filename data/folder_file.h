#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Files the program reads from a folder it works in (the data folder above all), reached
// through the open folder and never through a link: a link, a folder or a device in place of
// the file raises the engine's error naming it, and nothing is read through it.

class XbDataFolder;

// The folder at `path` (which may end with a separator) opened once, shared with every other
// caller that has it open. Throws the engine's error when it cannot be opened.
std::shared_ptr<XbDataFolder> openFolder(const std::string& path);

// The size and modification time of the entry at `path` itself (a link is not followed).
struct FolderFileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    bool operator==(const FolderFileStamp&) const = default;
};
std::optional<FolderFileStamp> folderFileStamp(const std::string& path);
// The same for the entry `name` of the open folder `folder`.
std::optional<FolderFileStamp> folderFileStamp(const XbDataFolder& folder, const std::string& name);

// Removes the folder `name` of the open folder `parent` when it is empty and that name still
// stands for the open folder `folder` (handles): one put in its place, or one that holds
// anything, stays. Keeps errno.
void removeEmptyFolder(int parent, const std::string& name, int folder);

// The bytes of the file at `path`, at most `most` of them; nothing when there is no such file
// or it cannot be read. Throws EXbError when the entry is no file.
std::optional<std::string> readFolderFile(const std::string& path, std::size_t most = SIZE_MAX);
