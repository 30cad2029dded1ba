#include "xb_disk.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "platform/paths/windows_path.h"
#include "xb_codepage.h"
#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_error.h"
#include "xb_fault.h"
#include "xb_file_calls.h"
#include "xb_journal.h"
#include "xb_prefetch.h"
#include "xb_swap.h"
#include "xb_text.h"

namespace {

// Made by the first open, freed by CloseAllFiles; constant-initialised, so it outlives every
// file object with static storage.
std::unique_ptr<GSobjFileColl> gRegistry;

// A range must stay below the sentinel byte of the opens: a lock over it would change the
// sentinel's lock of this open and its release would drop it.
bool systemLockable(uint64_t offset, uint64_t length) {
    return offset < xb::kOpenSentinelOffset && length <= xb::kOpenSentinelOffset - offset;
}

// Files read as they were before a change left on a disk that can only be read.
struct AsBefore {
    XbPendingWrites bytes;
    int64_t size = -1;
};
std::map<std::pair<uint64_t, uint64_t>, AsBefore>& asBefore() {
    static std::map<std::pair<uint64_t, uint64_t>, AsBefore> files;
    return files;
}

// An open file description outlives close() while anything else holds a reference to it (a
// process reading /proc/<pid>/fd, a forked child), and its locks with it: they are dropped
// first, so that the next open of the file is not refused.
void releaseAndClose(int fd) {
    xbUnlockHandle(fd, 0, 0);
    ::close(fd);
}

}  // namespace

std::string xbExpandFileName(const std::string& name) {
    // A network name (two backslashes in a row) or one with a colon past the drive position is
    // taken as it stands; any other is made a full path against the current folder.
    const bool keep = name.find("\\\\") != std::string::npos ||
                      (name.size() > 2 && name.find(':', 2) != std::string::npos);
    std::string mapped = paths::mapWindowsPath(name);
    if (!keep && !mapped.empty() && mapped[0] != '/') {
        std::error_code ec;
        auto full = std::filesystem::absolute(mapped, ec);
        if (!ec) mapped = full.lexically_normal().string();
    }
    return paths::resolveCaseInsensitive(mapped);
}

bool xbFileExists(const std::string& name) {
    // The entry itself, in its folder: a link counts, so that it is refused by name when opened.
    const std::string path = xbExpandFileName(name);
    try {
        return XbDataFolder::Of(path)->Exists(xbNameOfPath(path));
    } catch (const EXbError&) {
        return false;  // no folder: no file in it
    }
}

GSO_DiskFile::GSO_DiskFile(const std::string& fileName, bool shared, bool readWrite)
    : fileName_(xbExpandFileName(fileName)), shared_(shared), readWrite_(readWrite) {
    // The file is looked for, and later opened, in its folder as it is now.
    try {
        folder_ = XbDataFolder::Of(fileName_);
        exists_ = folder_->Exists(xbNameOfPath(fileName_));
    } catch (const EXbError&) {
        // No folder yet: no file either; the open looks again.
    }
}

GSO_DiskFile::GSO_DiskFile(std::shared_ptr<XbDataFolder> folder, const std::string& name,
                           bool shared, bool readWrite)
    : folder_(std::move(folder)),
      exists_(folder_->Exists(name)),
      fileName_(folder_->PathOf(name)),
      shared_(shared),
      readWrite_(readWrite) {}

GSO_DiskFile::~GSO_DiskFile() {
    try {
        CloseFile();
    } catch (...) {
    }
}

XbDataFolder& GSO_DiskFile::folder() {
    if (folder_) return *folder_;
    // A folder that cannot be opened is told by the file's name: the file cannot be either.
    try {
        folder_ = XbDataFolder::Of(fileName_);
    } catch (const EXbError& e) {
        throw EXbError(e.Code(), {fileName_});
    }
    return *folder_;
}

void GSO_DiskFile::UseFolder(std::shared_ptr<XbDataFolder> folder) {
    folder_ = std::move(folder);
    exists_ = folder_->Exists(xbNameOfPath(fileName_));
}

std::shared_ptr<XbDataFolder> GSO_DiskFile::Folder() {
    folder();
    return folder_;
}

void GSO_DiskFile::openHandle() {
    // A read-only object still opens for writing when it may, so that its byte-range locks
    // exclude other workstations as Windows locks on read handles do; it never writes.
    const std::string name = xbNameOfPath(fileName_);
    int fd = folder().Open(name, O_RDWR);
    if (fd == -1 && !readWrite_ && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = folder().Open(name, O_RDONLY);
    if (fd == -1 && errno == ENOENT) {  // removed since it was seen
        exists_ = false;
        throw EXbError(XbMsg::FileNotFound, {fileName_});
    }
    if (fd == -1) throw EXbError(XbMsg::AccessDenied, {fileName_}).WithSystemError(errno);
    if (xbfault::gBetweenOpenAndLock) xbfault::gBetweenOpenAndLock(fileName_);
    if (!takeHandle(fd)) {
        releaseAndClose(fd);
        throw EXbError(XbMsg::AccessDenied, {fileName_});
    }
}

bool GSO_DiskFile::takeHandle(int fd) {
    // The sentinel byte makes exclusive opens exclusive: a shared open holds a read lock on it,
    // an exclusive open a write lock; neither waits. A file that can only be opened for reading
    // cannot carry a write lock, so an exclusive open of it at least refuses while others have it.
    const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR;
    bool ok;
    if (shared_)
        ok = xbLockHandle(fd, xb::kOpenSentinelOffset, 1, false);
    else if (writable)
        ok = xbLockHandle(fd, xb::kOpenSentinelOffset, 1, true);
    else
        ok = !xbLockConflicts(fd, xb::kOpenSentinelOffset, 1) &&
             xbLockHandle(fd, xb::kOpenSentinelOffset, 1, false);
    if (!ok) return false;
    handle_ = fd;
    identity_ = xbFileIdentity(fd);
    before_ = nullptr;
    beforeSize_ = -1;
    // Only while its disk can still only be read: once it is writable again the change is
    // taken back, and what is written from then on must read back as written.
    struct stat st;
    struct statvfs disk;
    if (!asBefore().empty() && ::fstat(fd, &st) == 0 && ::fstatvfs(fd, &disk) == 0 &&
        (disk.f_flag & ST_RDONLY) != 0) {
        const auto found = asBefore().find({st.st_dev, st.st_ino});
        if (found != asBefore().end()) {
            before_ = &found->second.bytes;
            beforeSize_ = found->second.size;
        }
    }
    handleWritable_ = writable;
    handleOwner_ = ::getpid();
    oneName_ = !xbEngineMadeName(xbNameOfPath(fileName_));  // a user's file is not asked
    return true;
}

void GSO_DiskFile::refuseUnlessOneName() {
    if (oneName_) return;
    struct stat st;
    if (::fstat(handle_, &st) != 0 || st.st_nlink != 1)
        throw EXbError(XbMsg::NotARegularFile, {fileName_});
    oneName_ = true;
}

void GSO_DiskFile::closeHandle() {
    // A forked child shares the description with its parent: its close must not end the
    // parent's open.
    if (handle_ == -1) return;
    if (handleOwner_ == ::getpid())
        releaseAndClose(handle_);
    else
        ::close(handle_);
    handle_ = -1;
}

void GSO_DiskFile::OpenExisting() {
    if (!closed_) CloseFile();
    // Looked for in the folder it is opened in next.
    if (!exists_) exists_ = folder().Exists(xbNameOfPath(fileName_));
    if (!exists_) throw EXbError(XbMsg::FileNotFound, {fileName_});
    openHandle();
    position_ = 0;
    diskSize_ = -1;
    readCache_.Release();
    closed_ = false;
    GSobjFileColl::Instance().Add(this);
}

void GSO_DiskFile::CreateNew() {
    if (!closed_) CloseFile();
    // Made new and kept open from its making: no other file (or link) under the name is ever
    // emptied or written, and nobody can put one there between the making and the open.
    int fd = -1;
    try {
        fd = folder().Open(xbNameOfPath(fileName_), O_RDWR | O_CREAT | O_EXCL);
    } catch (const EXbError& e) {
        if (e.Code() == XbMsg::NotARegularFile) throw;
    }
    if (fd == -1) {
        const int error = errno;
        throw EXbError(XbMsg::CouldNotCreate, {fileName_}).WithSystemError(error);
    }
    // Locked, and still under its name: another open may have taken the new file first (one
    // that settles what it finds, and removes it); the caller may make it again.
    const bool taken = takeHandle(fd);
    oneName_ = false;  // made here: written only while it has this one name
    if (!taken || !folder().NamesHandle(xbNameOfPath(fileName_), fd)) {
        handle_ = -1;
        releaseAndClose(fd);
        throw EXbError(XbMsg::CouldNotCreate, {fileName_}).WithSystemError(EBUSY);
    }
    exists_ = true;
    position_ = 0;
    diskSize_ = -1;
    readCache_.Release();
    closed_ = false;
    GSobjFileColl::Instance().Add(this);
}

bool GSO_DiskFile::CloseFile() {
    if (closed_) return true;
    // The file closes also when its kept writes cannot be written; the error goes up after.
    std::exception_ptr failed;
    if (HasPendingWrites()) {
        try {
            WriteOutPending();
        } catch (...) {
            failed = std::current_exception();
        }
        pending_->Clear();
    }
    gathered_.Clear();
    if (lockCount_ > 0) {
        lockCount_ = 1;
        try {
            ReleaseLock();
        } catch (...) {
            lockCount_ = 0;  // the close below drops the lock anyway
        }
    }
    if (gRegistry) gRegistry->Remove(this);
    closeHandle();
    closed_ = true;
    position_ = 0;
    diskSize_ = -1;
    readCache_.Release();
    if (failed) std::rethrow_exception(failed);
    return true;
}

void GSO_DiskFile::DeferWrites(bool tailOnly, size_t mostBytes) {
    if (shared_ || !readWrite_) return;
    if (!pending_) pending_ = std::make_unique<XbPendingWrites>();
    pendingTailOnly_ = tailOnly;
    pendingMost_ = mostBytes;
}

void GSO_DiskFile::WriteOutPending() {
    if (!HasPendingWrites()) return;
    const auto& runs = pending_->Runs();
    std::string joined;
    for (auto run = runs.begin(); run != runs.end();) {
        // Runs that touch (pages written one by one) go out in one write.
        auto next = std::next(run);
        uint64_t end = run->first + uint64_t{run->second.size()};
        size_t total = run->second.size();
        for (; next != runs.end() && next->first == end &&
               total + next->second.size() <= XbPendingWrites::kMostBytes;
             ++next) {
            end += next->second.size();
            total += next->second.size();
        }
        if (next == std::next(run)) {
            writeToDisk(run->first, run->second.data(), static_cast<uint32_t>(total));
        } else {
            joined.clear();
            joined.reserve(total);
            for (auto r = run; r != next; ++r) joined += r->second;
            writeToDisk(run->first, joined.data(), static_cast<uint32_t>(total));
        }
        run = next;
    }
    pending_->Clear();
}

uint64_t GSO_DiskFile::diskSize() {
    if (diskSize_ >= 0) return static_cast<uint64_t>(diskSize_);
    struct stat st;
    if (closed_ || ::fstat(handle_, &st) != 0) throw EXbError(XbMsg::FileSizeError, {fileName_});
    // Nobody else writes an exclusive file: its size changes only through this object.
    if (pending_) diskSize_ = st.st_size;
    if (beforeSize_ >= 0) return std::min<uint64_t>(st.st_size, beforeSize_);
    return static_cast<uint64_t>(st.st_size);
}

uint32_t GSO_DiskFile::SizeOfFile() {
    uint64_t size = diskSize();
    if (pending_) size = std::max<uint64_t>(size, pending_->End());
    return static_cast<uint32_t>(std::max<uint64_t>(size, gathered_.End()));
}

void GSO_DiskFile::FlushFile() {
    if (closed_) return;
    WriteOutPending();
    const auto fault = xbfault::gArmed ? xbfault::Before(xbfault::kSync) : xbfault::Hit::None;
    if (fault == xbfault::Hit::Fail)
        throw EXbError(XbMsg::FlushError, {fileName_}).WithSystemError(EIO);
    if (!xbFlushHandle(handle_))
        throw EXbError(XbMsg::FlushError, {fileName_}).WithSystemError(errno);
    if (fault == xbfault::Hit::KillAfter) xbfault::Kill();
    written_ = false;
}

bool GSO_DiskFile::LockWholeFile() {
    if (!shared_) return true;
    return LockRange(0, xb::kWholeFileLength);
}

bool GSO_DiskFile::LockRange(uint64_t offset, uint64_t length) {
    if (!shared_) {
        ++lockCount_;
        lockedOffset_ = offset;
        lockedLength_ = length;
        return true;
    }
    if (lockCount_ > 0) {
        if (offset != lockedOffset_ || length != lockedLength_) return false;
        ++lockCount_;
        return true;
    }
    lockedOffset_ = offset;
    lockedLength_ = length;
    if (closed_ || !systemLockable(offset, length)) return false;
    // A zero-length range locks nothing, as on Windows (to the system it would mean "to the end
    // of all offsets").
    // A handle that could only be opened for reading takes a read lock: it still keeps every
    // writer out of the range.
    if (length > 0 && !xbLockHandle(handle_, offset, length, handleWritable_)) return false;
    lockCount_ = 1;
    return true;
}

bool GSO_DiskFile::ReleaseLock() {
    if (lockCount_ <= 0) return true;
    if (lockCount_ == 1 && shared_ && !closed_ && lockedLength_ > 0) {
        if (!xbUnlockHandle(handle_, lockedOffset_, lockedLength_))
            throw EXbError(XbMsg::UnlockError, {fileName_});
    }
    --lockCount_;
    return true;
}

void GSO_DiskFile::NestLock() { ++lockCount_; }

bool GSO_DiskFile::HasFullAccess() const {
    if (!shared_) return true;
    return lockCount_ > 0 && lockedOffset_ == 0 && lockedLength_ == xb::kWholeFileLength;
}

uint32_t GSO_DiskFile::ReadAt(uint32_t offset, void* buffer, uint32_t count) {
    if (closed_) throw EXbError(XbMsg::ReadError, {fileName_});
    auto* p = static_cast<char*>(buffer);
    auto* bytes = reinterpret_cast<uint8_t*>(p);
    uint32_t done = 0;
    const bool pending = HasPendingWrites() && pending_->Overlaps(offset, count);
    const bool gathered = !gathered_.Empty() && gathered_.Overlaps(offset, count);
    // Kept bytes that cover the whole range need no read.
    if ((pending && !gathered && pending_->Overlay(offset, bytes, count, 0) == count) ||
        (gathered && gathered_.Overlay(offset, bytes, count, 0) == count)) {
        position_ = offset + count;
        lastCount_ = static_cast<int32_t>(count);
        return count;
    }
    done = readCacheMost_ > 0 && count <= kCachedPageBytes ? readCached(offset, p, count)
                                                           : readFromDisk(offset, p, count);
    if (pending) done = pending_->Overlay(offset, bytes, count, done);
    if (gathered) done = gathered_.Overlay(offset, bytes, count, done);
    position_ = offset + count;
    lastCount_ = static_cast<int32_t>(done);
    return done;
}

uint32_t GSO_DiskFile::readFromDisk(uint32_t offset, char* p, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(handle_, p + done, count - done, static_cast<off_t>(offset) + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EXbError(XbMsg::ReadError, {fileName_});
        }
        if (n == 0) break;  // end of file: a short read is the caller's to judge
        done += static_cast<uint32_t>(n);
    }
    if (before_) {
        if (beforeSize_ >= 0)
            done = static_cast<uint32_t>(std::min<int64_t>(
                done, std::max<int64_t>(0, beforeSize_ - static_cast<int64_t>(offset))));
        done = before_->Overlay(offset, reinterpret_cast<uint8_t*>(p), count, done);
    }
    return done;
}

uint32_t GSO_DiskFile::ReadOnceAt(uint32_t offset, void* buffer, uint32_t count) {
    if (closed_ || pending_ || readCacheMost_ > 0 || !gathered_.Empty() || before_)
        return ReadAt(offset, buffer, count);
    ssize_t n;
    do {
        n = ::pread(handle_, buffer, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw EXbError(XbMsg::ReadError, {fileName_});
    position_ = offset + count;
    lastCount_ = static_cast<int32_t>(n);
    return static_cast<uint32_t>(n);
}

void GSO_DiskFile::CacheReads(size_t mostBytes) {
    if (!shared_) readCacheMost_ = mostBytes;
}

void GSO_DiskFile::PrefetchCached(uint32_t offset, uint32_t count) const {
    if (readCacheMost_ == 0 || readCache_.empty() || count == 0) return;
    const uint64_t end = uint64_t{offset} + count;
    for (uint64_t at = offset; at < end;) {
        const uint64_t number = at / kCachedPageBytes, within = at % kCachedPageBytes;
        uint32_t valid = 0;
        const uint8_t* page = readCache_.Find(static_cast<size_t>(number), valid);
        if (page == nullptr || valid <= within) return;
        const uint64_t stop = std::min<uint64_t>(end - number * kCachedPageBytes, valid);
        XbPrefetchBytes(page + within, static_cast<size_t>(stop - within));
        at = (number + 1) * kCachedPageBytes;
    }
}

uint32_t GSO_DiskFile::readCached(uint32_t offset, char* p, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        const uint32_t at = offset + done;
        const uint32_t number = at / kCachedPageBytes, within = at % kCachedPageBytes;
        uint32_t valid = 0;
        const uint8_t* page = readCache_.Find(number, valid);
        if (page == nullptr) {
            // A full cache keeps what it has: a file larger than it is read at random, and
            // pages read only to be dropped again would cost more than the bytes asked for.
            uint8_t* room = (readCache_.size() + 1) * kCachedPageBytes > readCacheMost_
                                ? nullptr
                                : readCache_.Put(number, 0);
            if (room == nullptr) return done + readFromDisk(at, p + done, count - done);
            try {
                valid = readFromDisk(at - within, reinterpret_cast<char*>(room), kCachedPageBytes);
            } catch (...) {
                readCache_.Erase(number);
                throw;
            }
            readCache_.Put(number, valid);
            if (valid < kCachedPageBytes) shortPage_ = number;
            page = room;
        }
        if (valid <= within) break;
        const uint32_t n = std::min(count - done, valid - within);
        std::memcpy(p + done, page + within, n);
        done += n;
        if (valid < kCachedPageBytes) break;
    }
    return done;
}

void GSO_DiskFile::forgetCachedPages(uint32_t offset, uint32_t count) {
    if (readCache_.empty()) return;
    const uint64_t end = uint64_t{offset} + count;
    for (uint64_t number = offset / kCachedPageBytes; number * kCachedPageBytes < end; ++number)
        readCache_.Erase(number);
    // A file grown past a page that ended short has more bytes there now (zeros in a gap).
    uint32_t valid = 0;
    if (end > uint64_t{shortPage_} * kCachedPageBytes &&
        readCache_.Find(shortPage_, valid) != nullptr && valid < kCachedPageBytes)
        readCache_.Erase(shortPage_);
}

void GSO_DiskFile::WriteAt(uint32_t offset, const void* buffer, uint32_t count) {
    written_ = false;
    if (closed_ || !readWrite_) throw EXbError(XbMsg::WriteError, {fileName_});
    if (undo_ || (pending_ && !writeThrough_)) {
        // Inside a change every write waits for its end; an exclusive file keeps its appends
        // (or all writes) until they grow large.
        const bool keep = undo_ != nullptr;
        if (!keep && count >= XbPendingWrites::kDirectBytes) {
            // Straight to the disk, after the kept bytes (the order a write-out keeps).
            WriteOutPending();
            writeToDisk(offset, buffer, count);
            return;
        }
        if (keep || !pendingTailOnly_ || uint64_t{offset} + count > diskSize()) {
            (keep ? gathered_ : *pending_)
                .Put(offset, static_cast<const uint8_t*>(buffer), count, nullptr);
            position_ = offset + count;
            lastCount_ = static_cast<int32_t>(count);
            written_ = true;
            if (!keep && pendingTooLarge()) WriteOutPending();
            return;
        }
        if (pending_->Overlaps(offset, count)) WriteOutPending();
    }
    if (writeThrough_) WriteOutPending();
    writeToDisk(offset, buffer, count);
}

void GSO_DiskFile::writeToDisk(uint32_t offset, const void* buffer, uint32_t count) {
    refuseUnlessOneName();
    forgetCachedPages(offset, count);
    const auto* p = static_cast<const char*>(buffer);
    uint32_t done = 0;
    int stalls = 0;
    const auto fault = xbfault::gArmed ? xbfault::Before(xbfault::kWrite) : xbfault::Hit::None;
    if (fault == xbfault::Hit::Fail) {
        // As a full disk may: part of the bytes land, then the write fails.
        if (::pwrite(handle_, p, count / 2, static_cast<off_t>(offset)) < 0) {
        }
        lastCount_ = static_cast<int32_t>(count / 2);
        throw EXbError(XbMsg::WriteError, {fileName_}).WithSystemError(ENOSPC);
    }
    while (done < count) {
        ssize_t n = ::pwrite(handle_, p + done, count - done, static_cast<off_t>(offset) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A short write is retried once more before it counts as a failure.
            if (n < 0 || ++stalls > 1) {
                lastCount_ = static_cast<int32_t>(done);
                // A write that moves nothing without an error is what a full disk does.
                throw EXbError(XbMsg::WriteError, {fileName_})
                    .WithSystemError(n < 0 ? errno : ENOSPC);
            }
            continue;
        }
        done += static_cast<uint32_t>(n);
    }
    position_ = offset + count;
    lastCount_ = static_cast<int32_t>(done);
    written_ = true;
    if (diskSize_ >= 0) diskSize_ = std::max<int64_t>(diskSize_, int64_t{offset} + count);
    if (fault == xbfault::Hit::KillAfter) xbfault::Kill();
}

void GSO_DiskFile::RenameTo(const std::string& newName) {
    CloseFile();
    const std::string target = xbExpandFileName(newName);
    // A new name beside the old one stays in the folder the file is in, wherever its path
    // leads now.
    std::shared_ptr<XbDataFolder> into;
    try {
        into = xbFolderOfPath(target) == xbFolderOfPath(fileName_) ? Folder()
                                                                   : XbDataFolder::Of(target);
    } catch (const EXbError& e) {
        throw EXbError(XbMsg::RenameError, {fileName_}).WithSystemError(e.SystemError());
    }
    if (!folder().RenameNoReplace(xbNameOfPath(fileName_), *into, xbNameOfPath(target))) {
        const int error = errno;
        throw EXbError(XbMsg::RenameError, {fileName_}).WithSystemError(error);
    }
    fileName_ = target;
    folder_ = std::move(into);
    exists_ = true;
    OpenExisting();
}

void GSO_DiskFile::TruncateAt(uint32_t size) {
    if (!readWrite_ || !HasFullAccess())
        throw EXbError(XbMsg::RequiresFullAccess, {"Truncate", fileName_});
    if (closed_) throw EXbError(XbMsg::TruncateError, {fileName_});
    // A change's writes are whole or none: it never cuts a file.
    if (undo_) throw EXbError(XbMsg::TruncateError, {fileName_});
    WriteOutPending();
    refuseUnlessOneName();
    const auto fault = xbfault::gArmed ? xbfault::Before(xbfault::kTruncate) : xbfault::Hit::None;
    diskSize_ = -1;
    readCache_.clear();
    if (fault == xbfault::Hit::Fail || xbTruncateHandle(handle_, size) != 0)
        throw EXbError(XbMsg::TruncateError, {fileName_});
    if (fault == xbfault::Hit::KillAfter) xbfault::Kill();
}

void xbReadAsBefore(uint64_t device, uint64_t number, int64_t oldSize,
                    const std::vector<std::pair<uint32_t, std::string>>& pieces) {
    AsBefore& file = asBefore()[{device, number}];
    file.bytes.Clear();
    file.size = oldSize;
    for (const auto& [offset, bytes] : pieces)
        file.bytes.Put(offset, reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<uint32_t>(bytes.size()), nullptr);
}

GSobjFileColl& GSobjFileColl::Instance() {
    if (!gRegistry) {
        gRegistry = std::make_unique<GSobjFileColl>();
        static const bool atExit = std::atexit(CloseAllFiles) == 0;
        (void)atExit;
    }
    return *gRegistry;
}

void GSobjFileColl::Add(GSO_DiskFile* file) {
    if (IndexOf(file) < 0) files_.push_back(file);
}

void GSobjFileColl::Remove(GSO_DiskFile* file) {
    auto it = std::find(files_.begin(), files_.end(), file);
    if (it != files_.end()) files_.erase(it);
}

int GSobjFileColl::IndexOf(const GSO_DiskFile* file) const {
    auto it = std::find(files_.begin(), files_.end(), file);
    return it == files_.end() ? -1 : static_cast<int>(it - files_.begin());
}

void CloseAllFiles() {
    if (!gRegistry) return;
    // CloseFile releases the lock and takes the object out of the registry.
    std::vector<GSO_DiskFile*> files;
    for (int i = 0; i < gRegistry->Count(); ++i) files.push_back(gRegistry->At(i));
    for (GSO_DiskFile* f : files) f->CloseFile();
    gRegistry.reset();
}

bool xbReplaceFile(const std::string& from, const std::string& to) {
    return XbDataFolder::Of(from)->Rename(xbNameOfPath(from), *XbDataFolder::Of(to),
                                          xbNameOfPath(to));
}

bool xbRemoveFile(const std::string& name) {
    return XbDataFolder::Of(name)->Remove(xbNameOfPath(name));
}

bool xbSyncFolder(const std::string& folder) {
    try {
        return XbDataFolder::ForFolder(folder)->Sync();
    } catch (const EXbError&) {
        return false;
    }
}
