/*
 * Reports the locks on a file in two ways for lock tests. ListedLocksOn finds every descriptor of
 * this process open on the path's device and inode, keeps one descriptor for each shared open,
 * reads that open's lock lines from /proc/self/fdinfo and sorts them by range, mode and kind.
 * AnyLockOn instead asks the kernel, through an open file description lock query on a fresh
 * read-only descriptor, whether any lock would conflict with a write lock over the whole file.
 */
#include "support/file_locks.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/kcmp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace {

// The locks that /proc/self/fdinfo lists for one descriptor: those taken through its open.
void addLocksOfOpen(int fd, std::vector<ListedLock>& out) {
    std::ifstream in("/proc/self/fdinfo/" + std::to_string(fd));
    std::string line;
    while (std::getline(in, line)) {
        // Lines holding "->" describe a waiting request rather than a held lock, so they are
        // skipped.
        if (line.compare(0, 5, "lock:") != 0 || line.find("->") != std::string::npos) continue;
        std::istringstream ls(line.substr(5));
        std::string id, kind, advisory, mode, pid, dev, start, end;
        // The pid and device fields are read and dropped. An end of "EOF" becomes ~0ULL, so a lock
        // reaching the file's end sorts after any bounded lock with the same start.
        ls >> id >> kind >> advisory >> mode >> pid >> dev >> start >> end;
        out.push_back({kind, mode, std::stoull(start), end == "EOF" ? ~0ULL : std::stoull(end)});
    }
}

// Whether two descriptors of this process share one open (a dup): its locks are listed once.
bool sameOpen(int a, int b) {
    const pid_t self = ::getpid();
    // kcmp returns 0 only when both descriptors refer to one open file description; without this
    // check, a dup's locks would be listed twice.
    return ::syscall(SYS_kcmp, self, self, KCMP_FILE, a, b) == 0;
}

}  // namespace

std::vector<ListedLock> ListedLocksOn(const std::string& path) {
    struct stat file;
    if (::stat(path.c_str(), &file) != 0) throw std::runtime_error("cannot stat " + path);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc/self/fd"), ::closedir);
    if (!dir) throw std::runtime_error("cannot list this process's files");
    std::vector<int> opens;
    while (const dirent* entry = ::readdir(dir.get())) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat st;
        // Skips names that are not plain numbers ("." and ".."), the descriptor doing the listing,
        // and descriptors on other files.
        if (*end != '\0' || end == entry->d_name || fd == ::dirfd(dir.get()) ||
            ::fstat(static_cast<int>(fd), &st) != 0 || st.st_dev != file.st_dev ||
            st.st_ino != file.st_ino)
            continue;
        if (std::none_of(opens.begin(), opens.end(),
                         [&](int other) { return sameOpen(other, static_cast<int>(fd)); }))
            opens.push_back(static_cast<int>(fd));
    }
    std::vector<ListedLock> locks;
    for (int fd : opens) addLocksOfOpen(fd, locks);
    // Sorting makes the result independent of the order of descriptors in /proc.
    std::sort(locks.begin(), locks.end(), [](const ListedLock& a, const ListedLock& b) {
        return std::tie(a.start, a.end, a.mode, a.kind) < std::tie(b.start, b.end, b.mode, b.kind);
    });
    return locks;
}

bool AnyLockOn(const std::string& path) {
    // Read-only is enough to ask, and leaves a file that only allows reading askable.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;  // to the end of every possible file
    // Open file description locks conflict with record locks even within one process, so locks
    // this process holds through other descriptors are reported too. The fresh open holds none of
    // its own.
    const int result = ::fcntl(fd, F_OFD_GETLK, &probe);
    ::close(fd);
    if (result != 0) throw std::runtime_error("cannot ask for the locks of " + path);
    // l_type stays F_UNLCK only when nothing would block a whole-file write lock, so a read or
    // write lock on any byte makes the result true.
    return probe.l_type != F_UNLCK;
}
