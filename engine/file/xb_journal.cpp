// The rollback journal of ordinary writes: its record, and taking a change back from it.
#include "xb_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "xb_bytes.h"
#include "xb_constants.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_record_paths.h"
#include "xb_scope.h"

namespace fs = std::filesystem;

namespace {

// Layout: magic, total length, file count, check sum; then per file its name, the length to
// cut back to, the end of the change's writes and its pieces (offset, count, old bytes).
constexpr char kMagic[] = "XBUNDO1\n";
constexpr size_t kMagicBytes = sizeof kMagic - 1;
constexpr size_t kLengthAt = kMagicBytes, kFilesAt = kLengthAt + 4, kSumAt = kFilesAt + 4;
constexpr size_t kHeaderBytes = kSumAt + 8;
constexpr size_t kFileFixedBytes = 8 + 8 + 4;  // old size, new end, piece count
constexpr size_t kPieceHeaderBytes = 8;

void put32(std::string& s, size_t at, uint32_t v) {
    xbbytes::putLE32(reinterpret_cast<uint8_t*>(s.data() + at), v);
}
void put64(std::string& s, size_t at, uint64_t v) {
    put32(s, at, static_cast<uint32_t>(v));
    put32(s, at + 4, static_cast<uint32_t>(v >> 32));
}
uint32_t get32(const std::string& s, size_t at) {
    return xbbytes::getLE32(reinterpret_cast<const uint8_t*>(s.data() + at));
}
uint64_t get64(const std::string& s, size_t at) {
    return get32(s, at) | (uint64_t{get32(s, at + 4)} << 32);
}

// A check sum over the record's `length` bytes with its own field left out, eight bytes a step.
uint64_t checkSum(const std::string& s, size_t length) {
    uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](const char* p, size_t n) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0x100000001b3ULL;
            h ^= h >> 29;
        }
        for (; i < n; ++i) h = (h ^ static_cast<uint8_t>(p[i])) * 0x100000001b3ULL;
    };
    mix(s.data(), kSumAt);
    mix(s.data() + kHeaderBytes, length - kHeaderBytes);
    return h;
}

bool writeAll(int fd, const char* p, size_t count, uint64_t offset) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd, p + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// An emptied journal keeps its bytes with the head of its record zeroed (cheaper than cutting
// the file, which would give its blocks back every time).
const char kEmptied[kHeaderBytes] = {};

// Reads the whole journal.
std::string readAll(GSO_DiskFile& file) {
    const uint32_t size = file.SizeOfFile();
    std::string text(size, '\0');
    text.resize(file.ReadOnceAt(0, text.data(), size));
    return text;
}

}  // namespace

std::string xbJournalName(const std::string& tablePath) {
    fs::path p(xbRealPath(tablePath));
    p.replace_extension(".jnl");
    return p.string();
}

// The record.

XbJournalWriter::XbJournalWriter(std::string& out, const std::string& folder)
    : out_(out), folder_(folder) {
    out_.assign(kHeaderBytes, '\0');
    std::memcpy(out_.data(), kMagic, kMagicBytes);
}

void XbJournalWriter::File(const std::string& path) {
    const std::string name = xbNameBelow(folder_, path);
    const size_t at = out_.size();
    out_.resize(at + 2);
    xbbytes::putLE16(reinterpret_cast<uint8_t*>(out_.data() + at),
                     static_cast<uint16_t>(name.size()));
    out_ += name;
    fileAt_ = out_.size();
    out_.resize(fileAt_ + kFileFixedBytes);
    pieces_ = 0;
    ++files_;
}

char* XbJournalWriter::Piece(uint32_t offset, uint32_t count) {
    pieceAt_ = out_.size();
    out_.resize(pieceAt_ + kPieceHeaderBytes + count);
    put32(out_, pieceAt_, offset);
    put32(out_, pieceAt_ + 4, count);
    ++pieces_;
    return out_.data() + pieceAt_ + kPieceHeaderBytes;
}

void XbJournalWriter::Shrink(uint32_t count) {
    if (count == 0) {
        out_.resize(pieceAt_);
        --pieces_;
        return;
    }
    put32(out_, pieceAt_ + 4, count);
    out_.resize(pieceAt_ + kPieceHeaderBytes + count);
}

void XbJournalWriter::EndFile(int64_t oldSize, uint64_t newEnd) {
    put64(out_, fileAt_, static_cast<uint64_t>(oldSize));
    put64(out_, fileAt_ + 8, newEnd);
    put32(out_, fileAt_ + 16, pieces_);
}

bool XbJournalWriter::Finish() {
    put32(out_, kLengthAt, static_cast<uint32_t>(out_.size()));
    put32(out_, kFilesAt, files_);
    put64(out_, kSumAt, checkSum(out_, out_.size()));
    return files_ > 0;
}

bool xbIsRollbackRecord(const std::string& text) {
    return text.compare(0, kMagicBytes, kMagic) == 0;
}

bool xbIsJournal(const std::string& text) {
    return text.size() < kMagicBytes || xbIsRollbackRecord(text) ||
           text.compare(0, kMagicBytes, std::string(kMagicBytes, '\0')) == 0;
}

bool xbWholeRollbackRecord(const std::string& text) {
    if (text.size() < kHeaderBytes || !xbIsRollbackRecord(text)) return false;
    const uint32_t length = get32(text, kLengthAt);
    return length >= kHeaderBytes && length <= text.size() &&
           get64(text, kSumAt) == checkSum(text, length);
}

bool xbRollBackRecord(const std::string& text, const std::string& folder) {
    // A record that is not whole was being written when its writer died: no file had changed.
    if (!xbWholeRollbackRecord(text)) return true;
    bool ok = true;
    size_t at = kHeaderBytes;
    const uint32_t files = get32(text, kFilesAt);
    for (uint32_t f = 0; f < files; ++f) {
        const uint16_t nameLength =
            xbbytes::getLE16(reinterpret_cast<const uint8_t*>(text.data() + at));
        const std::string path = xbNameFrom(folder, text.substr(at + 2, nameLength));
        at += 2 + nameLength;
        const auto oldSize = static_cast<int64_t>(get64(text, at));
        const uint64_t newEnd = get64(text, at + 8);
        const uint32_t pieces = get32(text, at + 16);
        at += kFileFixedBytes;
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        } while (fd == -1 && errno == EINTR);
        if (fd == -1) ok = false;
        for (uint32_t p = 0; p < pieces; ++p) {
            const uint32_t offset = get32(text, at), count = get32(text, at + 4);
            if (fd != -1 && !writeAll(fd, text.data() + at + kPieceHeaderBytes, count, offset))
                ok = false;
            at += kPieceHeaderBytes + count;
        }
        if (fd == -1) continue;
        // Only what the change added is cut: a file longer still was grown by someone after.
        struct stat st;
        if (oldSize >= 0 && ::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) <= newEnd &&
            st.st_size > oldSize && xbTruncateHandle(fd, static_cast<uint64_t>(oldSize)) != 0)
            ok = false;
        ::close(fd);
    }
    return ok;
}

// The journal file.

bool xbJournalLeftBehind(const std::string& tablePath) {
    const std::string name = xbJournalName(tablePath);
    struct stat st;
    if (::stat(name.c_str(), &st) != 0 || st.st_size == 0) return false;
    GSO_DiskFile file(name, true, true);
    try {
        file.OpenExisting();
    } catch (const EXbError&) {
        return false;  // a swap at work, or gone meanwhile
    }
    // A shared writer holds the whole journal while its record is there.
    if (!file.LockWholeFile()) return false;
    std::string head(kHeaderBytes, '\0');
    head.resize(file.ReadOnceAt(0, head.data(), kHeaderBytes));
    file.ReleaseLock();
    return !head.empty() && (xbIsRollbackRecord(head) || !xbIsJournal(head));
}

XbJournal::XbJournal(const std::string& tablePath, bool shared) {
    const std::string name = xbJournalName(tablePath);
    folder_ = fs::path(name).parent_path().string();
    for (int attempt = 0; attempt < xb::kLockAttempts; ++attempt) {
        // Made without emptying: a record a dead writer left must stay for its roll-back.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd == -1) throw EXbError(XbMsg::CouldNotCreate, {name});
        ::close(fd);
        auto file = std::make_unique<GSO_DiskFile>(name, shared, true);
        try {
            file->OpenExisting();
        } catch (const EXbError& e) {
            // Being removed by the last one to close it, or a swap at work.
            if (e.Code() != XbMsg::AccessDenied && e.Code() != XbMsg::FileNotFound) throw;
            xbPause(xb::kLockWaitStepMs);
            continue;
        }
        // Removed after it was opened: the file under the name is another one.
        struct stat byName, byHandle;
        if (::stat(name.c_str(), &byName) == 0 && ::fstat(file->Handle(), &byHandle) == 0 &&
            byName.st_ino == byHandle.st_ino && byName.st_dev == byHandle.st_dev) {
            file_ = std::move(file);
            return;
        }
    }
    throw EXbError(XbMsg::AccessDenied, {name});
}

XbJournal::~XbJournal() {
    if (!file_ || file_->IsClosed()) return;
    try {
        // The last one to have it open removes an empty journal; a lock on the open sentinel
        // that nobody else shares says it is the last.
        if (file_->LockCount() == 0 && !Left() &&
            xbLockHandle(file_->Handle(), xb::kOpenSentinelOffset, 1, true))
            ::unlink(file_->FileName().c_str());
        file_->CloseFile();
    } catch (...) {
    }
}

bool XbJournal::Left() {
    char head[kMagicBytes];
    return file_->ReadOnceAt(0, head, kMagicBytes) == kMagicBytes &&
           std::memcmp(head, kMagic, kMagicBytes) == 0;
}

void XbJournal::empty() { file_->WriteAt(0, kEmptied, kHeaderBytes); }

void XbJournal::take() {
    if (!file_->IsShared()) return;
    for (int attempt = 0; attempt < xb::kLockAttempts; ++attempt) {
        if (file_->LockWholeFile()) return;
        xbPause(xb::kLockWaitStepMs);
    }
    throw EXbError(XbMsg::CanNotLock, {file_->FileName()});
}

bool XbJournal::rollBackHeld() {
    if (!Left()) return false;
    const std::string text = readAll(*file_);
    const bool whole = xbWholeRollbackRecord(text);
    if (whole && !xbRollBackRecord(text, folder_)) throw EXbError(XbMsg::AccessDenied, {folder_});
    empty();
    return whole;
}

bool XbJournal::Settle() {
    take();
    XbOnExit release([this] { file_->ReleaseLock(); });
    return rollBackHeld();
}

void XbJournal::Begin(const std::string& record) {
    take();
    try {
        // Only a shared table has other writers, whose record could lie here since the open.
        if (file_->IsShared() && rollBackHeld())
            throw EXbError(XbMsg::CanNotLock, {file_->FileName()});
    } catch (...) {
        file_->ReleaseLock();
        throw;
    }
    try {
        file_->WriteAt(0, record.data(), static_cast<uint32_t>(record.size()));
    } catch (...) {
        // Part of the record may be there: no file has changed, so it goes.
        try {
            empty();
        } catch (...) {
        }
        file_->ReleaseLock();
        throw;
    }
}

void XbJournal::End() {
    empty();
    file_->ReleaseLock();
}

void XbJournal::Discard() noexcept {
    try {
        empty();
    } catch (...) {
    }
    Abandon();
}

void XbJournal::Abandon() noexcept {
    try {
        file_->ReleaseLock();
    } catch (...) {
    }
}
