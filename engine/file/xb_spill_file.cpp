/*
 * Creates an unnamed scratch file in the user's temporary folder, or a named one that is unlinked
 * at once. It then appends bytes at end_ and reads them back with positioned calls. Both calls
 * loop until every byte is moved and raise an EXbError on failure.
 */
#include "xb_spill_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/paths/temp_folder.h"
#include "xb_error.h"

namespace {

const char kWhat[] = "sort spill file";

}  // namespace

XbSpillFile::XbSpillFile() {
    std::string folder;
    try {
        folder = paths::userTempFolder();
    } catch (const std::exception&) {
        throw EXbError(XbMsg::CouldNotCreate, {kWhat});
    }
    // A call interrupted by a signal is retried.
    do {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    } while (fd_ == -1 && errno == EINTR);
    if (fd_ != -1) return;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = folder + "spill-XXXXXX";
    // mkostemp rewrites the XXXXXX in name itself, so the error names the file it tried.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ == -1) {
        // errno is saved before constructing the error, which could change it.
        const int error = errno;
        throw EXbError(XbMsg::CouldNotCreate, {name}).WithSystemError(error);
    }
    ::unlink(name.c_str());
}

XbSpillFile::~XbSpillFile() {
    if (fd_ != -1) ::close(fd_);
}

uint64_t XbSpillFile::Append(const void* bytes, size_t count) {
    const uint64_t at = end_;
    const auto* p = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < count) {
        // pwrite at an explicit offset needs no shared file position. Partial writes advance done
        // and go on.
        const ssize_t n = ::pwrite(fd_, p + done, count - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes raises an error so the loop cannot spin.
        if (n <= 0) throw EXbError(XbMsg::WriteError, {kWhat});
        done += static_cast<size_t>(n);
    }
    // end_ moves only after the whole count is written, so a failed append leaves it unchanged.
    end_ += count;
    return at;
}

void XbSpillFile::ReadAt(uint64_t offset, void* out, size_t count) const {
    auto* p = static_cast<char*>(out);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd_, p + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // pread returns 0 at end of file, so reading past what was appended raises a read error.
        if (n <= 0) throw EXbError(XbMsg::ReadError, {kWhat});
        done += static_cast<size_t>(n);
    }
}
