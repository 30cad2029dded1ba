#include "platform/paths/move_no_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace paths {

void (*gBeforeSourceJudged)(int folder, const std::string& name) = nullptr;

namespace {

// Closes a handle on every way out, keeping errno as the failure left it.
struct Handle {
    int fd = -1;
    ~Handle() {
        if (fd == -1) return;
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
};

bool fail(int error) {
    errno = error;
    return false;
}

bool refuseUnlessFile(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return true;
    return fail(S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
}

// Within one file system.
bool renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // A hard link refuses an existing name atomically.
    if (::linkat(fromFolder, from, toFolder, to, 0) != 0) return false;
    if (::unlinkat(fromFolder, from, 0) == 0) return true;
    const int error = errno;
    ::unlinkat(toFolder, to, 0);
    return fail(error);
}

bool copyBytes(int in, int out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            if (w == 0) return fail(ENOSPC);
            done += w;
        }
    }
}

std::string hiddenName() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".new-";
    for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Copies as copyNoReplace does; the status of the file copied in `st` and of its copy in `copy`.
bool copyWhole(int fromFolder, const std::string& from, int toFolder, const std::string& to,
               struct stat& st, struct stat& copy) {
    Handle in;
    in.fd = ::openat(fromFolder, from.c_str(),
                     O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in.fd == -1) return false;
    if (::fstat(in.fd, &st) != 0 || !refuseUnlessFile(st)) return false;
    // Made as any new file of the folder, to learn the group's rights there (a default ACL
    // grants them whatever the umask): the copy keeps its own rights and gets those too.
    NewFile out(toFolder, 0666);
    struct stat made;
    if (out.Fd() == -1 || ::fstat(out.Fd(), &made) != 0) return false;
    const mode_t mode = (st.st_mode & 0777) | (made.st_mode & 0060);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!copyBytes(in.fd, out.Fd()) || ::fchmod(out.Fd(), mode) != 0 ||
        ::futimens(out.Fd(), times) != 0 || !out.Place(to))
        return false;
    if (::fstat(out.Fd(), &copy) != 0) copy.st_ino = 0;
    return true;
}

// Whether the files open as `a` and `b` hold the same bytes.
bool sameBytes(int a, int b) {
    char x[1 << 15], y[1 << 15];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(a, x, sizeof x, at);
        if (n < 0 || ::pread(b, y, sizeof y, at) != n) return false;
        if (n == 0) return true;
        if (std::memcmp(x, y, static_cast<size_t>(n)) != 0) return false;
        at += n;
    }
}

// Removes `name` of the open folder while it is the file `st` describes as it was copied: the
// same file, size and time, and the bytes of the copy `to` in `toFolder` (EBUSY when it is
// another file, or was written in place since).
bool removeIfCopied(int folder, const std::string& name, const struct stat& st, int toFolder,
                    const std::string& to) {
    Handle source, copy;
    source.fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (source.fd == -1) return errno == ENOENT ? fail(EBUSY) : false;
    copy.fd = ::openat(toFolder, to.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat now;
    if (copy.fd == -1 || ::fstat(source.fd, &now) != 0 || now.st_ino != st.st_ino ||
        now.st_dev != st.st_dev || now.st_size != st.st_size ||
        now.st_mtim.tv_sec != st.st_mtim.tv_sec || now.st_mtim.tv_nsec != st.st_mtim.tv_nsec ||
        !sameBytes(source.fd, copy.fd))
        return fail(EBUSY);
    // Still the file just judged under that name.
    struct stat named;
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_ino != now.st_ino || named.st_dev != now.st_dev)
        return fail(EBUSY);
    return ::unlinkat(folder, name.c_str(), 0) == 0;
}

bool copyAcross(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    struct stat st, copy;
    if (!copyWhole(fromFolder, from, toFolder, to, st, copy)) return false;
    if (gBeforeSourceJudged) gBeforeSourceJudged(fromFolder, from);
    // Only the file that was copied goes, as it was copied. The name is first set aside in one
    // step, so what is judged is what goes: a file put under the name meanwhile, or the same one
    // written again in place (a newer answer file saved), is given its name back and stays.
    int error = 0;
    const std::string aside = hiddenName();
    if (::renameat2(fromFolder, from.c_str(), fromFolder, aside.c_str(), RENAME_NOREPLACE) == 0) {
        if (removeIfCopied(fromFolder, aside, st, toFolder, to)) return true;
        error = errno;
        // Not the file copied: it gets its name back (taken again meanwhile, it stays under the
        // hidden name), never removed.
        ::renameat2(fromFolder, aside.c_str(), fromFolder, from.c_str(), RENAME_NOREPLACE);
    } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        // A file system that cannot rename without replacing: judged by its name, then removed.
        if (removeIfCopied(fromFolder, from, st, toFolder, to)) return true;
        error = errno;
    } else {
        error = errno;
    }
    // The original cannot go (a folder that can only be read, or it was replaced): no second
    // copy stays.
    struct stat placed;
    if (::fstatat(toFolder, to.c_str(), &placed, AT_SYMLINK_NOFOLLOW) == 0 &&
        placed.st_ino == copy.st_ino && placed.st_dev == copy.st_dev)
        ::unlinkat(toFolder, to.c_str(), 0);
    return fail(error);
}

}  // namespace

NewFile::NewFile(int folder, mode_t mode) : folder_(folder) {
    fd_ = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ != -1) return;
    for (int tries = 0; tries < 100 && fd_ == -1; ++tries) {
        hidden_ = hiddenName();
        fd_ = ::openat(folder, hidden_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       mode);
        if (fd_ == -1 && errno != EEXIST) break;
    }
    if (fd_ == -1) hidden_.clear();
}

NewFile::~NewFile() {
    const int saved = errno;
    if (!hidden_.empty()) ::unlinkat(folder_, hidden_.c_str(), 0);
    if (fd_ != -1) ::close(fd_);
    errno = saved;
}

bool NewFile::Place(const std::string& name) {
    if (fd_ == -1 || ::fsync(fd_) != 0) return false;
    if (hidden_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return false;
    } else {
        if (!renameNoReplace(folder_, hidden_.c_str(), folder_, name.c_str())) return false;
        hidden_.clear();
    }
    ::fsync(folder_);
    return true;
}

bool addNewFileGroupRights(int folder, int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    const NewFile probe(folder, 0666);
    struct stat made;
    if (probe.Fd() == -1 || ::fstat(probe.Fd(), &made) != 0) return false;
    const mode_t mode = (st.st_mode & 07777) | (made.st_mode & 0060);
    return mode == (st.st_mode & 07777) || ::fchmod(fd, mode) == 0;
}

bool copyNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    struct stat st, copy;
    return copyWhole(fromFolder, from, toFolder, to, st, copy);
}

bool moveNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    struct stat st;
    if (::fstatat(fromFolder, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!refuseUnlessFile(st)) return false;
    if (renameNoReplace(fromFolder, from.c_str(), toFolder, to.c_str())) return true;
    if (errno != EXDEV) return false;
    return copyAcross(fromFolder, from, toFolder, to);
}

}  // namespace paths
