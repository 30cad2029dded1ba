#include "support/file_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace {

// The whole listing, asked for `chunk` bytes at a time. The system makes it a page or less per
// read and lets locks change between reads: a line at the seam of two reads can slip or repeat
// when an earlier line comes or goes. The chunk size sets where those seams fall.
std::string readWhole(const char* path, size_t chunk) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot open ") + path);
    std::string text;
    std::vector<char> buf(chunk);
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0)
        text.append(buf.data(), static_cast<size_t>(n));
    ::close(fd);
    return text;
}

std::vector<ListedLock> parse(const std::string& text, const std::string& fileId) {
    std::vector<ListedLock> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("->") != std::string::npos) continue;  // a waiter
        std::istringstream ls(line);
        std::string id, kind, advisory, mode, pid, dev, start, end;
        ls >> id >> kind >> advisory >> mode >> pid >> dev >> start >> end;
        if (dev != fileId) continue;
        out.push_back({kind, mode, std::stoull(start), end == "EOF" ? ~0ULL : std::stoull(end)});
    }
    return out;
}

// Whether a write lock over start..end (~0: to the end of every possible file) taken through
// another open of the file would meet a lock, held by any process or open.
bool lockMetOn(const std::string& path, uint64_t start, uint64_t end) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = static_cast<off_t>(start);
    probe.l_len = end == ~0ULL ? 0 : static_cast<off_t>(end - start + 1);
    const int result = ::fcntl(fd, F_OFD_GETLK, &probe);
    ::close(fd);
    if (result != 0) throw std::runtime_error("cannot ask for the locks of " + path);
    return probe.l_type != F_UNLCK;
}

}  // namespace

std::vector<ListedLock> ListedLocksOn(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
    // Device and inode: another file system (a tmpfs) may hold a file of the same inode.
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    // Taken when three reads in a row agree, each read with its seams in other places: a line
    // that slipped or repeated at a seam of one read is whole in the next.
    const size_t chunks[] = {4096, 3001, 1709, 2503, 1103};
    std::vector<ListedLock> last;
    int agreeing = 0;
    for (int tries = 0; tries < 3000; ++tries) {
        std::vector<ListedLock> again =
            parse(readWhole("/proc/locks", chunks[tries % std::size(chunks)]), id);
        std::sort(again.begin(), again.end(), [](const ListedLock& a, const ListedLock& b) {
            return std::tie(a.start, a.end, a.mode, a.kind) <
                   std::tie(b.start, b.end, b.mode, b.kind);
        });
        agreeing = tries > 0 && again == last ? agreeing + 1 : 1;
        if (agreeing == 3) {
            // The listing names a file by device and inode, and some file systems show files of
            // other volumes (another subvolume, another layer) under the same pair: a line is
            // the file's own only if the file itself holds a lock over its range.
            std::erase_if(again,
                          [&](const ListedLock& l) { return !lockMetOn(path, l.start, l.end); });
            return again;
        }
        last = std::move(again);
    }
    throw std::runtime_error("/proc/locks never read the same three times for " + path);
}

bool AnyLockOn(const std::string& path) { return lockMetOn(path, 0, ~0ULL); }
