/*
 * POSIX versions of the engine's file calls: syncing, truncating, byte-range locking, lock checks
 * and pausing, with each system call retried while a signal interrupts it (EINTR). The locks are
 * open-file-description locks, so they belong to the open handle rather than the process, and two
 * handles in one process can conflict.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/paths/windows_path.h"
#include "xb_file_calls.h"

namespace {

bool setLock(int handle, short type, uint64_t offset, uint64_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    // A length of 0 covers from `offset` to the end of the file, however far it grows.
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;  // must be 0 for open-file-description locks
    int rc;
    do {
        // F_OFD_SETLK never waits: a conflicting lock makes it fail at once, and the caller
        // retries.
        rc = ::fcntl(handle, F_OFD_SETLK, &fl);
    } while (rc == -1 && errno == EINTR);
    return rc == 0;
}

}  // namespace

bool xbFlushHandle(int handle) {
    int rc;
    do {
        rc = ::fsync(handle);
    } while (rc == -1 && errno == EINTR);
    return rc == 0;
}

int xbTruncateHandle(int handle, uint64_t size) {
    int rc;
    do {
        rc = ::ftruncate(handle, static_cast<off_t>(size));
    } while (rc == -1 && errno == EINTR);
    return rc == 0 ? 0 : -1;
}

bool xbLockHandle(int handle, uint64_t offset, uint64_t length, bool exclusive) {
    return setLock(handle, exclusive ? F_WRLCK : F_RDLCK, offset, length);
}

bool xbUnlockHandle(int handle, uint64_t offset, uint64_t length) {
    return setLock(handle, F_UNLCK, offset, length);
}

bool xbLockConflicts(int handle, uint64_t offset, uint64_t length, bool exclusive) {
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;
    int rc;
    do {
        rc = ::fcntl(handle, F_OFD_GETLK, &fl);
    } while (rc == -1 && errno == EINTR);
    // A failed query also counts as a conflict, so an unanswered check never reads as free.
    return rc != 0 || fl.l_type != F_UNLCK;
}

void xbPause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string xbWindowsFolder() { return paths::windowsFolder(); }
