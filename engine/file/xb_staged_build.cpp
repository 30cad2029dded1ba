#include "xb_staged_build.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_text.h"

namespace {

// Apart from the bytes the engine locks for opens and records, so that the build's own opens of
// the file never meet it.
constexpr uint64_t kBuildLockOffset = xb::kOpenSentinelOffset + 1;
// Makes of the build's file, each lost only to a remover of dead builds that took it meanwhile.
constexpr int kMakeAttempts = 10;

// Whether `name` is "<target>.<digits>.tmp", the target's name in any letter case (as the
// builder was given it).
bool stagedBuildOf(const std::string& name, const std::string& target) {
    const std::string head = target + ".", tail = ".tmp";
    if (name.size() <= head.size() + tail.size() ||
        xbLowerCase(name.substr(0, head.size())) != xbLowerCase(head) ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    for (size_t i = head.size(); i < name.size() - tail.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The mark a build puts on the file it makes: the file's own number and the name it was made
// under, so that neither a copy of a build file nor a file renamed to a build's name bears it.
constexpr char kMarkAttribute[] = "user.xbbuild";

std::string markOf(int fd, const std::string& name) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return {};
    return "build " + std::to_string(st.st_ino) + " " + name;
}

// Where the folder keeps no marks (a file system without user attributes) a build's file is
// not marked, and what a killed one leaves stays.
void putMark(int fd, const std::string& name) {
    const std::string mark = markOf(fd, name);
    if (!mark.empty()) ::fsetxattr(fd, kMarkAttribute, mark.data(), mark.size(), 0);
}

bool bearsMark(int fd, const std::string& name) {
    char held[512];
    const ssize_t n = ::fgetxattr(fd, kMarkAttribute, held, sizeof held);
    return n > 0 && std::string(held, static_cast<size_t>(n)) == markOf(fd, name);
}

// Removes the build file `name` unless a live build holds it: only a regular file with one
// name that a build made (its mark), never through a link. A user's file of a like name stays.
void removeIfDead(const XbDataFolder& folder, const std::string& name) {
    int fd = -1;
    try {
        fd = folder.Open(name, O_RDWR);
    } catch (const EXbError&) {
        return;  // a link or a folder under such a name is nobody's build
    }
    if (fd == -1) return;
    struct stat st;
    // Held while it is removed: a live build holds its lock from the file's making on, and the
    // name must still be the file that was found unheld.
    if (::fstat(fd, &st) == 0 && st.st_nlink == 1 && bearsMark(fd, name) &&
        xbLockHandle(fd, kBuildLockOffset, 1, true) && folder.NamesHandle(name, fd))
        folder.Remove(name);
    ::close(fd);
}

// Whether `name` is "<anything>.<digits>.tmp".
bool buildShaped(const std::string& name) {
    const std::string tail = ".tmp";
    if (name.size() <= tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail))
        return false;
    size_t i = name.size() - tail.size();
    const size_t end = i;
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    return i < end && i > 0 && name[i - 1] == '.';
}

// The folder's names of build files, listed again only when the folder changed since its last
// listing: every index open asks, and a folder of many thousand files (scans) takes long to
// list. A listing is kept only when the folder's last change was seconds before it, so that a
// change within the step of the folder's clock cannot go unseen.
std::vector<std::string> buildNamesIn(const XbDataFolder& folder) {
    constexpr time_t kSettledSeconds = 2;
    static std::mutex lock;
    static std::map<std::pair<dev_t, ino_t>, std::pair<timespec, std::vector<std::string>>> kept;
    struct stat st;
    if (::fstat(folder.Handle(), &st) != 0) return {};
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    {
        const std::lock_guard<std::mutex> hold(lock);
        const auto found = kept.find(key);
        if (found != kept.end() && found->second.first.tv_sec == st.st_mtim.tv_sec &&
            found->second.first.tv_nsec == st.st_mtim.tv_nsec)
            return found->second.second;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::vector<std::string> names;
    for (const std::string& name : folder.Entries())
        if (buildShaped(name)) names.push_back(name);
    const std::lock_guard<std::mutex> hold(lock);
    if (st.st_mtim.tv_sec + kSettledSeconds < now.tv_sec)
        kept[key] = {st.st_mtim, names};
    else
        kept.erase(key);
    return names;
}

}  // namespace

XbStagedBuild::XbStagedBuild(const std::string& target)
    : folder_(XbDataFolder::Of(target)), path_(PathFor(target)) {
    const std::string name = xbNameOfPath(path_);
    xbRemoveDeadBuilds(*folder_, xbNameOfPath(target));
    int error = 0;
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        // One of a dead process with this number would hold the name.
        removeIfDead(*folder_, name);
        fd_ = folder_->Open(name, O_RDWR | O_CREAT | O_EXCL);
        error = errno;
        if (fd_ == -1 && error != EEXIST) break;
        // Locked, and still under its name: an open of the index elsewhere may take the file
        // for a dead build's between its making and its lock; it is made again.
        if (fd_ != -1) {
            if (xbLockHandle(fd_, kBuildLockOffset, 1, true) && stillNamed()) {
                putMark(fd_, name);
                return;
            }
            ::close(fd_);
            fd_ = -1;
            error = 0;
        }
        xbPause(xb::kLockWaitStepMs);
    }
    // Told under the user's name: the staged one is the build's own.
    throw EXbError(XbMsg::CouldNotCreate, {target}).WithSystemError(error);
}

std::string XbStagedBuild::PathFor(const std::string& target) {
    return target + "." + std::to_string(::getpid()) + ".tmp";
}

bool XbStagedBuild::stillNamed() const { return folder_->NamesHandle(xbNameOfPath(path_), fd_); }

bool XbStagedBuild::Holds(int handle) const {
    struct stat mine, other;
    return ::fstat(fd_, &mine) == 0 && ::fstat(handle, &other) == 0 &&
           mine.st_ino == other.st_ino && mine.st_dev == other.st_dev && other.st_nlink == 1;
}

XbStagedBuild::~XbStagedBuild() {
    // A rename took the name away already.
    if (stillNamed()) folder_->Remove(xbNameOfPath(path_));
    ::close(fd_);
}

void xbRemoveDeadBuilds(const XbDataFolder& folder, const std::string& target) {
    for (const std::string& name : buildNamesIn(folder))
        if (stagedBuildOf(name, target)) removeIfDead(folder, name);
}
