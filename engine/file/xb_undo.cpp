// Taking back the writes of a change that failed part-way.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "xb_codepage.h"
#include "xb_disk.h"
#include "xb_file_calls.h"
#include "xb_text.h"

XbUndoLog::Watched* XbUndoLog::find(GSO_DiskFile& file) {
    for (Watched& w : files_)
        if (w.file == &file) return &w;
    return nullptr;
}

void XbUndoLog::Watch(GSO_DiskFile& file) {
    if (file.IsClosed() || find(file)) return;
    // Kept writes of earlier changes go out between changes, when they have grown large.
    if (file.pending_ && file.pending_->Bytes() > XbPendingWrites::kMostBytes)
        file.WriteOutPending();
    // For a file that keeps writes, the disk's own size: that is what a failure restores.
    const uint64_t size = file.pending_ ? file.diskSize() : file.SizeOfFile();
    files_.push_back({&file, size, size, {}});
    file.SetUndoLog(this);
}

XbPendingWrites::Undo* XbUndoLog::pendingUndo(GSO_DiskFile& file) {
    Watched* w = find(file);
    return w ? &w->pending : nullptr;
}

void XbUndoLog::saveBefore(GSO_DiskFile& file, uint32_t offset, uint32_t count) {
    Watched* w = find(file);
    if (!w || count == 0) return;
    const uint64_t end = uint64_t{offset} + count;
    w->grownTo = std::max(w->grownTo, end);
    // Only bytes that were there at the start need keeping; the rest goes with the old size.
    if (offset >= w->size) return;
    Saved s{&file, offset,
            std::vector<uint8_t>(static_cast<size_t>(std::min(end, w->size) - offset))};
    size_t done = 0;
    while (done < s.bytes.size()) {
        const ssize_t n = ::pread(file.handle_, s.bytes.data() + done, s.bytes.size() - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    s.bytes.resize(done);
    saved_.push_back(std::move(s));
}

void XbUndoLog::Commit() noexcept {
    for (Watched& w : files_)
        if (w.file->undo_ == this) w.file->undo_ = nullptr;
    files_.clear();
    saved_.clear();
}

bool XbUndoLog::Rollback() noexcept {
    bool ok = true;
    for (Watched& w : files_) {
        w.file->undo_ = nullptr;
        if (w.file->pending_) w.file->pending_->Restore(w.pending);
    }
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        const int fd = it->file->handle_;
        size_t done = 0;
        while (done < it->bytes.size()) {
            const ssize_t n = ::pwrite(fd, it->bytes.data() + done, it->bytes.size() - done,
                                       static_cast<off_t>(it->offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<size_t>(n);
        }
    }
    for (Watched& w : files_) {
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
    for (Watched& w : files_) {
        w.file->diskSize_ = -1;
        w.file->readCache_.clear();  // written to behind its back
    }
    files_.clear();
    saved_.clear();
    return ok;
}
