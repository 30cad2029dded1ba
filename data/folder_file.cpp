/*
 * Helpers that reach a file through an open XbDataFolder handle and a name within that folder, not
 * through a full path. Each path-taking helper splits its path into the folder, through
 * XbDataFolder::Of, and the last name, through xbNameOfPath. The stamp helper catches failures
 * from Of and gives no value. readFolderFile reads at most a given number of bytes.
 */
#include "data/folder_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "xb_data_folder.h"

std::shared_ptr<XbDataFolder> openFolder(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return XbDataFolder::ForFolder(folder);
}

std::optional<FolderFileStamp> folderFileStamp(const std::string& path) {
    try {
        return folderFileStamp(*XbDataFolder::Of(path), xbNameOfPath(path));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<FolderFileStamp> folderFileStamp(const XbDataFolder& folder,
                                               const std::string& name) {
    struct stat st;
    if (!folder.Stat(name, st)) return std::nullopt;
    // The time in nanoseconds is the seconds times 10^9 plus the nanosecond part, so 2 s and 5 ns
    // give 2000000005.
    return FolderFileStamp{
        static_cast<std::uintmax_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void removeEmptyFolder(int parent, const std::string& name, int folder) {
    // errno is saved and put back so that a caller still sees the error it was about to report.
    const int saved = errno;
    struct stat byName, byHandle;
    // The name is checked without following links and must match the handle's device and inode, so
    // a folder swapped in under that name stays; removing a non-empty folder fails and is ignored.
    if (::fstatat(parent, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::fstat(folder, &byHandle) == 0 && byName.st_ino == byHandle.st_ino &&
        byName.st_dev == byHandle.st_dev)
        ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
    errno = saved;
}

std::optional<std::string> readFolderFile(const std::string& path, std::size_t most) {
    std::shared_ptr<XbDataFolder> folder;
    try {
        folder = XbDataFolder::Of(path);
    } catch (const std::exception&) {
        return std::nullopt;  // no such folder: no such file
    }
    const int fd = folder->Open(xbNameOfPath(path), O_RDONLY);
    if (fd == -1) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // most bounds the total: once bytes reaches it, want is 0 and reading stops, even when the
        // file holds more.
        const size_t want = std::min(sizeof buffer, most - bytes.size());
        if (want == 0) break;
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}
