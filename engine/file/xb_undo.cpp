// The writes of one change, gathered and written at its end through the rollback journal.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_journal.h"

XbUndoLog::Watched* XbUndoLog::find(GSO_DiskFile& file) {
    for (Watched& w : watched())
        if (w.file == &file) return &w;
    return nullptr;
}

namespace {

// Reads up to `count` bytes at `offset`; fewer only at the end of the file.
size_t readUpTo(int fd, char* buffer, size_t count, uint64_t offset) {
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
    // The journal of this change covers its own writes only: kept ones go before.
    file.WriteOutPending();
    if (watching_ == files_.size()) files_.emplace_back();
    files_[watching_++] = {&file, -1};
    file.gathered_.Clear();
    file.SetUndoLog(this);
}

void XbUndoLog::Known(GSO_DiskFile& file, uint32_t offset, const void* bytes, uint32_t count) {
    // Bytes read over this change's own writes are not what the disk holds.
    if (!find(file) || count == 0 || file.gathered_.Overlaps(offset, count)) return;
    const auto* p = static_cast<const uint8_t*>(bytes);
    known_.push_back({&file, offset, count, knownBytes_.size()});
    knownBytes_.insert(knownBytes_.end(), p, p + count);
}

void XbUndoLog::KnownSize(GSO_DiskFile& file, uint64_t size) {
    Watched* w = find(file);
    if (w && file.gathered_.Empty()) w->size = static_cast<int64_t>(size);
}

bool XbUndoLog::copyKnown(GSO_DiskFile& file, uint32_t offset, uint32_t count, char* out) const {
    const uint64_t end = uint64_t{offset} + count;
    for (auto it = known_.rbegin(); it != known_.rend(); ++it) {
        if (it->file != &file || it->offset > offset || uint64_t{it->offset} + it->count < end)
            continue;
        std::memcpy(out, knownBytes_.data() + it->at + (offset - it->offset), count);
        return true;
    }
    return false;
}

void XbUndoLog::record(const std::string& folder, const std::shared_ptr<XbDataFolder>& open,
                       bool journaled) {
    XbJournalWriter writer(record_, folder);
    recorded_.clear();
    for (Watched& w : watched()) {
        GSO_DiskFile& f = *w.file;
        if (f.gathered_.Empty() || (!journaled && f.pending_)) continue;
        // The folder's files by bare names however their paths were spelt.
        writer.File(xbSameFolder(f.folder_, open) ? xbNameOfPath(f.FileName()) : f.FileName(),
                    f.identity_);
        recorded_.push_back(f.handle_);
        int64_t size = w.size;
        for (const auto& [offset, bytes] : f.gathered_.Runs()) {
            if (size >= 0 && offset >= size) continue;  // new bytes: the old length drops them
            const uint64_t end = offset + uint64_t{bytes.size()};
            const auto want = static_cast<uint32_t>(
                (size >= 0 ? std::min<uint64_t>(end, static_cast<uint64_t>(size)) : end) - offset);
            char* room = writer.Piece(offset, want, bytes.data());
            if (copyKnown(f, offset, want, room)) continue;
            const size_t got = readUpTo(f.handle_, room, want, offset);
            if (got == want) continue;
            writer.Shrink(static_cast<uint32_t>(got));
            // A short read tells where the file ends; none at all, only that it ends before.
            if (size < 0) {
                if (got > 0) {
                    size = static_cast<int64_t>(offset + got);
                } else {
                    f.diskSize_ = -1;
                    size = static_cast<int64_t>(f.diskSize());
                }
            }
        }
        const uint64_t newEnd = f.gathered_.End();
        // Every run read whole: the file was at least as long as the change writes.
        writer.EndFile(size >= 0 && newEnd > static_cast<uint64_t>(size) ? size : -1, newEnd);
    }
    if (!writer.Finish()) {
        record_.clear();
        recorded_.clear();
    }
}

void XbUndoLog::writeGathered(bool journaled) {
    for (Watched& w : watched()) {
        GSO_DiskFile& f = *w.file;
        if (!journaled && f.pending_) {
            for (const auto& [offset, bytes] : f.gathered_.Runs())
                f.pending_->Put(offset, reinterpret_cast<const uint8_t*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()), nullptr);
            continue;
        }
        for (const auto& [offset, bytes] : f.gathered_.Runs())
            f.writeToDisk(offset, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
}

bool XbUndoLog::restore() noexcept {
    const bool ok = record_.empty() || xbRollBackRecord(record_, recorded_);
    for (Watched& w : watched()) {
        w.file->diskSize_ = -1;
        w.file->readCache_.clear();  // written to behind its back
        if (w.file->pending_) w.file->pending_->Clear();
    }
    return ok;
}

void XbUndoLog::Apply(XbJournal* journal) {
    bool any = false;
    for (Watched& w : watched()) any = any || !w.file->gathered_.Empty();
    if (!any) return;
    folder_ = journal ? journal->Folder() : std::string();
    record(folder_, journal ? journal->OpenFolder() : nullptr, journal != nullptr);
    const bool journaled = journal != nullptr && !record_.empty();
    if (journaled) journal->Begin(record_);
    try {
        writeGathered(journal != nullptr);
    } catch (...) {
        const bool restored = restore();
        if (journaled) restored ? journal->Discard() : journal->Abandon();
        throw;
    }
    for (Watched& w : watched()) w.file->gathered_.Clear();
    if (!journaled) return;
    try {
        journal->End();
    } catch (...) {
        // A record that stayed would take the change back at the next open: it is taken back
        // now, and the caller learns that it failed.
        restore() ? journal->Discard() : journal->Abandon();
        throw;
    }
}

bool XbUndoLog::Writes(const GSO_DiskFile& file) const {
    for (size_t i = 0; i < watching_; ++i)
        if (files_[i].file == &file) return !file.gathered_.Empty();
    return false;
}

void XbUndoLog::ApplyInOrder() {
    // The old bytes stay in memory, only to put the files back after a failed write; they name
    // the files as a journal record of the table's folder would.
    const std::string first = watching_ > 0 ? files_[0].file->FileName() : std::string();
    folder_.assign(first, 0, first.empty() ? 0 : first.rfind('/'));
    record(folder_, nullptr, true);
    try {
        for (Watched& w : watched()) {
            GSO_DiskFile& f = *w.file;
            const auto& runs = f.gathered_.Runs();
            const auto head = runs.find(0);
            for (auto run = runs.begin(); run != runs.end(); ++run)
                if (run != head)
                    f.writeToDisk(run->first, run->second.data(),
                                  static_cast<uint32_t>(run->second.size()));
            if (head != runs.end())
                f.writeToDisk(0, head->second.data(), static_cast<uint32_t>(head->second.size()));
        }
    } catch (...) {
        restore();
        throw;
    }
    for (Watched& w : watched()) w.file->gathered_.Clear();
}

void XbUndoLog::stop() noexcept {
    for (Watched& w : watched()) {
        w.file->gathered_.Clear();
        if (w.file->undo_ == this) w.file->undo_ = nullptr;
    }
    watching_ = 0;
    known_.clear();
    knownBytes_.clear();
    record_.clear();
    recorded_.clear();
}

void XbUndoLog::Commit() noexcept { stop(); }

void XbUndoLog::Rollback() noexcept { stop(); }
