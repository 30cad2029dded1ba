#include "xb_dbf.h"

#include <sys/time.h>
#include <time.h>

#include <algorithm>
#include <cstring>

#include "xb_bytes.h"
#include "xb_cipher.h"
#include "xb_codepage.h"
#include "xb_constants.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_memo.h"
#include "xb_restore_record.h"
#include "xb_scope.h"
#include "xb_swap.h"
#include "xb_text.h"

namespace {

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kDescriptorSize = 32;
constexpr uint32_t kVisualExtra = 263;  // the area behind the field list of version 0x30

bool knownVersion(uint8_t v) {
    return v == xbver::kPlain3 || v == xbver::kPlain4 || v == xbver::kVisual ||
           v == xbver::kDb3Memo || v == xbver::kDb4Memo || v == xbver::kFoxMemo;
}

// Bytes a binary field of a version 0x30 table needs; 0 for fields stored as text.
uint32_t binaryWidthNeeded(char type) {
    switch (type) {
        case 'B':
        case 'T':
        case 'Y':
            return 8;
        case 'I':
        case 'M':
        case 'G':
            return 4;
        default:
            return 0;
    }
}

// Where record n starts; false when it lies beyond the 32-bit offsets of the file object.
bool recordOffsetIn(uint32_t headerLength, uint32_t recordLength, int32_t n, uint32_t& offset) {
    const uint64_t off = headerLength + static_cast<uint64_t>(n - 1) * recordLength;
    if (off + recordLength + 1 > 0xFFFFFFFFULL) return false;
    offset = static_cast<uint32_t>(off);
    return true;
}

// As recordOffsetIn, refused with an error.
uint32_t recordOffset(uint32_t headerLength, uint32_t recordLength, int32_t n,
                      const std::string& file) {
    uint32_t off = 0;
    if (!recordOffsetIn(headerLength, recordLength, n, off))
        throw EXbError(XbMsg::RecordNotInTable, {std::to_string(n), file});
    return off;
}

// The 32 header bytes as the file holds them now.
void readHeaderBytes(GSO_DiskFile& file, uint8_t* buf) {
    if (file.ReadAt(0, buf, kHeaderSize) < kHeaderSize)
        throw EXbError(XbMsg::ReadError, {file.FileName()});
}

}  // namespace

struct tm xbLocalNow(int& milliseconds) {
    struct timeval tv;
    ::gettimeofday(&tv, nullptr);
    // Every shared append stamps the header: the calendar is worked out once a second.
    thread_local time_t second = -1;
    thread_local struct tm lt;
    if (tv.tv_sec != second) {
        ::localtime_r(&tv.tv_sec, &lt);
        second = tv.tv_sec;
    }
    milliseconds = static_cast<int>(tv.tv_usec / 1000);
    return lt;
}

void xbPutHeaderDate(uint8_t* header, const struct tm& when) {
    header[1] = static_cast<uint8_t>((when.tm_year + 1900) % 100);
    header[2] = static_cast<uint8_t>(when.tm_mon + 1);
    header[3] = static_cast<uint8_t>(when.tm_mday);
}

GSO_dBaseDBF::GSO_dBaseDBF(const std::string& fileName, bool shared, bool readWrite,
                           const std::string& password)
    : GSO_DiskFile(WithDefaultExtension(fileName, ".DBF"), shared, readWrite),
      readPassword_(password),
      writePassword_(password) {
    alias_ = xbUpperCase(BareFileName(FileName()));
    SetLockProtocol(TxbLokProtocol::Default);
    // A restore of the folder that died part way is finished or undone before any of its
    // tables is read, so that nothing reads or changes a half-restored folder.
    xbSettleRestore(FileName());
    // A copy killed before its table was renamed in leaves no table, only its record: the
    // open finishes it or removes its staged files.
    // The folder is opened once: what is settled here is what the table opens.
    std::shared_ptr<XbDataFolder> folder;
    try {
        folder = Folder();
    } catch (const EXbError&) {
    }
    if (folder && !Exists() && xbSwapPending(FileName(), folder)) xbSettleSwap(FileName(), folder);
    OpenExisting();
    // A replacement of the table's files that a process left unfinished is settled first (and
    // one under way waited for): only then are the files one set.
    if (xbSwapPending(FileName(), Folder()) || xbRestorePending(FileName())) {
        CloseFile();
        xbSettleRestore(FileName());
        xbSettleSwap(FileName(), Folder());
        OpenExisting();
    }

    if (ReadAt(0, header_, kHeaderSize) < kHeaderSize)
        throw EXbError(XbMsg::ReadError, {FileName()});
    version_ = header_[0];
    if (!knownVersion(version_)) throw EXbError(XbMsg::HeaderInvalid, {FileName()});

    enciphered_ = header_[15] != 0;
    if (enciphered_ && password.empty()) throw EXbEncryption(XbMsg::NoPassword, {FileName()});
    if (!enciphered_ && !password.empty())
        throw EXbEncryption(XbMsg::PasswordForPlain, {FileName()});

    headerLength_ = xbbytes::getLE16(header_ + 8);
    recordLength_ = xbbytes::getLE16(header_ + 10);
    const uint32_t extra = version_ == xbver::kVisual ? kVisualExtra : 0;
    // Nothing read from the file is trusted: the header must hold its own field list, the
    // records must have a length, and the file must be long enough for the header.
    if (headerLength_ < kHeaderSize + 1 + extra || recordLength_ == 0 ||
        headerLength_ > SizeOfFile())
        throw EXbError(XbMsg::HeaderInvalid, {FileName()});
    // Every descriptor that fits; the list ends at its 0x0D mark or, in files of writers that
    // leave the mark out, where the header ends.
    fieldCount_ = static_cast<int>((headerLength_ - kHeaderSize - extra) / kDescriptorSize);

    descriptors_.assign(static_cast<size_t>(fieldCount_) * kDescriptorSize, 0);
    if (fieldCount_ > 0) {
        const uint32_t area = static_cast<uint32_t>(descriptors_.size());
        if (ReadAt(kHeaderSize, descriptors_.data(), area) < area)
            throw EXbError(XbMsg::ReadError, {FileName()});
        if (enciphered_)
            xbCipher(readPassword_, reinterpret_cast<char*>(descriptors_.data()), area);
        // Some writers leave room behind the field list (a 263-byte area, as version 0x30
        // has): the list ends at its 0x0D mark.
        bool marked = false;
        for (int n = 1; n <= fieldCount_ && !marked; ++n)
            if (Descriptor(n)[0] == 0x0D) {
                fieldCount_ = n - 1;
                descriptors_.resize(static_cast<size_t>(fieldCount_) * kDescriptorSize);
                marked = true;
            }
        // Without a mark among them, the descriptors must fill the header, or the mark
        // must follow them.
        uint8_t end = 0x0D;
        if (!marked && (headerLength_ - kHeaderSize - extra) % kDescriptorSize != 0 &&
            !enciphered_ && (ReadAt(kHeaderSize + area, &end, 1) < 1 || end != 0x0D))
            throw EXbError(XbMsg::HeaderInvalid, {FileName()});
    }
    validateFieldList();

    record_.assign(recordLength_ + 1, ' ');
    record_[recordLength_] = static_cast<char>(xb::kRecordEndMark);
    saved_ = record_;
    cipher_ = record_;
    current_ = record_.data();
    fieldChanged_.assign(static_cast<size_t>(fieldCount_) + 1, 0);

    flagBits_ = header_[28] & 0x07;
    hasMemo_ = version_ == xbver::kDb3Memo || version_ == xbver::kDb4Memo ||
               version_ == xbver::kFoxMemo ||
               (version_ == xbver::kVisual && (header_[28] & 0x02) != 0);
    currentRecord_ = 0;
    eof_ = false;
    bof_ = true;
    recountFromFileSize();
    RefreshHeader();
    RecordEvent(xbev::kOpened, 0);
}

GSO_dBaseDBF::~GSO_dBaseDBF() { closeTable(); }

void GSO_dBaseDBF::closeTable() noexcept {
    try {
        if (headerChanged_ && IsReadWrite() && !IsClosed()) {
            tableLocked_ = false;  // the close below drops any lock still held
            RefreshHeader();
            WriteOutPending();  // the records before the header that counts them
            WriteHeader();
        }
    } catch (...) {
    }
    memo_.reset();
    try {
        CloseFile();
    } catch (...) {
    }
}

void GSO_dBaseDBF::validateFieldList() {
    uint32_t sum = 1, plainSum = 1;
    bool fits = true;
    for (int n = 1; n <= fieldCount_; ++n) {
        const uint8_t* d = Descriptor(n);
        const char type = static_cast<char>(d[11]);
        uint32_t width = d[16];
        if (type == 'C') width += 256u * d[17];
        if (version_ == xbver::kVisual && width < binaryWidthNeeded(type)) fits = false;
        sum += width;
        plainSum += d[16];
    }
    if (sum == recordLength_ && fits) return;
    // Some writers leave a stray byte where long character fields keep their width's high
    // byte; when the plain widths add up exactly, they are the widths.
    if (plainSum == recordLength_ && fits && !enciphered_) {
        for (int n = 1; n <= fieldCount_; ++n)
            if (Descriptor(n)[11] == 'C') Descriptor(n)[17] = 0;
        return;
    }
    // A wrong key deciphers the field list into nonsense that does not add up.
    if (enciphered_) throw EXbEncryption(XbMsg::InvalidPassword, {FileName()});
    throw EXbError(XbMsg::HeaderInvalid, {FileName()});
}

void GSO_dBaseDBF::recountFromFileSize() {
    const uint32_t size = SizeOfFile();
    recordCount_ =
        size > headerLength_ ? static_cast<int32_t>((size - headerLength_) / recordLength_) : 0;
}

void GSO_dBaseDBF::RefreshHeader() {
    if (!IsShared()) return;
    uint8_t buf[kHeaderSize];
    readHeaderBytes(*this, buf);
    std::memcpy(header_, buf, kHeaderSize);
    recountFromFileSize();
}

void GSO_dBaseDBF::refreshForAppend() {
    if (!IsShared()) return;
    uint8_t buf[kHeaderSize];
    readHeaderBytes(*this, buf);
    std::memcpy(header_, buf, kHeaderSize);
    XbUndoLog* undo = UndoLog();
    if (undo) undo->Known(*this, 0, buf, kHeaderSize);
    // The count follows the file size. Where the header's count puts the end mark, a read of
    // two bytes that gets one gives the size and the byte the record overwrites at once.
    const uint64_t end = headerLength_ + uint64_t{xbbytes::getLE32(buf + 4)} * recordLength_;
    uint8_t probe[2];
    if (end < 0xFFFFFFFFULL && ReadOnceAt(static_cast<uint32_t>(end), probe, 2) == 1) {
        recordCount_ = static_cast<int32_t>((end + 1 - headerLength_) / recordLength_);
        if (undo) {
            undo->KnownSize(*this, end + 1);
            undo->Known(*this, static_cast<uint32_t>(end), probe, 1);
        }
        return;
    }
    recountFromFileSize();
}

void GSO_dBaseDBF::reloadHeader() {
    uint8_t buf[kHeaderSize];
    readHeaderBytes(*this, buf);
    // The replaced file must have the layout this object was opened with.
    if (xbbytes::getLE16(buf + 8) != headerLength_ || xbbytes::getLE16(buf + 10) != recordLength_)
        throw EXbError(XbMsg::HeaderInvalid, {FileName()});
    std::memcpy(header_, buf, kHeaderSize);
    recountFromFileSize();
    endMarkAt_ = 0;
}

void GSO_dBaseDBF::dropMemoFile() { memo_.reset(); }

void GSO_dBaseDBF::WriteHeader() {
    if (!IsReadWrite() || !headerChanged_ || tableLocked_) return;
    int ms;
    const struct tm lt = xbLocalNow(ms);
    xbPutHeaderDate(header_, lt);
    xbbytes::putLE32(header_ + 4, static_cast<uint32_t>(recordCount_));
    header_[15] = enciphered_ ? 1 : 0;
    const uint32_t stamp =
        ((static_cast<uint32_t>(lt.tm_hour) * 64 + static_cast<uint32_t>(lt.tm_min)) * 64 +
         static_cast<uint32_t>(lt.tm_sec)) *
            1024 +
        static_cast<uint32_t>(ms);
    xbbytes::putLE32(header_ + 16, stamp);
    xbbytes::putLE32(header_ + 20, static_cast<uint32_t>(userNumber_));
    header_[28] = flagBits_;
    WriteAt(0, header_, kHeaderSize);
    headerChanged_ = false;
}

bool GSO_dBaseDBF::RecordEvent(XbRecordEvent event, int32_t) {
    if (event == xbev::kAfterRead || event == xbev::kAfterWrite) {
        recordModified_ = false;
        if (tableState_ != xbstate::kKeyChange) tableState_ = xbstate::kNormal;
    }
    return true;
}

void GSO_dBaseDBF::readRecordAt(int32_t target) {
    const uint32_t off = recordOffset(headerLength_, recordLength_, target, FileName());
    if (ReadAt(off, record_.data(), recordLength_) < recordLength_)
        throw EXbError(XbMsg::ReadError, {FileName()});
    if (enciphered_) xbCipher(readPassword_, record_.data(), recordLength_);
}

void GSO_dBaseDBF::PrefetchRecord(int32_t number) const {
    uint32_t off = 0;
    if (number >= 1 && number <= recordCount_ &&
        recordOffsetIn(headerLength_, recordLength_, number, off))
        PrefetchCached(off, recordLength_);
}

void GSO_dBaseDBF::GotoRecord(int32_t number) {
    if (recordCount_ == 0) {
        RefreshHeader();
        if (recordCount_ == 0) {
            eof_ = bof_ = true;
            return;
        }
    }
    if (number == 0) return;
    eof_ = bof_ = false;
    int32_t target;
    switch (number) {
        case xbgo::kNext:
            target = currentRecord_ + 1;
            break;
        case xbgo::kPrior:
            if (currentRecord_ <= 1) {
                bof_ = true;
                return;
            }
            target = currentRecord_ - 1;
            break;
        case xbgo::kFirst:
            target = 1;
            break;
        case xbgo::kLast:
            target = recordCount_;
            break;
        case xbgo::kCurrent:
            if (currentRecord_ < 1) {
                bof_ = true;
                return;
            }
            target = currentRecord_;
            break;
        default:
            if (number < 1)
                throw EXbError(XbMsg::RecordNotInTable, {std::to_string(number), FileName()});
            target = number;
    }
    if (target > recordCount_) {
        RefreshHeader();
        if (target > recordCount_) {
            if (target == recordCount_ + 1) {
                eof_ = true;
                return;
            }
            throw EXbError(XbMsg::RecordNotInTable, {std::to_string(number), FileName()});
        }
    }
    RecordEvent(xbev::kBeforeRead, number);
    readRecordAt(target);
    currentRecord_ = target;
    RecordEvent(xbev::kAfterRead, target);
    saved_ = record_;
}

void GSO_dBaseDBF::writeRecordBytes(int32_t number, bool withEndMark) {
    const uint32_t off = recordOffset(headerLength_, recordLength_, number, FileName());
    const uint32_t count = recordLength_ + (withEndMark ? 1 : 0);
    record_[recordLength_] = static_cast<char>(xb::kRecordEndMark);
    if (enciphered_) {
        std::memcpy(cipher_.data(), record_.data(), recordLength_ + 1);
        xbCipher(writePassword_, cipher_.data(), recordLength_);
        WriteAt(off, cipher_.data(), count);
    } else {
        WriteAt(off, record_.data(), count);
    }
}

bool GSO_dBaseDBF::WaitForHeaderLock() {
    if (tableLocked_ || !IsShared()) return LockHeader();
    // A header lock held already nests.
    if (LockHeader()) return true;
    // Waited for also with index files open: another workstation may reach the table by
    // another name or with other index files, and only the header lock is common to all.
    // This object already holds another range (a record lock): the header lock can never
    // come, and appending without it could let two workstations write the same slot.
    if (LockCount() > 0) throw EXbError(XbMsg::CanNotLock, {FileName()});
    for (int attempt = 1; attempt < xb::kLockAttempts; ++attempt) {
        xbPause(xb::kLockWaitStepMs);
        if (LockHeader()) return true;
    }
    throw EXbError(XbMsg::InUseByOther, {FileName()});
}

void GSO_dBaseDBF::AppendRecord() {
    const bool locked = WaitForHeaderLock();
    {
        XbOnExit level([this] { ReleaseTableLock(); }, locked);
        RecordEvent(xbev::kBeforeWrite, 0);
        recordModified_ = true;
        // Nobody else writes an exclusive table: a header written since its last change holds
        // what the disk holds, and the size is known without asking.
        XbUndoLog* undo = UndoLog();
        if (undo && !IsShared()) {
            if (!headerChanged_) undo->Known(*this, 0, header_, kHeaderSize);
            const uint32_t size = SizeOfFile();
            undo->KnownSize(*this, size);
            // The end mark this object wrote last is the byte the record overwrites.
            if (size > 0 && size - 1 == endMarkAt_) undo->Known(*this, endMarkAt_, "\x1A", 1);
        }
        headerChanged_ = true;
        refreshForAppend();
        record_[0] = ' ';
        StampAppendNumber(recordCount_ + 1);
        ++recordCount_;
        currentRecord_ = recordCount_;
        writeRecordBytes(recordCount_, true);
        endMarkAt_ =
            recordOffset(headerLength_, recordLength_, recordCount_, FileName()) + recordLength_;
        // Nobody else sees an exclusive table's header: it is written when the table is
        // flushed, closed or its lock released (the file's length counts the records till
        // then); a change that writes index pages writes it with the record.
        if (IsShared() || (UndoLog() && HasIndexFiles())) WriteHeader();
    }
    eof_ = bof_ = false;
    RecordEvent(xbev::kAfterWrite, 0);
    if (autoFlush_) FlushFile();
    saved_ = record_;
}

void GSO_dBaseDBF::UpdateRecord(int32_t number) {
    RecordEvent(xbev::kBeforeWrite, number);
    if (number > recordCount_ || number < 1) {
        AppendRecord();
        return;
    }
    headerChanged_ = true;
    writeRecordBytes(number, false);
    currentRecord_ = number;
    RefreshHeader();
    WriteHeader();
    RecordEvent(xbev::kAfterWrite, number);
    if (autoFlush_) FlushFile();
    saved_ = record_;
}

bool GSO_dBaseDBF::tryLock(uint64_t offset, uint64_t length) {
    if (tableLocked_) {
        NestLock();
        return true;
    }
    return LockRange(offset, length);
}

bool GSO_dBaseDBF::takeTableLock(uint64_t offset, uint64_t length) {
    if (tableLocked_) {
        NestLock();
        return true;
    }
    if (!layout_.valid || !LockRange(offset, length)) return false;
    tableLocked_ = true;
    try {
        RefreshHeader();
    } catch (...) {
        ReleaseTableLock();
        throw;
    }
    return true;
}

bool GSO_dBaseDBF::LockHeader() {
    if (!layout_.valid && !tableLocked_) return false;
    return tryLock(layout_.headerLockOffset, 1);
}

bool GSO_dBaseDBF::LockTable() {
    return takeTableLock(layout_.recordLockBase, layout_.tableLockLength);
}

bool GSO_dBaseDBF::LockEverything() { return takeTableLock(0, xb::kWholeFileLength); }

void GSO_dBaseDBF::ReleaseTableLock() {
    ReleaseLock();
    if (LockCount() <= 0 && tableLocked_) {
        tableLocked_ = false;
        WriteOutPending();
        WriteHeader();
    }
}

uint64_t GSO_dBaseDBF::RecordLockOffset(int32_t n) {
    return layout_.RecordLockOffset(lockProtocol_, n, HasIndexFiles(), headerLength_,
                                    recordLength_);
}

bool GSO_dBaseDBF::LockRecord() {
    if (currentRecord_ < 1 || !layout_.valid) return false;
    return tryLock(RecordLockOffset(currentRecord_), 1);
}

void GSO_dBaseDBF::SetLockProtocol(TxbLokProtocol protocol) {
    lockProtocol_ = protocol;
    XbLockLayout l = xbLockLayoutOf(protocol);
    if (l.valid) {
        layout_ = l;
    } else {
        layout_.valid = false;  // offsets stay; record locks fail
    }
    if (memo_) memo_->SetLockProtocol(protocol);
}

// Only '*' deletes: other writers leave other bytes (0x00) in the mark of live records.
bool GSO_dBaseDBF::RecordMarkedDeleted() const { return current_ && current_[0] == '*'; }

void GSO_dBaseDBF::setAllFieldsChanged(bool on) {
    std::fill(fieldChanged_.begin(), fieldChanged_.end(), on ? 1 : 0);
}

GSobjMemo* GSO_dBaseDBF::MemoFile() {
    if (!hasMemo_) return nullptr;
    if (!memo_) memo_ = xbOpenMemoFile(memoLink_);
    return memo_.get();
}

void GSO_dBaseDBF::FlushFile() {
    WriteOutPending();
    WriteHeader();
    GSO_DiskFile::FlushFile();
    if (GSobjMemo* memo = MemoFile()) memo->FlushFile();
    RecordEvent(xbev::kAfterFlush, currentRecord_);
}

void GSO_dBaseDBF::RenameTo(const std::string& newName) {
    GSobjMemo* memo = MemoFile();
    GSO_DiskFile::RenameTo(newName);
    if (memo) memo->RenameMemo(FileName());
}
