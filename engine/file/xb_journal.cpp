// The rollback journal of ordinary writes: its record, and taking a change back from it.
#include "xb_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "xb_bytes.h"
#include "xb_constants.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_record_paths.h"
#include "xb_scope.h"
#include "xb_swap.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace {

// Layout: magic, total length, file count, check sum; then per file its name, the length to
// cut back to, the end of the change's writes and its pieces (offset, count, old bytes, then a
// check sum of the new bytes for each page of the file the piece touches).
constexpr char kMagic[] = "XBUNDO2\n";
constexpr size_t kMagicBytes = sizeof kMagic - 1;
constexpr size_t kLengthAt = kMagicBytes, kFilesAt = kLengthAt + 4, kSumAt = kFilesAt + 4;
constexpr size_t kHeaderBytes = kSumAt + 8;
constexpr size_t kFileFixedBytes = 8 + 8 + 4;  // old size, new end, piece count
constexpr size_t kPieceHeaderBytes = 8;
// A write cut short by a kill or a full disk ends at a page boundary of the file: each page of
// a piece holds its old bytes or its new ones.
constexpr uint64_t kPageBytes = 4096;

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

// Mixes `n` bytes into `h`, eight bytes a step.
void mixBytes(uint64_t& h, const char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ static_cast<uint8_t>(p[i])) * 0x100000001b3ULL;
}

constexpr uint64_t kSumStart = 0xcbf29ce484222325ULL;

// A check sum over the record's `length` bytes with its own field left out.
uint64_t checkSum(const std::string& s, size_t length) {
    uint64_t h = kSumStart;
    mixBytes(h, s.data(), kSumAt);
    mixBytes(h, s.data() + kHeaderBytes, length - kHeaderBytes);
    return h;
}

// The same sum over plain bytes.
uint64_t bytesSum(const char* p, size_t n) {
    uint64_t h = kSumStart;
    mixBytes(h, p, n);
    return h;
}

// The pages of the file that [offset, offset + count) touches.
size_t pagesOf(uint32_t offset, uint32_t count) {
    return count == 0 ? 0
                      : static_cast<size_t>((offset + uint64_t{count} - 1) / kPageBytes -
                                            offset / kPageBytes + 1);
}

// Calls `each(at, n)` for the part of every page in [offset, offset + count), `at` counted from
// `offset`.
template <typename Each>
void forEachPage(uint32_t offset, uint32_t count, Each each) {
    uint64_t at = 0;
    while (at < count) {
        const uint64_t pageEnd = ((offset + at) / kPageBytes + 1) * kPageBytes;
        const uint64_t n = std::min<uint64_t>(count - at, pageEnd - (offset + at));
        each(static_cast<size_t>(at), static_cast<size_t>(n));
        at += n;
    }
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
    // A table reached through a link has its folder resolved: its other files are named
    // beside it all the same.
    std::string name = xbNameBelow(folder_, path);
    if (name.find('/') != std::string::npos) name = xbNameBelow(folder_, xbRealPath(path));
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

char* XbJournalWriter::Piece(uint32_t offset, uint32_t count, const char* newBytes) {
    closePiece();
    pieceAt_ = out_.size();
    out_.resize(pieceAt_ + kPieceHeaderBytes + count);
    put32(out_, pieceAt_, offset);
    put32(out_, pieceAt_ + 4, count);
    ++pieces_;
    newBytes_ = newBytes;
    return out_.data() + pieceAt_ + kPieceHeaderBytes;
}

void XbJournalWriter::Shrink(uint32_t count) {
    if (count == 0) {
        out_.resize(pieceAt_);
        --pieces_;
        newBytes_ = nullptr;
        return;
    }
    put32(out_, pieceAt_ + 4, count);
    out_.resize(pieceAt_ + kPieceHeaderBytes + count);
}

void XbJournalWriter::closePiece() {
    if (!newBytes_) return;
    const uint32_t offset = get32(out_, pieceAt_), count = get32(out_, pieceAt_ + 4);
    forEachPage(offset, count, [&](size_t at, size_t n) {
        const size_t end = out_.size();
        out_.resize(end + 8);
        put64(out_, end, bytesSum(newBytes_ + at, n));
    });
    newBytes_ = nullptr;
}

void XbJournalWriter::EndFile(int64_t oldSize, uint64_t newEnd) {
    closePiece();
    put64(out_, fileAt_, static_cast<uint64_t>(oldSize));
    put64(out_, fileAt_ + 8, newEnd);
    put32(out_, fileAt_ + 16, pieces_);
}

bool XbJournalWriter::Finish() {
    closePiece();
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

namespace {

struct PieceView {
    uint32_t offset = 0, count = 0;
    size_t oldAt = 0, sumsAt = 0;  // where its old bytes and page sums lie in the record
};
struct FileView {
    std::string name;
    int64_t oldSize = -1;
    uint64_t newEnd = 0;
    std::vector<PieceView> pieces;
};

// The files and pieces of a whole record; false when its counts run past its length.
bool parseRecord(const std::string& text, std::vector<FileView>& files) {
    const size_t length = get32(text, kLengthAt);
    size_t at = kHeaderBytes;
    const auto room = [&](size_t n) { return n <= length && at <= length - n; };
    const uint32_t count = get32(text, kFilesAt);
    for (uint32_t f = 0; f < count; ++f) {
        if (!room(2)) return false;
        const uint16_t nameLength =
            xbbytes::getLE16(reinterpret_cast<const uint8_t*>(text.data() + at));
        at += 2;
        if (!room(nameLength + kFileFixedBytes)) return false;
        FileView file;
        file.name = text.substr(at, nameLength);
        at += nameLength;
        file.oldSize = static_cast<int64_t>(get64(text, at));
        file.newEnd = get64(text, at + 8);
        const uint32_t pieces = get32(text, at + 16);
        at += kFileFixedBytes;
        for (uint32_t p = 0; p < pieces; ++p) {
            if (!room(kPieceHeaderBytes)) return false;
            PieceView piece;
            piece.offset = get32(text, at);
            piece.count = get32(text, at + 4);
            at += kPieceHeaderBytes;
            const size_t sums = 8 * pagesOf(piece.offset, piece.count);
            if (!room(piece.count) || !room(piece.count + sums)) return false;
            piece.oldAt = at;
            piece.sumsAt = at + piece.count;
            at += piece.count + sums;
            file.pieces.push_back(piece);
        }
        files.push_back(std::move(file));
    }
    return at == length;
}

int openForWrite(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    } while (fd == -1 && errno == EINTR);
    return fd;
}

// Writes every piece's old bytes back and cuts what the change added; false when a file could
// not be put back.
bool putBack(const std::string& text, const std::vector<FileView>& files,
             const std::vector<std::string>& paths) {
    bool ok = true;
    for (size_t f = 0; f < files.size(); ++f) {
        const FileView& file = files[f];
        const int fd = openForWrite(paths[f]);
        if (fd == -1) {
            ok = false;
            continue;
        }
        for (const PieceView& p : file.pieces)
            if (!writeAll(fd, text.data() + p.oldAt, p.count, p.offset)) ok = false;
        // Only what the change added is cut: a file longer still was grown by someone after.
        struct stat st;
        if (file.oldSize >= 0 && ::fstat(fd, &st) == 0 &&
            static_cast<uint64_t>(st.st_size) <= file.newEnd && st.st_size > file.oldSize &&
            xbTruncateHandle(fd, static_cast<uint64_t>(file.oldSize)) != 0)
            ok = false;
        ::close(fd);
    }
    return ok;
}

// Whether the file still is the one the record was written for: as long as it was, and every
// page of every piece holding the bytes it held or the ones the change wrote.
bool stillMatches(const std::string& text, const FileView& file, const std::string& path) {
    const int fd = openForWrite(path);
    if (fd == -1) return false;
    XbOnExit close([fd] { ::close(fd); });
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size < (file.oldSize >= 0 ? static_cast<uint64_t>(file.oldSize) : file.newEnd))
        return false;
    std::string now;
    for (const PieceView& p : file.pieces) {
        now.assign(p.count, '\0');
        size_t got = 0;
        while (got < p.count) {
            const ssize_t n =
                ::pread(fd, now.data() + got, p.count - got, static_cast<off_t>(p.offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        bool same = true;
        size_t page = 0;
        forEachPage(p.offset, p.count, [&](size_t at, size_t n) {
            const bool old = std::memcmp(now.data() + at, text.data() + p.oldAt + at, n) == 0;
            if (!old && bytesSum(now.data() + at, n) != get64(text, p.sumsAt + 8 * page))
                same = false;
            ++page;
        });
        if (!same) return false;
    }
    return true;
}

// A file of the table's own, named bare: the table, its memo file, its production index, or
// a single-order index file beside it.
bool ownFileName(const std::string& name, const std::string& tableName) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return false;
    if (name == tableName) return true;
    const fs::path n(name), t(tableName);
    const std::string ext = xbLowerCase(n.extension().string());
    if (ext == ".ndx" || ext == ".ntx") return n.stem().string().size() > 0;
    const bool companion =
        ext == ".dbf" || ext == ".fpt" || ext == ".dbt" || ext == ".cdx" || ext == ".mdx";
    return companion && xbLowerCase(n.stem().string()) == xbLowerCase(t.stem().string());
}

std::function<void(const std::string&)>& noticeHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// Keeps a record that is not put back where it harms nothing, and says so once.
void setAside(const std::string& text, const std::string& tablePath, XbMsg msg,
              const std::string& named) {
    const std::string aside = xbJournalName(tablePath) + ".bad";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd != -1) {
        writeAll(fd, text.data(), text.size(), 0);
        xbFlushHandle(fd);
        ::close(fd);
    }
    const std::string table = fs::path(tablePath).filename().string();
    const std::string where = fs::path(aside).filename().string();
    xbJournalNotice(msg == XbMsg::JournalRefused ? xbFormat(msg, {table, named, where})
                                                 : xbFormat(msg, {table, where}));
}

}  // namespace

void xbSetJournalNotice(std::function<void(const std::string&)> notice) {
    noticeHandler() = std::move(notice);
}

void xbJournalNotice(const std::string& text) {
    if (noticeHandler())
        noticeHandler()(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

bool xbRollBackRecord(const std::string& text, const std::string& folder) {
    // A record that is not whole was being written when its writer died: no file had changed.
    std::vector<FileView> files;
    if (!xbWholeRollbackRecord(text) || !parseRecord(text, files)) return true;
    std::vector<std::string> paths;
    for (const FileView& f : files) paths.push_back(xbNameFrom(folder, f.name));
    return putBack(text, files, paths);
}

XbSettled xbSettleRecord(const std::string& text, const std::string& tablePath) {
    std::vector<FileView> files;
    if (!xbWholeRollbackRecord(text)) return XbSettled::Nothing;
    const fs::path table(tablePath);
    const std::string folder = table.parent_path().string();
    if (!parseRecord(text, files)) {
        setAside(text, tablePath, XbMsg::JournalSetAside, {});
        return XbSettled::SetAside;
    }
    std::vector<std::string> paths;
    for (const FileView& f : files) {
        const std::string path = (fs::path(folder) / f.name).string();
        struct stat st;
        if (!ownFileName(f.name, table.filename().string()) || ::lstat(path.c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode)) {
            setAside(text, tablePath, XbMsg::JournalRefused, f.name);
            return XbSettled::SetAside;
        }
        paths.push_back(path);
    }
    for (size_t f = 0; f < files.size(); ++f)
        if (!stillMatches(text, files[f], paths[f])) {
            setAside(text, tablePath, XbMsg::JournalSetAside, {});
            return XbSettled::SetAside;
        }
    if (!putBack(text, files, paths)) throw EXbError(XbMsg::AccessDenied, {folder});
    return XbSettled::RolledBack;
}

// The journal file.

XbLeftBehind xbJournalLeftBehind(const std::string& tablePath) {
    const std::string name = xbJournalName(tablePath);
    struct stat st;
    if (::stat(name.c_str(), &st) != 0 || st.st_size == 0) return kNothingLeft;
    GSO_DiskFile file(name, true, true);
    try {
        file.OpenExisting();
    } catch (const EXbError&) {
        return kNothingLeft;  // a swap at work, or gone meanwhile
    }
    // A shared writer holds the whole journal while its record is there.
    if (!file.LockWholeFile()) return kNothingLeft;
    const std::string text = readAll(file);
    file.ReleaseLock();
    if (text.empty() || (xbIsJournal(text) && !xbIsRollbackRecord(text))) return kNothingLeft;
    return xbIsSwapRecord(text) || xbWholeRollbackRecord(text) ? kChangeLeft : kTornRecordLeft;
}

XbJournal::XbJournal(const std::string& tablePath, bool shared)
    : tablePath_(xbRealPath(tablePath)) {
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
    const bool back = xbSettleRecord(readAll(*file_), tablePath_) == XbSettled::RolledBack;
    empty();
    return back;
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
