/*
 * Finds or makes a folder on a file system other than the one holding a given folder. It tries a
 * list of system folders first and mounts a tmpfs of its own as a last resort, then removes the
 * folder, unmounting it if needed, on destruction.
 */
#include "support/other_file_system.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// A new folder inside `parent` when that is on another device than `device`; "" else.
std::string freshFolderIn(const std::string& parent, dev_t device) {
    struct stat st;
    // Device numbers from stat tell file systems apart, and an empty parent covers an unset
    // XDG_RUNTIME_DIR.
    if (parent.empty() || ::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_dev == device)
        return "";
    std::string pattern = parent + "/claimdesk-otherfs-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : "";
}

}  // namespace

OtherFileSystemDir::OtherFileSystemDir(const std::string& near) {
    struct stat st;
    if (::stat(near.c_str(), &st) != 0) {
        why_ = near + ": " + std::strerror(errno);
        return;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The first parent on another device wins, and mkdtemp gives each object a folder of its own.
    for (const std::string& parent : {std::string("/dev/shm"), std::string(runtime ? runtime : ""),
                                      std::string("/tmp"), std::string("/var/tmp")}) {
        path_ = freshFolderIn(parent, st.st_dev);
        if (!path_.empty()) return;
    }
    // With no parent left, a tmpfs is mounted on a new folder inside near itself. This needs the
    // right to mount, and the folder is removed again if the mount fails.
    std::string point = near + "/tmpfs-XXXXXX";
    if (!::mkdtemp(point.data())) {
        why_ = "no folder on another file system, and none can be made to mount one";
        return;
    }
    if (::mount("tmpfs", point.c_str(), "tmpfs", 0, "size=16m,mode=0700") != 0) {
        why_ = std::string("no folder on another file system, and a tmpfs cannot be mounted: ") +
               std::strerror(errno);
        ::rmdir(point.c_str());
        return;
    }
    // mountPoint_ is set only for a mount made here, which tells the destructor to unmount rather
    // than delete files.
    mountPoint_ = path_ = point;
}

OtherFileSystemDir::~OtherFileSystemDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // A mounted tmpfs is detached lazily, and then its mount point is removed.
    if (mountPoint_.empty()) {
        std::filesystem::remove_all(path_, ec);
        return;
    }
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
    ::rmdir(mountPoint_.c_str());
}
