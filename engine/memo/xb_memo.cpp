/*
 * Reads and writes memo text in a file beside the table. xbOpenMemoFile picks the memo class and
 * extension from the table version. GSobjMemo itself handles 512-byte blocks whose memo runs up to
 * an end mark or, for enciphered tables, starts with a 4-byte length. A write locks the file,
 * measures the old memo, reuses its blocks when the new text fits and otherwise takes blocks at
 * the end through the next-free-block number at the start of the file, leaving the old ones
 * unfreed. Data is deciphered after reading and enciphered before writing.
 */
#include "xb_memo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "xb_bytes.h"
#include "xb_cipher.h"
#include "xb_constants.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_scope.h"
#include "xb_text.h"

std::string xbMemoFileName(const std::string& tableName, const std::string& extension) {
    const size_t slash = tableName.find_last_of("/\\");
    const size_t dot = tableName.rfind('.');
    // No extension, or a dot only in a folder name such as dir.x/file: the extension is appended
    // as given.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return tableName + extension;
    // The memo file's extension takes the letter case of the table's, as readers on
    // case-sensitive file systems look for it that way.
    const std::string tableExt = tableName.substr(dot + 1);
    std::string ext = extension;
    // DATA.DBF gives DATA.DBT and data.dbf gives data.dbt; a mixed-case or letterless extension
    // such as Dbf or 123 keeps the extension as passed.
    if (!tableExt.empty() && tableExt == xbUpperCase(tableExt) && tableExt != xbLowerCase(tableExt))
        ext = xbUpperCase(ext);
    else if (!tableExt.empty() && tableExt == xbLowerCase(tableExt) &&
             tableExt != xbUpperCase(tableExt))
        ext = xbLowerCase(ext);
    return tableName.substr(0, dot) + ext;
}

std::unique_ptr<GSobjMemo> xbOpenMemoFile(MemoOwner& table) {
    const std::string& name = table.FileName();
    switch (table.Version()) {
        case xbver::kDb3Memo:
            return std::make_unique<GSobjMemo>(table, xbMemoFileName(name, ".dbt"));
        case xbver::kDb4Memo:
            return std::make_unique<GSobjMemo4>(table, xbMemoFileName(name, ".dbt"));
        case xbver::kFoxMemo:
            return std::make_unique<GSobjFXMemo20>(table, xbMemoFileName(name, ".fpt"));
        case xbver::kVisual:
            // A Visual table without memo fields has no memo file; unknown versions also give
            // null.
            if (table.HasMemo())
                return std::make_unique<GSobjFXMemo20>(table, xbMemoFileName(name, ".fpt"));
            return nullptr;
        default:
            return nullptr;
    }
}

GSobjMemo::GSobjMemo(MemoOwner& table, const std::string& fileName)
    // An enciphered dBase III memo keeps its length in 4 bytes before the data.
    : GSobjMemo(table, fileName, ".dbt", table.IsEnciphered() ? 4 : 0) {
    openFile();
}

GSobjMemo::GSobjMemo(MemoOwner& table, const std::string& fileName, const char* extension,
                     uint32_t headerSize)
    : GSO_DiskFile(fileName, table.IsShared(), table.IsReadWrite()),
      table_(table),
      version_(table.Version()),
      headerSize_(headerSize),
      extension_(extension) {
    // The lock layout and folder are set here, before openFile runs in the outer constructor's
    // body.
    SetLockProtocol(table.LockProtocol());
    UseFolder(table.Folder());
}

void GSobjMemo::openFile() {
    OpenExisting();
    readFileHeader();
}

void GSobjMemo::readFileHeader() { blockSize_ = 512; }

void GSobjMemo::bad() const { throw EXbError(XbMsg::MemoRecordBad, {FileName()}); }

// File offsets are 32-bit: block 8388608 at 512 bytes is 2^32 and throws through bad().
uint32_t GSobjMemo::offsetOf(uint64_t block, uint64_t extra) const {
    const uint64_t off = block * blockSize_ + extra;
    if (off > 0xFFFFFFFFULL) bad();
    return static_cast<uint32_t>(off);
}

int32_t GSobjMemo::takeAtEnd(uint32_t needed, bool bigEndian) {
    uint8_t head[4];
    if (ReadAt(0, head, 4) < 4) bad();
    const uint32_t stored = bigEndian ? xbbytes::getBE32(head) : xbbytes::getLE32(head);
    // A free-block number below the first data block means a damaged header.
    if (stored < firstBlock_) bad();
    // Never inside the blocks the file holds, a partly filled last one included (that would
    // overwrite other memos), and never past the file's end (a damaged or half-written header
    // would leave a huge gap). A lone end-of-file mark behind the last whole block (a new
    // dBase III memo file) holds no memo.
    const uint32_t size = fileSize();
    uint32_t used = size;
    uint8_t last = 0;
    // The file is whole blocks plus one byte, and that byte is an end mark.
    if (used % blockSize_ == 1 && ReadAt(used - 1, &last, 1) == 1 && last == xbmemo::kEndMark)
        --used;
    const uint32_t next =
        std::max({firstBlock_, blocksFor(used), std::min(stored, blocksFor(size))});
    // A range check only: throws before the header changes when the new end would pass a 32-bit
    // offset.
    offsetOf(static_cast<uint64_t>(next) + needed);
    if (bigEndian)
        xbbytes::putBE32(head, next + needed);
    else
        xbbytes::putLE32(head, next + needed);
    // The header moves past the new blocks before the memo itself is written, while the memo file
    // lock is held.
    WriteAt(0, head, 4);
    return static_cast<int32_t>(next);
}

void GSobjMemo::SetLockProtocol(TxbLokProtocol protocol) { layout_ = xbLockLayoutOf(protocol); }

void GSobjMemo::LockMemoFile() {
    if (!IsShared()) {
        LockRange(0, 1);  // counts only; keeps the release in WriteMemo balanced
        return;
    }
    // Shared: tries xb::kLockAttempts times with a pause between; an invalid layout never locks
    // and ends in the error.
    for (int attempt = 0; attempt < xb::kLockAttempts; ++attempt) {
        if (layout_.valid && LockRange(layout_.fileLockOffset, layout_.fileLockLength)) return;
        xbPause(xb::kLockWaitStepMs);
    }
    throw EXbError(XbMsg::CanNotLock, {FileName()});
}

void GSobjMemo::readWork(int32_t block) {
    if (block < 0 || static_cast<uint32_t>(block) < firstBlock_) bad();
    const uint32_t off = offsetOf(static_cast<uint32_t>(block));
    // Zeroed first so that a short read near the end of the file leaves zeros, not old data, after
    // what was read.
    std::memset(work_, 0, sizeof work_);
    workValid_ = ReadAt(off, work_, sizeof work_);
    // The read has to hold at least the length header and must not be empty.
    if (workValid_ < headerSize_ || workValid_ == 0) bad();
}

uint32_t GSobjMemo::BlockDataLength() {
    // Only the 4-byte header form stores a length, giving the header plus the data length from
    // work_; 0 tells MemoLength to scan for the end mark.
    if (headerSize_ == 4) return headerSize_ + xbbytes::getLE32(work_);
    return 0;
}

uint32_t GSobjMemo::MemoLength(int32_t block) {
    // Block 0 is no memo: the header size alone, so MemoDataSize and ReadMemo see no data.
    if (block == 0) return headerSize_;
    readWork(block);
    const uint32_t size = fileSize();
    const uint32_t start = offsetOf(static_cast<uint32_t>(block));
    uint32_t length = BlockDataLength();
    if (length != 0) {
        // A stored length reaching past the file's end counts as damage.
        if (length < headerSize_ || static_cast<uint64_t>(start) + length > size) bad();
        return length;
    }
    // No block header: the memo runs up to its first end mark, at most 65,519 bytes.
    std::vector<char> buf(blockSize_);
    uint32_t counted = 0;
    uint32_t off = start;
    while (counted < xbmemo::kDb3MaxLength) {
        const uint32_t got = ReadAt(off, buf.data(), blockSize_);
        if (got == 0) bad();  // the end of the file came before the end mark
        const void* mark = std::memchr(buf.data(), xbmemo::kEndMark, got);
        const uint32_t run =
            mark ? static_cast<uint32_t>(static_cast<const char*>(mark) - buf.data()) : got;
        counted += run;
        if (mark) break;
        off += got;
    }
    // counted can pass the limit by up to one block's run before the loop stops, so it is capped
    // here.
    return std::min(counted, xbmemo::kDb3MaxLength);
}

uint32_t GSobjMemo::MemoDataSize(int32_t block) {
    if (block == 0) return 0;
    return MemoLength(block) - headerSize_;
}

uint32_t GSobjMemo::ReadMemo(char* buffer, int32_t block, uint32_t length) {
    if (length == 0) return 0;
    // Block 0 with room in the buffer gives an empty zero-terminated string.
    if (block == 0) {
        buffer[0] = 0;
        return 0;
    }
    const uint32_t n = std::min(length, MemoDataSize(block));
    if (n == 0) return 0;
    if (ReadAt(offsetOf(static_cast<uint32_t>(block), headerSize_), buffer, n) < n) bad();
    // Only the data bytes are deciphered; the length header is never read into the buffer.
    if (table_.IsEnciphered()) xbCipher(table_.ReadPassword(), buffer, n);
    return n;
}

std::string GSobjMemo::ReadMemoText(int32_t block) {
    std::string text(MemoDataSize(block), '\0');
    if (!text.empty())
        text.resize(ReadMemo(text.data(), block, static_cast<uint32_t>(text.size())));
    return text;
}

bool GSobjMemo::CanHold(const char* data, uint32_t length) const {
    if (headerSize_ == 4) return true;  // the length is stored, nothing is scanned
    // A scanned memo ends at its first end mark, so text holding one, or longer than the scan
    // limit, could not be read back.
    return length <= xbmemo::kDb3MaxLength &&
           std::memchr(data, xbmemo::kEndMark, length) == nullptr;
}

int32_t GSobjMemo::WriteMemo(const char* buffer, int32_t block, uint32_t length) {
    if (length == 0 && block == 0) return 0;
    if (!CanHold(buffer, length)) bad();
    LockMemoFile();
    // Releases the lock on every way out, thrown errors included.
    XbOnExit level([this] { ReleaseLock(); });
    // Measured before AllocateBlocks, which clears work_ and may move currentBlock_.
    const uint32_t oldLength = block != 0 ? MemoLength(block) : 0;
    // Blocks the old memo surely occupies: rounding down keeps an in-place rewrite inside
    // memos of writers that need one end-mark byte less.
    occupied_ = block != 0 ? blocksFor(oldLength) : 0;
    currentBlock_ = block;
    AllocateBlocks(length);

    const uint32_t tail = headerSize_ == 8 ? 0 : 2;  // dBase III end marks
    const uint32_t blocks = blocksFor(static_cast<uint64_t>(headerSize_) + length + tail);
    // Whole blocks, zero-filled past the end marks, so the tail of the last block is rewritten as
    // well.
    std::vector<uint8_t> out(static_cast<size_t>(blocks) * blockSize_, 0);
    std::memcpy(out.data(), work_, headerSize_);
    if (length) std::memcpy(out.data() + headerSize_, buffer, length);
    // Only the data is enciphered; the length header copied from work_ stays plain.
    if (table_.IsEnciphered())
        xbCipher(table_.WritePassword(), reinterpret_cast<char*>(out.data() + headerSize_), length);
    PutEndMark(out.data(), headerSize_ + length);
    WriteAt(offsetOf(static_cast<uint32_t>(currentBlock_)), out.data(),
            static_cast<uint32_t>(out.size()));
    return currentBlock_;
}

void GSobjMemo::AllocateBlocks(uint32_t dataLength) {
    const uint32_t needed = blocksFor(static_cast<uint64_t>(headerSize_) + dataLength + 2);
    // New blocks at the end when there is no memo yet or its old blocks are too few; the old ones
    // are left as they are.
    if (currentBlock_ == 0 || needed > occupied_) currentBlock_ = takeAtEnd(needed, false);
    std::memset(work_, 0, sizeof work_);
    // The enciphered form records the data length in the header that WriteMemo copies from work_.
    if (headerSize_ == 4) xbbytes::putLE32(work_, dataLength);
}

// Blocks given up in this format are never reused, so there is nothing to record.
void GSobjMemo::FreeBlocks(int32_t) {}

void GSobjMemo::PutEndMark(uint8_t* block, uint32_t position) {
    block[position] = xbmemo::kEndMark;
    block[position + 1] = xbmemo::kEndMark;
}

void GSobjMemo::RenameMemo(const std::string& tableNewName) {
    RenameTo(xbMemoFileName(tableNewName, extension_));
    uint8_t head[32];
    const uint32_t got = ReadAt(0, head, sizeof head);
    if (got < 17) bad();
    // Bytes 8 to 16 are cleared, then up to 8 bytes of the new bare name go at offset 8; the rest
    // of the header that was read is written back unchanged.
    std::memset(head + 8, 0, 9);
    const std::string bare = BareFileName(tableNewName);
    std::memcpy(head + 8, bare.data(), std::min<size_t>(bare.size(), 8));
    WriteAt(0, head, got);
}
