#include "xb_staged_build.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_text.h"

namespace {

// Apart from the bytes the engine locks for opens and records, so that the build's own opens of
// the file never meet it.
constexpr uint64_t kBuildLockOffset = xb::kOpenSentinelOffset + 1;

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

}  // namespace

XbStagedBuild::XbStagedBuild(const std::string& target)
    : folder_(XbDataFolder::Of(target)), path_(target + "." + std::to_string(::getpid()) + ".tmp") {
    const std::string name = xbNameOfPath(path_);
    // One of a dead process with this number would hold the name.
    xbRemoveDeadBuilds(*folder_, xbNameOfPath(target));
    fd_ = folder_->Open(name, O_RDWR | O_CREAT | O_EXCL);
    if (fd_ == -1) throw EXbError(XbMsg::CouldNotCreate, {path_}).WithSystemError(errno);
    // Locked, and still under its name (a cleaner may have taken it between the make and the
    // lock).
    if (!xbLockHandle(fd_, kBuildLockOffset, 1, true) || !stillNamed()) {
        ::close(fd_);
        throw EXbError(XbMsg::CouldNotCreate, {path_});
    }
}

bool XbStagedBuild::stillNamed() const { return folder_->NamesHandle(xbNameOfPath(path_), fd_); }

XbStagedBuild::~XbStagedBuild() {
    // A rename took the name away already.
    if (stillNamed()) folder_->Remove(xbNameOfPath(path_));
    ::close(fd_);
}

void xbRemoveDeadBuilds(const XbDataFolder& folder, const std::string& target) {
    for (const std::string& name : folder.Entries()) {
        if (!stagedBuildOf(name, target)) continue;
        int fd = -1;
        try {
            fd = folder.Open(name, O_RDWR);
        } catch (const EXbError&) {
            continue;  // a link or a folder under such a name is nobody's build
        }
        if (fd == -1) continue;
        // Held while it is removed: a live build holds its lock from the file's making on, and
        // the name must still be the file that was found unheld.
        if (xbLockHandle(fd, kBuildLockOffset, 1, true) && folder.NamesHandle(name, fd))
            folder.Remove(name);
        ::close(fd);
    }
}
