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
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_failure.h"
#include "xb_fault.h"
#include "xb_file_calls.h"
#include "xb_scope.h"
#include "xb_swap.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace {

// Layout: magic, total length, file count, check sum; then per file its name, its identity,
// the length to cut back to, the end of the change's writes and its pieces (offset, count, old
// bytes, then a check sum of the new bytes for each page of the file the piece touches).
constexpr char kMagic[] = "XBUNDO3\n";
constexpr size_t kMagicBytes = sizeof kMagic - 1;
constexpr size_t kLengthAt = kMagicBytes, kFilesAt = kLengthAt + 4, kSumAt = kFilesAt + 4;
constexpr size_t kHeaderBytes = kSumAt + 8;
constexpr size_t kFileFixedBytes = 8 + 8 + 8 + 4;  // identity, old size, new end, piece count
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

// Records set aside beside one journal before the notice says none more could be.
constexpr int kMostSetAside = 100;

}  // namespace

// Which file of the table it is, the record's file number tells.
bool xbOwnFileName(const std::string& name, const std::string& tableName) {
    if (!XbDataFolder::IsBareName(name)) return false;
    if (name == tableName) return true;
    const fs::path n(name), t(tableName);
    const std::string ext = xbLowerCase(n.extension().string());
    if (ext == ".cdx" || ext == ".mdx" || ext == ".ndx" || ext == ".ntx")
        return n.stem().string().size() > 0;
    const bool memo = ext == ".fpt" || ext == ".dbt";
    return memo && xbLowerCase(n.stem().string()) == xbLowerCase(t.stem().string());
}

// An index of another name may belong to any table: a file planted under such a name must not
// let a journal be read further.
bool xbNamedAfterTable(const std::string& name, const std::string& tableName) {
    if (name == tableName) return true;
    const fs::path n(name), t(tableName);
    return xbOwnFileName(name, tableName) &&
           xbLowerCase(n.stem().string()) == xbLowerCase(t.stem().string());
}

std::string xbJournalName(const std::string& tablePath) {
    fs::path p(tablePath);
    p.replace_extension(".jnl");
    return p.string();
}

uint64_t xbFileIdentity(int handle) {
    struct stat st;
    return ::fstat(handle, &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

// The record.

XbJournalWriter::XbJournalWriter(std::string& out, const std::string& folder)
    : out_(out), folder_(folder) {
    out_.assign(kHeaderBytes, '\0');
    std::memcpy(out_.data(), kMagic, kMagicBytes);
}

void XbJournalWriter::File(const std::string& path, uint64_t identity) {
    // Files of the table's folder by their bare names (given so, or by a path there), so that
    // the record holds however the folder is reached; any other is named whole, and never put
    // back.
    const std::string name = xbFolderOfPath(path) == folder_ ? xbNameOfPath(path) : path;
    const size_t at = out_.size();
    out_.resize(at + 2);
    xbbytes::putLE16(reinterpret_cast<uint8_t*>(out_.data() + at),
                     static_cast<uint16_t>(name.size()));
    out_ += name;
    const size_t identityAt = out_.size();
    out_.resize(identityAt + kFileFixedBytes);
    put64(out_, identityAt, identity);
    fileAt_ = identityAt + 8;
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
    uint64_t identity = 0;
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
        file.identity = get64(text, at);
        file.oldSize = static_cast<int64_t>(get64(text, at + 8));
        file.newEnd = get64(text, at + 16);
        const uint32_t pieces = get32(text, at + 24);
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

// Writes every piece's old bytes back and cuts what the change added; false when a file could
// not be put back.
bool putBack(const std::string& text, const std::vector<FileView>& files,
             const std::vector<int>& handles) {
    bool ok = true;
    for (size_t f = 0; f < files.size(); ++f) {
        const FileView& file = files[f];
        const int fd = handles[f];
        for (const PieceView& p : file.pieces)
            if (!writeAll(fd, text.data() + p.oldAt, p.count, p.offset)) ok = false;
        // Only what the change added is cut: a file longer still was grown by someone after.
        struct stat st;
        if (file.oldSize >= 0 && ::fstat(fd, &st) == 0 &&
            static_cast<uint64_t>(st.st_size) <= file.newEnd && st.st_size > file.oldSize &&
            xbTruncateHandle(fd, static_cast<uint64_t>(file.oldSize)) != 0)
            ok = false;
    }
    return ok;
}

// Whether the file still is the one the record was written for: as long as it was, and every
// page of every piece holding the bytes it held or the ones the change wrote.
bool stillMatches(const std::string& text, const FileView& file, int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_ino) != file.identity) return false;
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

// The most a record of the table could hold: every old byte of the table's own files, with
// room for its names, pieces and page sums. Only bytes a file holds count, the table's too: a
// file made large with nothing written (a sparse one) would let a planted record be read whole.
uint64_t largestRecord(const XbDataFolder& folder, const std::string& tableName) {
    uint64_t most = 1 << 20;
    for (const std::string& name : folder.Entries()) {
        struct stat st;
        if (!xbNamedAfterTable(name, tableName) || !folder.Stat(name, st) || !S_ISREG(st.st_mode))
            continue;
        const auto held =
            std::min(static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_blocks) * 512);
        most += 2 * held;
    }
    return most;
}

std::function<void(const std::string&)>& noticeHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

}  // namespace

namespace {

// A name read from a record, shown whole: a control byte (a NUL above all, which would cut the
// text where it is shown) as \xNN.
std::string visibleName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool xbSetAsideFile(GSO_DiskFile& file, const std::string& tablePath, XbMsg msg,
                    const std::string& named) {
    // Renamed to a name of its own ("<journal>.bad", else "<journal>.2.bad", ...), never over
    // one that is there, and never copied: whatever the file is (a link planted under the
    // journal's name included) keeps its bytes, its owner and its rights, and nothing of it is
    // written anywhere. Only while its name still is the file open.
    const auto folder = file.Folder();
    const std::string name = xbNameOfPath(file.FileName());
    const std::string journal = xbNameOfPath(xbJournalName(tablePath));
    std::string aside = journal + ".bad";
    std::string refused;
    bool moved = false;
    if (folder->NamesHandle(name, file.Handle())) {
        int error = 0;
        for (int n = 2; n <= kMostSetAside + 1 && !moved; ++n) {
            moved = folder->RenameNoReplace(name, aside);
            error = errno;
            if (!moved && error != EEXIST) break;
            if (!moved) aside = journal + "." + std::to_string(n) + ".bad";
        }
        if (moved) {
            folder->Sync();
        } else {
            refused =
                " (" +
                xbFailureText(
                    EXbError(XbMsg::RenameError, {folder->PathOf(name)}).WithSystemError(error)) +
                ")";
        }
    }
    const std::string table = xbNameOfPath(tablePath);
    xbJournalNotice((msg == XbMsg::JournalRefused
                         ? xbFormat(msg, {table, visibleName(named), aside})
                         : xbFormat(msg, {table, aside})) +
                    refused);
    return moved;
}

void xbSetJournalNotice(std::function<void(const std::string&)> notice) {
    noticeHandler() = std::move(notice);
}

void xbJournalNotice(const std::string& text) {
    if (noticeHandler())
        noticeHandler()(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

bool xbRollBackRecord(const std::string& text, const std::vector<int>& handles) {
    // A record that is not whole was being written when its writer died: no file had changed.
    std::vector<FileView> files;
    if (!xbWholeRollbackRecord(text) || !parseRecord(text, files)) return true;
    return files.size() == handles.size() && putBack(text, files, handles);
}

namespace {

// Why a record is not put back: its notice, and the name it refused.
struct Refusal {
    XbMsg msg = XbMsg::JournalSetAside;
    std::string named;
};

// Puts a whole record back when it names nothing but the table's own files, by bare names of the
// exact case, in that folder, every one of them there as a regular file, and every file still is
// the one it was written for (its file number, its length, and each page it covers holding the
// old bytes or the new); else no file changes and `why` says why. Raises "Access denied" when a
// file could not be put back.
XbSettled settleRecord(const std::string& text, const XbDataFolder& folder,
                       const std::string& tablePath, Refusal& why) {
    std::vector<FileView> files;
    if (!xbWholeRollbackRecord(text)) return XbSettled::Nothing;
    if (!parseRecord(text, files)) return XbSettled::SetAside;
    const std::string tableName = xbNameOfPath(tablePath);
    // Each file is opened once, by its bare name and not through a link; what is checked is
    // what is written.
    std::vector<int> handles;
    XbOnExit close([&handles] {
        for (int fd : handles) ::close(fd);
    });
    for (const FileView& f : files) {
        int fd = -1;
        try {
            if (xbOwnFileName(f.name, tableName)) fd = folder.Open(f.name, O_RDWR);
        } catch (const EXbError&) {
        }
        if (fd == -1) {
            why = {XbMsg::JournalRefused, f.name};
            return XbSettled::SetAside;
        }
        handles.push_back(fd);
    }
    for (size_t f = 0; f < files.size(); ++f)
        if (!stillMatches(text, files[f], handles[f])) return XbSettled::SetAside;
    if (!putBack(text, files, handles)) throw EXbError(XbMsg::AccessDenied, {folder.Path()});
    return XbSettled::RolledBack;
}

}  // namespace

void xbReadTableAsBefore(const std::string& tablePath,
                         const std::shared_ptr<XbDataFolder>& folder) {
    GSO_DiskFile journal(folder, xbNameOfPath(xbJournalName(tablePath)), true, false);
    std::string text;
    try {
        journal.OpenExisting();
        bool tooLarge = false;
        text = xbReadJournalRecord(journal, tablePath, tooLarge);
        if (tooLarge) text.clear();
    } catch (const EXbError& e) {
        if (e.Code() == XbMsg::NotARegularFile) throw;
        return;
    }
    // An emptied journal, or a record its writer died writing: no file had changed.
    std::vector<FileView> files;
    if (!xbWholeRollbackRecord(text) || !parseRecord(text, files)) return;
    const std::string tableName = xbNameOfPath(tablePath);
    std::vector<int> handles;
    XbOnExit close([&handles] {
        for (int fd : handles) ::close(fd);
    });
    bool fits = true;
    for (const FileView& f : files) {
        int fd = -1;
        try {
            if (xbOwnFileName(f.name, tableName)) fd = folder->Open(f.name, O_RDONLY);
        } catch (const EXbError&) {
        }
        if (fd == -1 || !stillMatches(text, f, fd)) fits = false;
        if (fd != -1) handles.push_back(fd);
    }
    // One that does not fit is judged on a writable disk; the files are read as they lie.
    for (size_t f = 0; fits && f < files.size(); ++f) {
        struct stat st;
        if (::fstat(handles[f], &st) != 0) continue;
        std::vector<std::pair<uint32_t, std::string>> pieces;
        for (const PieceView& p : files[f].pieces)
            pieces.emplace_back(p.offset, text.substr(p.oldAt, p.count));
        xbReadAsBefore(st.st_dev, st.st_ino, files[f].oldSize, pieces);
    }
    xbJournalNotice(xbFormat(XbMsg::ReadOnlyChangeLeft, {tableName}));
}

std::string xbReadJournalRecord(GSO_DiskFile& file, const std::string& tablePath, bool& tooLarge) {
    tooLarge = false;
    std::string text(kHeaderBytes, '\0');
    text.resize(file.ReadOnceAt(0, text.data(), kHeaderBytes));
    if (text.size() < kHeaderBytes || !xbIsRollbackRecord(text)) return text;
    const uint32_t length = get32(text, kLengthAt);
    if (length <= kHeaderBytes) return text;
    // A record longer than its file was never written whole: no room is taken for it.
    struct stat st;
    const uint64_t onDisk =
        ::fstat(file.Handle(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    if (length > std::max<uint64_t>(onDisk, file.SizeOfFile())) return text;
    if (length > largestRecord(*file.Folder(), xbNameOfPath(tablePath))) {
        tooLarge = true;
        return text;
    }
    text.resize(length);
    text.resize(kHeaderBytes +
                file.ReadOnceAt(kHeaderBytes, text.data() + kHeaderBytes, length - kHeaderBytes));
    return text;
}

XbSettled xbSettleJournal(GSO_DiskFile& file, const std::string& tablePath) {
    bool tooLarge = false;
    const std::string text = xbReadJournalRecord(file, tablePath, tooLarge);
    Refusal why{XbMsg::JournalTooLarge, {}};
    if (!tooLarge) {
        why.msg = XbMsg::JournalSetAside;
        const XbSettled settled = settleRecord(text, *file.Folder(), tablePath, why);
        if (settled != XbSettled::SetAside) return settled;
    }
    xbSetAsideFile(file, tablePath, why.msg, why.named);
    return XbSettled::SetAside;
}

// The journal file.

namespace {

XbLeftBehind leftIn(GSO_DiskFile& file, const std::string& tablePath) {
    try {
        file.OpenExisting();
    } catch (const EXbError& e) {
        if (e.Code() == XbMsg::NotARegularFile) throw;
        return kNothingLeft;  // no folder, a swap at work, or gone meanwhile
    }
    // A shared writer holds the whole journal while its record is there.
    if (!file.LockWholeFile()) return kNothingLeft;
    bool tooLarge = false;
    const std::string text = xbReadJournalRecord(file, tablePath, tooLarge);
    file.ReleaseLock();
    if (text.empty() || (xbIsJournal(text) && !xbIsRollbackRecord(text))) return kNothingLeft;
    if (xbIsSwapRecord(text) || tooLarge || xbWholeRollbackRecord(text)) return kChangeLeft;
    return xbIsRollbackRecord(text) ? kTornRecordLeft : kNotAJournal;
}

}  // namespace

XbLeftBehind xbJournalLeftBehind(const std::string& tablePath) {
    const std::string name = xbJournalName(tablePath);
    try {
        // Looked for and opened there, never by path, and by its exact name.
        GSO_DiskFile file(XbDataFolder::Of(name), xbNameOfPath(name), true, true);
        return leftIn(file, tablePath);
    } catch (const EXbError& e) {
        if (e.Code() == XbMsg::NotARegularFile) throw;
        return kNothingLeft;  // no folder
    }
}

XbJournal::XbJournal(const std::string& tablePath, bool shared,
                     std::shared_ptr<XbDataFolder> folder)
    : tablePath_(tablePath),
      folder_(xbFolderOfPath(xbJournalName(tablePath))),
      open_(folder ? std::move(folder) : XbDataFolder::Of(tablePath)) {
    open(shared);
}

void XbJournal::open(bool shared) {
    const std::string name = xbJournalName(tablePath_);
    const std::string bare = xbNameOfPath(name);
    for (int attempt = 0; attempt < xb::kLockAttempts; ++attempt) {
        // Made new when missing; one that is there is opened as it is (a record a dead writer
        // left must stay for its roll-back).
        const int fd = open_->Open(bare, O_RDWR | O_CREAT | O_EXCL);
        if (fd == -1 && errno != EEXIST) {
            const int error = errno;
            throw EXbError(XbMsg::CouldNotCreate, {name}).WithSystemError(error);
        }
        if (fd != -1) ::close(fd);
        auto file = std::make_unique<GSO_DiskFile>(open_, bare, shared, true);
        try {
            file->OpenExisting();
        } catch (const EXbError& e) {
            // Being removed by the last one to close it, or a swap at work.
            if (e.Code() != XbMsg::AccessDenied && e.Code() != XbMsg::FileNotFound) throw;
            xbPause(xb::kLockWaitStepMs);
            continue;
        }
        // Removed after it was opened: the file under the name is another one.
        if (open_->NamesHandle(bare, file->Handle())) {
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
        // that nobody else shares says it is the last. It is looked at only under that lock: a
        // writer that wrote its record before it and died leaves the record for the next open.
        // It goes from the folder it is in, and only while its name there still is this file.
        const std::string bare = xbNameOfPath(file_->FileName());
        if (xbfault::gBeforeJournalCloseLock) xbfault::gBeforeJournalCloseLock(file_->FileName());
        if (file_->LockCount() == 0 &&
            xbLockHandle(file_->Handle(), xb::kOpenSentinelOffset, 1, true) && !Left() &&
            open_->NamesHandle(bare, file_->Handle()))
            open_->Remove(bare);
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
        if (file_->LockWholeFile()) {
            // Set aside under its name by another writer since it was opened: what is written
            // goes to the journal that has the name now.
            if (named()) return;
            file_->ReleaseLock();
            open(true);
            continue;
        }
        xbPause(xb::kLockWaitStepMs);
    }
    throw EXbError(XbMsg::InUseByOther, {tablePath_});
}

bool XbJournal::named() const {
    return open_->NamesHandle(xbNameOfPath(file_->FileName()), file_->Handle());
}

bool XbJournal::rollBackHeld() {
    while (Left()) {
        const XbSettled settled = xbSettleJournal(*file_, tablePath_);
        if (settled != XbSettled::SetAside || named()) {
            empty();
            return settled == XbSettled::RolledBack;
        }
        // The record went aside with the file: the journal is made again and taken.
        const bool shared = file_->IsShared();
        file_->ReleaseLock();
        open(shared);
        take();
    }
    return false;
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
        if (file_->IsShared() && rollBackHeld()) throw EXbError(XbMsg::InUseByOther, {tablePath_});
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
