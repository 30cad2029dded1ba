// Taking back the writes of a change that failed part-way.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "xb_codepage.h"
#include "xb_disk.h"
#include "xb_file_calls.h"
#include "xb_text.h"

XbUndoLog::Watched* XbUndoLog::find(GSO_DiskFile& file) {
    for (Watched& w : watched())
        if (w.file == &file) return &w;
    return nullptr;
}

namespace {

// Reads up to `count` bytes at `offset`; fewer only at the end of the file.
size_t readUpTo(int fd, uint8_t* buffer, size_t count, uint64_t offset) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

}  // namespace

void XbUndoLog::Watch(GSO_DiskFile& file) {
    if (file.IsClosed() || find(file)) return;
    // Kept writes of earlier changes go out between changes, when they have grown large.
    if (file.pendingTooLarge()) file.WriteOutPending();
    // For a file that keeps writes, the disk's own size (known in memory): that is what a
    // failure restores. Others are sized at their first write, most often without a call.
    if (watching_ == files_.size()) files_.emplace_back();
    Watched& w = files_[watching_++];
    w.file = &file;
    w.size = file.pending_ ? file.diskSize() : 0;
    w.exact = file.pending_ != nullptr;
    w.written = false;
    w.grownTo = w.size;
    w.pending.Clear();
    file.SetUndoLog(this);
}

void XbUndoLog::Known(GSO_DiskFile& file, uint32_t offset, const void* bytes, uint32_t count) {
    Watched* w = find(file);
    if (!w || file.pending_ || count == 0) return;
    const auto* p = static_cast<const uint8_t*>(bytes);
    known_.push_back({&file, offset, count, knownBytes_.size(), !w->written});
    knownBytes_.insert(knownBytes_.end(), p, p + count);
}

void XbUndoLog::KnownSize(GSO_DiskFile& file, uint64_t size) {
    Watched* w = find(file);
    if (!w || file.pending_ || w->written) return;
    w->size = size;
    w->exact = true;
}

XbPendingWrites::Undo* XbUndoLog::pendingUndo(GSO_DiskFile& file) {
    Watched* w = find(file);
    return w ? &w->pending : nullptr;
}

uint8_t* XbUndoLog::keep(GSO_DiskFile& file, uint32_t offset, size_t count) {
    saved_.push_back({&file, offset, static_cast<uint32_t>(count), savedBytes_.size()});
    savedBytes_.resize(savedBytes_.size() + count);
    return savedBytes_.data() + saved_.back().at;
}

bool XbUndoLog::saveKnown(Watched& w, uint32_t offset, uint64_t end) {
    for (auto it = known_.rbegin(); it != known_.rend(); ++it) {
        if (it->file != w.file || it->offset > offset || uint64_t{it->offset} + it->count < end)
            continue;
        // Bytes given after a write of this change may lie past the start size: they cover
        // only a range known to have been there.
        if (!w.exact && !it->fromStart && end > w.size) return false;
        const size_t count = static_cast<size_t>(end - offset);
        const size_t from = it->at + (offset - it->offset);
        std::memcpy(keep(*w.file, offset, count), knownBytes_.data() + from, count);
        if (!w.exact) w.size = std::max(w.size, end);
        return true;
    }
    return false;
}

void XbUndoLog::saveBefore(GSO_DiskFile& file, uint32_t offset, uint32_t count) {
    Watched* w = find(file);
    if (!w || count == 0) return;
    const uint64_t end = uint64_t{offset} + count;
    w->written = true;
    w->grownTo = std::max(w->grownTo, end);
    if (!w->exact) {
        if (!known_.empty() && saveKnown(*w, offset, end)) return;
        if (offset <= w->size) {
            // One byte more than the write covers: a short read tells the size as well.
            // Nothing of this change has grown the file yet (the size would be exact), so the
            // file is as it was.
            const size_t got = readUpTo(file.handle_, keep(file, offset, count + size_t{1}),
                                        count + size_t{1}, offset);
            if (got > count) {
                w->size = std::max(w->size, end + 1);
                shrinkLast(count);
                return;
            }
            shrinkLast(got);
            w->size = offset + got;
            w->exact = true;
            return;
        }
        // Past what is known to be there the write may grow the file: its size first.
        w->file->diskSize_ = -1;
        w->size = w->file->diskSize();
        w->exact = true;
    }
    // Only bytes that were there at the start need keeping; the rest goes with the old size.
    if (offset >= w->size) return;
    const uint64_t kept = std::min(end, w->size);
    if (!known_.empty() && saveKnown(*w, offset, kept)) return;
    const size_t want = static_cast<size_t>(kept - offset);
    shrinkLast(readUpTo(file.handle_, keep(file, offset, want), want, offset));
}

void XbUndoLog::shrinkLast(size_t count) {
    Saved& s = saved_.back();
    s.count = static_cast<uint32_t>(count);
    savedBytes_.resize(s.at + count);
    if (count == 0) saved_.pop_back();
}

void XbUndoLog::Commit() noexcept {
    for (Watched& w : watched())
        if (w.file->undo_ == this) w.file->undo_ = nullptr;
    watching_ = 0;
    saved_.clear();
    savedBytes_.clear();
    known_.clear();
    knownBytes_.clear();
}

bool XbUndoLog::Rollback() noexcept {
    bool ok = true;
    for (Watched& w : watched()) {
        w.file->undo_ = nullptr;
        if (w.file->pending_) w.file->pending_->Restore(w.pending);
    }
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        const int fd = it->file->handle_;
        const uint8_t* bytes = savedBytes_.data() + it->at;
        size_t done = 0;
        while (done < it->count) {
            const ssize_t n =
                ::pwrite(fd, bytes + done, it->count - done, static_cast<off_t>(it->offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<size_t>(n);
        }
    }
    for (Watched& w : watched()) {
        if (w.grownTo <= w.size || w.file->IsClosed()) continue;
        // Cut back only what this change added: a file that is longer still was grown by
        // another workstation after it.
        uint64_t now = 0;
        try {
            w.file->diskSize_ = -1;
            now = w.file->diskSize();
        } catch (...) {
            ok = false;
            continue;
        }
        if (now <= w.grownTo && xbTruncateHandle(w.file->handle_, w.size) != 0) ok = false;
    }
    for (Watched& w : watched()) {
        w.file->diskSize_ = -1;
        w.file->readCache_.clear();  // written to behind its back
    }
    watching_ = 0;
    saved_.clear();
    savedBytes_.clear();
    known_.clear();
    knownBytes_.clear();
    return ok;
}
