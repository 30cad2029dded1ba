#include "data/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/paths/windows_path.h"
#include "xb_data_folder.h"

namespace {

constexpr size_t kBlockSize = 2048;

std::string localPath(const std::string& name) {
    return paths::resolveCaseInsensitive(paths::mapWindowsPath(name));
}

// Copies exactly `size` bytes; false when the source ends early or a write fails.
bool copyBytes(int in, int out, off_t size) {
    char buffer[kBlockSize];
    for (off_t left = size; left > 0;) {
        const size_t want =
            left < static_cast<off_t>(kBlockSize) ? static_cast<size_t>(left) : kBlockSize;
        const ssize_t got = ::read(in, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        for (ssize_t done = 0; done < got;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
        left -= got;
    }
    return true;
}

struct Closer {
    int fd = -1;
    ~Closer() {
        if (fd != -1) ::close(fd);
    }
};

}  // namespace

bool FileCopy(const std::string& source, const std::string& destination) {
    if (source == destination) return false;
    const std::string from = localPath(source), to = localPath(destination);
    try {
        // Both reached through their open folders: a link, folder or device where either file
        // belongs is refused, and nothing is written through it.
        const auto fromFolder = XbDataFolder::Of(from), toFolder = XbDataFolder::Of(to);
        Closer in{fromFolder->Open(xbNameOfPath(from), O_RDONLY)};
        struct stat st;
        if (in.fd == -1 || ::fstat(in.fd, &st) != 0) return false;
        const std::string name = xbNameOfPath(to);
        Closer out{toFolder->Open(name, O_WRONLY | O_CREAT, 0666)};
        struct stat existing;
        if (out.fd == -1 || ::fstat(out.fd, &existing) != 0) return false;
        // Emptying the destination would empty the source before a byte is read.
        if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) return false;
        if (::ftruncate(out.fd, 0) != 0 || !copyBytes(in.fd, out.fd, st.st_size)) {
            toFolder->Remove(name);
            return false;
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.fd, times);
        ::fchmod(out.fd, st.st_mode & 07777);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
