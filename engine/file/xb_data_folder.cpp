/*
 * Works with files through an open directory handle rather than full paths: it opens folders,
 * finds, opens, stats, renames and removes entries by bare name, and lists contents. A
 * process-wide map keyed by the requested path lets callers share live folder objects. Before a
 * cached folder is handed out, ForFolder checks that its path still names the same directory, and
 * it reopens the folder if not. A folder opened with Inside remembers its parent and name, so it
 * is reopened relative to the parent. Rename, remove and sync first consult an optional
 * fault-injection hook.
 */
#include "xb_data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/paths/move_no_replace.h"
#include "xb_error.h"
#include "xb_fault.h"
#include "xb_file_calls.h"

namespace {

// Retries the call as long as it fails with EINTR, and returns its last result.
template <typename Call>
int whileInterrupted(Call call) {
    int rc;
    do {
        rc = call();
    } while (rc == -1 && errno == EINTR);
    return rc;
}

// Compares byte by byte with tolower; the lengths must match as well.
bool sameIgnoringCase(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return a[i] == '\0' && i == b.size();
}

xbfault::Hit faultBefore(xbfault::Op op) {
    // The fault hook is consulted only while it is armed.
    return xbfault::gArmed ? xbfault::Before(op) : xbfault::Hit::None;
}

}  // namespace

bool xbSameFolder(const std::shared_ptr<XbDataFolder>& a, const std::shared_ptr<XbDataFolder>& b) {
    // Two distinct objects count as one folder when their handles refer to the same device and
    // inode.
    return a && b && (a == b || a->SameAs(*b));
}

// "a/b" gives "a", "/x" gives "/", and a name without any slash gives an empty text, which
// ForFolder treats as ".".
std::string xbFolderOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string xbNameOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty path opens the current directory "." instead.
XbDataFolder::XbDataFolder(const std::string& path) : path_(path.empty() ? "." : path) {
    fd_ =
        whileInterrupted([&] { return ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd_ == -1) {
        const int error = errno;
        throw EXbError(
            error == ENOENT || error == ENOTDIR ? XbMsg::FileNotFound : XbMsg::AccessDenied,
            {path_})
            .WithSystemError(error);
    }
}

XbDataFolder::XbDataFolder(const XbDataFolder& parent, const std::string& name)
    : path_(parent.PathOf(name)) {
    // Checked before opening, so "..", "." or a name with a slash cannot escape the parent.
    parent.refuseUnlessBare(name);
    fd_ = whileInterrupted([&] {
        return ::openat(parent.fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (fd_ == -1) {
        // O_NOFOLLOW makes a symbolic link fail with ELOOP; both it and a non-directory are
        // reported as not a folder.
        if (errno == ELOOP || errno == ENOTDIR) throw EXbError(XbMsg::NotARegularFile, {path_});
        throw EXbError(errno == ENOENT ? XbMsg::FileNotFound : XbMsg::AccessDenied, {path_});
    }
}

bool XbDataFolder::SameAs(const XbDataFolder& other) const {
    struct stat a, b;
    return ::fstat(fd_, &a) == 0 && ::fstat(other.fd_, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

XbDataFolder::~XbDataFolder() {
    if (fd_ != -1) ::close(fd_);
}

std::shared_ptr<XbDataFolder> XbDataFolder::Of(const std::string& filePath) {
    return ForFolder(xbFolderOfPath(filePath));
}

namespace {

// The folders open now, by the path they were asked for.
struct OpenFolders {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<XbDataFolder>> byPath;
};
OpenFolders& openFolders() {
    static OpenFolders open;
    return open;
}

}  // namespace

// Checks that the folder's name still leads to the open handle. For a child, each parent in the
// chain must pass the same check, and links are not followed at any level.
bool XbDataFolder::stillNamed() const {
    // A folder removed and made again under its name is another folder.
    struct stat byName, byHandle;
    if (::fstat(fd_, &byHandle) != 0) return false;
    if (parent_) {
        if (!parent_->stillNamed() ||
            ::fstatat(parent_->fd_, name_.c_str(), &byName, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
    } else if (::stat(path_.c_str(), &byName) != 0) {
        return false;
    }
    return byName.st_ino == byHandle.st_ino && byName.st_dev == byHandle.st_dev;
}

std::shared_ptr<XbDataFolder> XbDataFolder::ForFolder(const std::string& folder) {
    OpenFolders& open = openFolders();
    const std::lock_guard<std::mutex> hold(open.lock);
    auto& slot = open.byPath[folder.empty() ? "." : folder];
    std::shared_ptr<XbDataFolder> shared = slot.lock();
    // Kept folders skip the name check and are reused as they are.
    if (shared && !shared->kept_ && !shared->stillNamed()) {
        // One opened inside its parent is opened there again, never through what now has its
        // name: a link put in its place is refused.
        if (shared->parent_) {
            // The reopen uses the parent's handle and the recorded name, and records them again so
            // that the next check works the same way.
            auto again = std::make_shared<XbDataFolder>(*shared->parent_, shared->name_);
            again->parent_ = shared->parent_;
            again->name_ = shared->name_;
            shared = std::move(again);
        } else {
            // Dropped so that it is reopened below from its path.
            shared.reset();
        }
    }
    if (!shared) shared = std::make_shared<XbDataFolder>(folder);
    // The cache then refers to the folder being returned, even when that is a freshly opened one.
    slot = shared;
    return shared;
}

// Marks the folder so ForFolder always reuses it and never rechecks it by name, and caches it
// under its own path. The map still holds it weakly.
void XbDataFolder::Keep(const std::shared_ptr<XbDataFolder>& folder) {
    OpenFolders& open = openFolders();
    const std::lock_guard<std::mutex> hold(open.lock);
    folder->kept_ = true;
    open.byPath[folder->path_] = folder;
}

std::shared_ptr<XbDataFolder> XbDataFolder::Inside(const std::shared_ptr<XbDataFolder>& parent,
                                                   const std::string& name) {
    // Opening throws if the name is not bare or is not a directory; in that case nothing is
    // cached.
    auto inside = std::make_shared<XbDataFolder>(*parent, name);
    inside->parent_ = parent;
    inside->name_ = name;
    OpenFolders& open = openFolders();
    const std::lock_guard<std::mutex> hold(open.lock);
    // Replaces any folder cached under the same full path.
    open.byPath[inside->path_] = inside;
    return inside;
}

bool XbDataFolder::IsBareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void XbDataFolder::refuseUnlessBare(const std::string& name) const {
    if (!IsBareName(name)) throw EXbError(XbMsg::NotARegularFile, {PathOf(name)});
}

std::string XbDataFolder::PathOf(const std::string& name) const {
    return path_ == "/" ? "/" + name : path_ + "/" + name;
}

// Returns the name unchanged when it exists exactly or is not bare. Otherwise it returns the
// single entry that matches ignoring case; no match, or more than one, also gives the name
// unchanged.
std::string XbDataFolder::Find(const std::string& name) const {
    if (!IsBareName(name) || Exists(name)) return name;
    std::string match;
    int matches = 0;
    for (const std::string& entry : Entries())
        if (sameIgnoringCase(entry.c_str(), name)) {
            match = entry;
            ++matches;
        }
    return matches == 1 ? match : name;
}

int XbDataFolder::Open(const std::string& name, int flags, mode_t mode) const {
    refuseUnlessBare(name);
    // Not blocking on a fifo while it is looked at; cleared once it is known to be a file.
    const int fd = whileInterrupted([&] {
        return ::openat(fd_, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                        mode);
    });
    if (fd == -1) {
        if (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ENODEV)
            throw EXbError(XbMsg::NotARegularFile, {PathOf(name)});
        // Other failures return -1, leaving errno for the caller to inspect.
        return -1;
    }
    struct stat st;
    // Devices, folders and fifos are closed and refused, so only a regular file's handle is
    // returned.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EXbError(XbMsg::NotARegularFile, {PathOf(name)});
    }
    // The non-blocking flag stays on only when the caller asked for it.
    if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool XbDataFolder::Stat(const std::string& name, struct stat& st) const {
    // Links are not followed, and a name that is not bare simply gives false.
    return IsBareName(name) && ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// True only if the name still refers to the same file as the open handle.
bool XbDataFolder::NamesHandle(const std::string& name, int handle) const {
    struct stat byName, byHandle;
    return Stat(name, byName) && ::fstat(handle, &byHandle) == 0 &&
           byName.st_ino == byHandle.st_ino && byName.st_dev == byHandle.st_dev;
}

bool XbDataFolder::Exists(const std::string& name) const {
    struct stat st;
    return Stat(name, st);
}

bool XbDataFolder::rename(const std::string& from, const XbDataFolder& into, const std::string& to,
                          bool replace) const {
    refuseUnlessBare(from);
    into.refuseUnlessBare(to);
    const auto fault = faultBefore(xbfault::kRename);
    // An injected failure returns false without renaming.
    if (fault == xbfault::Hit::Fail) return false;
    xbfault::KillAfter kill(fault);
    if (replace) return ::renameat(fd_, from.c_str(), into.fd_, to.c_str()) == 0;
    // Without replace, an existing target is never overwritten.
    return paths::moveNoReplace(fd_, from, into.fd_, to);
}

bool XbDataFolder::Remove(const std::string& name) const {
    refuseUnlessBare(name);
    const auto fault = faultBefore(xbfault::kRemove);
    if (fault == xbfault::Hit::Fail) return false;
    xbfault::KillAfter kill(fault);
    // A name that is already gone counts as removed.
    return ::unlinkat(fd_, name.c_str(), 0) == 0 || errno == ENOENT;
}

bool XbDataFolder::Sync() const {
    const auto fault = faultBefore(xbfault::kSync);
    if (fault == xbfault::Hit::Fail) return false;
    xbfault::KillAfter kill(fault);
    // Flushes the folder handle itself, so completed renames and removals are made durable.
    return xbFlushHandle(fd_);
}

std::vector<std::string> XbDataFolder::Entries() const {
    std::vector<std::string> names;
    // fdopendir takes the handle it is given: a second one of the same folder.
    const int fd =
        whileInterrupted([&] { return ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    // Failure to open or read the folder gives an empty list.
    if (fd == -1) return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Names come in the order readdir returns them, without "." and "..".
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}
