/*
 * Opens a file and locks the whole of it with an open-file-description lock (F_OFD_SETLK),
 * retrying every 10 ms for up to a minute, then offers reads and writes at given offsets through
 * pread and pwrite. Every failure after the open goes through fail(), which reads errno, so fail
 * must follow the failing call with nothing in between that could change errno.
 */
#include "platform/print/locked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/print/print_backend.h"

namespace {

// Another program holds the file only while it adds one job.
constexpr auto kLockWait = std::chrono::seconds(60);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

}  // namespace

LockedFile::LockedFile(std::string file, Mode mode) : file_(std::move(file)) {
    // Write opens read-write and creates a missing file with mode 0666 less the umask; Read never
    // creates.
    const int flags = mode == Mode::Write ? O_RDWR | O_CREAT : O_RDONLY;
    do {
        fd_ = ::open(file_.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        // A missing file is no error in Read mode: fd_ stays -1, which isOpen() reports.
        if (mode == Mode::Read && errno == ENOENT) return;
        fail(mode == Mode::Write ? "Cannot write file " : "Cannot read file ");
    }
    // l_start and l_len left zero cover the whole file, however far it grows.
    struct flock lock {};
    lock.l_type = mode == Mode::Write ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    // The lock belongs to this open file description, so two objects in one process also exclude
    // each other; a busy file or an interrupted call is tried again.
    while (::fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) ||
            std::chrono::steady_clock::now() > until) {
            // errno is saved first, since close may change it.
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            throw EPrintError("Cannot write file " + file_ + ". " +
                              (error == EAGAIN || error == EACCES
                                   ? std::string("It is in use by another program.")
                                   : std::string(std::strerror(error))));
        }
        std::this_thread::sleep_for(kLockRetry);
    }
}

LockedFile::~LockedFile() {
    if (fd_ >= 0) ::close(fd_);
}

void LockedFile::fail(const char* what) const {
    throw EPrintError(what + file_ + ". " + std::strerror(errno));
}

qint64 LockedFile::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail("Cannot read file ");
    return st.st_size;
}

quint64 LockedFile::identity() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail("Cannot read file ");
    // Inode and device together, the device shifted 40 bits, so a file put in place under the same
    // name yields another value.
    return static_cast<quint64>(st.st_ino) ^ (static_cast<quint64>(st.st_dev) << 40);
}

QByteArray LockedFile::read(qint64 at, qint64 count) const {
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    qint64 got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, static_cast<size_t>(count - got),
                                  static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("Cannot read file ");
        // Zero means end of file, and the result is short: 100 bytes asked at 950 of a 1000-byte
        // file give 50.
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(static_cast<qsizetype>(got));
    return bytes;
}

void LockedFile::write(qint64 at, const QByteArray& bytes) {
    qint64 put = 0;
    while (put < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd_, bytes.constData() + put, static_cast<size_t>(bytes.size() - put),
                     static_cast<off_t>(at + put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that puts nothing sets no errno, so it is reported as a full disk.
            if (n == 0) errno = ENOSPC;
            fail("Cannot write file ");
        }
        put += n;
    }
}

void LockedFile::truncate(qint64 size) {
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        if (errno != EINTR) fail("Cannot write file ");
}

void LockedFile::sync() {
    // Data and size reach the disk before this returns, so a written addition outlives a crash
    // from then on.
    if (::fdatasync(fd_) != 0) fail("Cannot write file ");
}
