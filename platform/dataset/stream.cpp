/*
 * Implements the streams that datasets use for blob and memo fields. TStream's helpers (Size,
 * ReadAll, CopyFrom) are built only on the virtual Read, Write and Seek. TMemoryStream holds its
 * bytes in a string with a signed position that may stand outside the contents. TCopiedBlobStream
 * edits a TMemoryStream copy of the field and passes the result to WriteBack only on Commit, and
 * only after a write.
 */
#include "platform/dataset/stream.h"

#include <algorithm>
#include <cstring>
#include <fstream>

// Finds the length by seeking to the end, then puts the caller's position back. For example, at
// position 4 of 10 bytes it returns 10 and the position stays 4.
int64_t TStream::Size() {
    int64_t here = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(here, soBeginning);
    return size;
}

std::string TStream::ReadAll() {
    std::string out;
    char buf[65536];
    for (;;) {
        int64_t n = Read(buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    // A count of 0 rewinds the source first, so whatever position it had is ignored and the whole
    // source is copied.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    int64_t done = 0;
    char buf[65536];
    while (done < count) {
        int64_t want = std::min<int64_t>(sizeof buf, count - done);
        int64_t got = source.Read(buf, want);
        // A short or failed read stops the copy early, so the result can be less than count.
        if (got <= 0) break;
        Write(buf, got);
        done += got;
    }
    return done;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    int64_t available = static_cast<int64_t>(data_.size()) - position_;
    // After a Seek past the end, available is negative and nothing is read.
    if (count <= 0 || available <= 0) return 0;
    if (count > available) count = available;
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    // A negative position writes nothing. A position past the end zero-fills the gap: writing 2
    // bytes at position 5 of 3 bytes resizes to 7, with bytes 3 and 4 zero.
    if (count <= 0 || position_ < 0) return 0;
    size_t end = static_cast<size_t>(position_ + count);
    if (end > data_.size()) data_.resize(end, '\0');
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
}

// Nothing is clamped, so the position may go negative or beyond the size; Read and Write handle
// those cases.
int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case soBeginning:
            position_ = offset;
            break;
        case soCurrent:
            position_ += offset;
            break;
        case soEnd:
            position_ = static_cast<int64_t>(data_.size()) + offset;
            break;
    }
    return position_;
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

bool TMemoryStream::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a hard read error counts as failure, because running into the end is how the iterator
    // copy finishes.
    if (in.bad()) return false;
    data_ = std::move(bytes);
    position_ = 0;
    return true;
}

bool TMemoryStream::SaveToFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data_.data(), static_cast<std::streamsize>(data_.size()));
    out.close();
    // Closing flushes the data, so the stream state after close shows whether the whole write
    // succeeded.
    return static_cast<bool>(out);
}

int64_t TCopiedBlobStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const int64_t written = data_.Write(buffer, count);
    // Cutting the contents at the new position drops what followed. Writing "Z" at position 1 of
    // "abc" gives "aZ".
    data_.SetSize(data_.Position());
    modified_ = true;
    return written;
}

void TCopiedBlobStream::Commit() {
    // A stream that was never written hands nothing back. Clearing the flag afterwards turns a
    // second Commit into a no-op.
    if (!modified_) return;
    WriteBack(data_.Bytes());
    modified_ = false;
}
