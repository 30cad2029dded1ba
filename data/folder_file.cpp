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
    struct stat st;
    try {
        if (!XbDataFolder::Of(path)->Stat(xbNameOfPath(path), st)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return FolderFileStamp{
        static_cast<std::uintmax_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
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
