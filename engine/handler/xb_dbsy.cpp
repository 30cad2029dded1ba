// The table handler: construction, the read-ahead buffer, writes under the index locks and
// the upkeep after each write, and the handler as its index files see it.
#include "xb_dbsy.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "xb_cipher.h"
#include "xb_codepage.h"
#include "xb_data_folder.h"
#include "xb_error.h"
#include "xb_expr_handler.h"
#include "xb_expr_index.h"
#include "xb_expr_registry.h"
#include "xb_expr_table.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_memo.h"
#include "xb_scope.h"
#include "xb_text.h"

GSO_dBHandler::GSO_dBHandler(const std::string& fileName, bool shared, bool readWrite,
                             const std::string& password)
    : GSO_dBaseFld(fileName, shared, readWrite, password), indexLink_(*this) {
    // Nobody else reads or writes an exclusive table: its appended records reach the disk at
    // flush, close or the release of the table lock, not one write each, and the pages read
    // stay valid.
    DeferWrites(true);
    CacheReads(kReadCacheBytes);
}

GSO_dBHandler::~GSO_dBHandler() {
    filterSet_.reset();
    filter_.reset();
    activeTag_ = nullptr;
    for (auto& f : usedSlots()) f.reset();
    readAhead_ = ReadAheadBuffer();
}

TxbExpUserLink* GSO_dBHandler::expressionLink() {
    TxbExpUserLink* link = ExpressionLink();
    if (!link) throw EXbError(XbMsg::PlainText, {"No expression link for table " + FileName()});
    return link;
}

void GSO_dBHandler::AllowReadAhead(bool allowed) {
    if (!allowed) {
        readAheadAllowed_ = false;
        SetReadAhead(false);
    }
}

void GSO_dBHandler::SetReadAhead(bool on) {
    if (!on) {
        readAheadOn_ = false;
        readAhead_ = ReadAheadBuffer();
        return;
    }
    if (!readAheadAllowed_) return;
    if (readAheadOn_) {
        readAhead_.empty = true;
        return;
    }
    const uint32_t length = RecordLength();
    readAhead_ = ReadAheadBuffer();
    readAhead_.size = std::max(length, kReadAheadBytes / length * length);
    readAhead_.bytes.assign(readAhead_.size, 0);
    readAheadOn_ = true;
}

void GSO_dBHandler::restoreReadAhead(bool on) {
    if (on != readAheadOn_) SetReadAhead(on);
}

uint32_t GSO_dBHandler::ReadAt(uint32_t offset, void* buffer, uint32_t count) {
    ReadAheadBuffer& b = readAhead_;
    if (!readAheadOn_ || bypassReadAhead_ || offset < HeaderLength() || count > b.size)
        return GSO_DiskFile::ReadAt(offset, buffer, count);
    const uint32_t length = RecordLength();
    const uint32_t lastSlot = b.end >= b.first + length ? b.end - length : b.first;
    if (b.empty || offset < b.first || offset >= lastSlot) {
        b.empty = true;
        const uint32_t got = GSO_DiskFile::ReadAt(offset, b.bytes.data(), b.size);
        b.first = offset;
        b.end = offset + got;
        b.empty = false;
    }
    if (offset >= b.end) return 0;
    const uint32_t n = std::min(count, b.end - offset);
    std::memcpy(buffer, b.bytes.data() + (offset - b.first), n);
    return n;
}

void GSO_dBHandler::WriteAt(uint32_t offset, const void* buffer, uint32_t count) {
    ReadAheadBuffer& b = readAhead_;
    try {
        GSO_DiskFile::WriteAt(offset, buffer, count);
    } catch (...) {
        b.empty = true;  // the file may hold part of the write
        throw;
    }
    if (!readAheadOn_ || b.empty || count == 0) return;
    const uint64_t writeEnd = uint64_t{offset} + count;
    if (writeEnd <= b.first || offset >= b.end) return;
    const uint32_t length = RecordLength();
    const uint32_t lastSlot = b.end >= b.first + length ? b.end - length : b.first;
    if (offset >= b.first && offset < lastSlot) {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, b.end - offset));
        std::memcpy(b.bytes.data() + (offset - b.first), buffer, n);
    } else {
        // A write the buffer cannot take in place must never leave old bytes behind.
        b.empty = true;
    }
}

void GSO_dBHandler::GotoRecordFromFile(int32_t number) {
    bypassReadAhead_ = true;
    XbOnExit back([this] { bypassReadAhead_ = false; });
    GotoRecord(number);
}

bool GSO_dBHandler::LockIndexes() {
    for (size_t i = 0; i < slotsInUse_; ++i) {
        if (!indexes_[i]) continue;
        bool locked = false;
        try {
            locked = indexes_[i]->LockIndexFile();
        } catch (const EXbError& e) {
            if (e.Code() != XbMsg::CanNotLock) {
                for (size_t j = 0; j < i; ++j)
                    if (indexes_[j]) try {
                            indexes_[j]->UnlockIndexFile();
                        } catch (...) {
                        }
                throw;
            }
        }
        if (!locked) {
            for (size_t j = 0; j < i; ++j)
                if (indexes_[j]) try {
                        indexes_[j]->UnlockIndexFile();
                    } catch (...) {
                    }
            throw EXbError(XbMsg::CouldNotLockIndexes, {FileName()});
        }
    }
    return true;
}

void GSO_dBHandler::UnlockIndexes() {
    // Every file is unlocked, also when writing one back fails; the first error goes up.
    std::exception_ptr first;
    for (auto& f : usedSlots()) {
        if (!f) continue;
        try {
            f->UnlockIndexFile();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void GSO_dBHandler::unlockIndexesQuietly() noexcept {
    try {
        UnlockIndexes();
    } catch (...) {
    }
}

void GSO_dBHandler::CheckWritable() {
    for (auto& f : usedSlots())
        if (f && f->IsCorrupted()) throw EXbError(XbMsg::IndexCorrupted, {f->FilePath()});
    const auto folder = Folder();
    for (auto& f : usedSlots())
        if (f && f->Disk() && !xbSameFolder(f->Disk()->Folder(), folder))
            throw EXbError(XbMsg::FileOutsideFolder, {f->FilePath(), FileName()});
    if ((FlagBits() & 1) == 0 || !productionIndexChecked_) return;
    // The header says the table has a production index: a write that would leave it out of
    // step is refused when the file is gone (writing without it is the caller's choice when
    // the file is there).
    // The index file found open last time, while it is still open under the same names.
    for (auto& f : usedSlots())
        if (f && f.get() == productionOpen_.file && f->Disk() &&
            f->Disk()->FileName() == productionOpen_.path && FileName() == productionOpen_.table)
            return;
    const std::string bare = xbUpperCase(BareFileName(FileName()));
    for (auto& f : usedSlots())
        if (f && xbUpperCase(BareFileName(f->FilePath())) == bare) {
            productionOpen_ = {f.get(), f->FilePath(), FileName()};
            return;
        }
    const std::string cdx = ReplaceExtension(FileName(), ".cdx");
    const std::string mdx = ReplaceExtension(FileName(), ".mdx");
    if (folder->ExistsInAnyCase(xbNameOfPath(cdx)) || folder->ExistsInAnyCase(xbNameOfPath(mdx)))
        return;
    throw EXbError(XbMsg::FileNotFound, {Version() == xbver::kDb4Memo ? mdx : cdx});
}

void GSO_dBHandler::reloadIndexesAfterUndo() noexcept {
    const std::string tagName = activeTagName_;
    std::vector<std::string> names;
    activeTag_ = nullptr;
    for (auto& f : usedSlots()) {
        if (!f) continue;
        names.push_back(f->FilePath());
        // Nodes held in memory may have been changed by the failed write: never written.
        f->Abandon();
        f.reset();
    }
    activeTagName_.clear();
    for (const std::string& name : names) {
        try {
            OpenIndexFile(name);
        } catch (...) {
        }
    }
    for (auto& f : usedSlots())
        if (f && !activeTag_ && (activeTag_ = f->TagByName(tagName)) != nullptr)
            activeTagName_ = tagName;
    if (activeTag_ && RecordNumber() > 0) {
        try {
            activeTag_->SyncToRecord(RecordNumber());
        } catch (...) {
        }
    }
}

XbJournal* GSO_dBHandler::journal() {
    if (!journalWrites_) return nullptr;
    if (!journal_) journal_ = std::make_unique<XbJournal>(FileName(), IsShared(), Folder());
    return journal_.get();
}

void GSO_dBHandler::settleDeadWriter() {
    if (!deadWriterLeft()) return;
    // The journal is settled without the index locks, so that no lock waits on another; the
    // index files are then read again as the roll-back left them.
    UnlockIndexes();
    settleJournal();
    LockIndexes();
}

bool GSO_dBHandler::deadWriterLeft() {
    return IsShared() && IsReadWrite() && journalWrites_ && journal()->Left();
}

void GSO_dBHandler::settleJournal() {
    journal_->Settle();
    readAhead_.empty = true;
    reloadHeader();
    reloadIndexesAfterUndo();
}

bool GSO_dBHandler::settledUnderLock(bool locked) {
    // Inside a write the settle has run under the index locks, and the journal refuses a
    // change begun over a record left since.
    if (!locked || changeInUse_ || !IsShared() || !IsReadWrite() || !journalWrites_) return locked;
    try {
        if (journal()->Left()) settleJournal();
    } catch (...) {
        try {
            ReleaseTableLock();
        } catch (...) {
        }
        throw;
    }
    return true;
}

bool GSO_dBHandler::LockRecord() { return settledUnderLock(GSO_dBaseFld::LockRecord()); }

bool GSO_dBHandler::LockHeader() { return settledUnderLock(GSO_dBaseFld::LockHeader()); }

bool GSO_dBHandler::LockTable() { return settledUnderLock(GSO_dBaseFld::LockTable()); }

bool GSO_dBHandler::LockEverything() { return settledUnderLock(GSO_dBaseFld::LockEverything()); }

void GSO_dBHandler::writeAfterIndexLocks(bool append, int32_t number) {
    // Everything that can refuse the write does so before the first byte changes.
    CheckWritable();
    if (append && appendsRowAlone()) {
        appendRowAlone();
        return;
    }
    LockIndexes();
    // The buffers of one change are kept for the next; a change nested in this one (an update
    // past the end appends) has its own, and its writes join the outer change.
    const bool outermost = !changeInUse_;
    // An append settles once it holds the header lock, below.
    if (outermost && !append) {
        try {
            settleDeadWriter();
        } catch (...) {
            unlockIndexesQuietly();
            throw;
        }
    }
    const int32_t before = RecordNumber();
    const bool modified = RecordModified();
    std::unique_ptr<ChangeState> nested;
    ChangeState& change = outermost ? change_ : *(nested = std::make_unique<ChangeState>());
    changeInUse_ = true;
    change.saved.assign(SavedRecord(), SavedRecord() + RecordLength() + 1);
    change.record.assign(CurrentRecord(), CurrentRecord() + RecordLength());
    const std::vector<char>& saved = change.saved;
    const std::vector<char>& record = change.record;
    bool header = false;
    // Memos waiting for this record go into the memo file inside the change; the memo lock is
    // held until the change is written or dropped, so that no other writer takes its blocks.
    GSobjMemo* memo = CurrentRecord() == RecordBuffer() && HasPendingMemos() ? MemoFile() : nullptr;
    bool memoLocked = false;
    XbOnExit memoUnlock([&] {
        if (memoLocked) memo->ReleaseLock();
    });
    XbUndoLog& undo = change_.log;
    XbOnExit changeDone([&] {
        if (!outermost) return;
        undo.Commit();
        changeInUse_ = false;
    });
    try {
        if (append) {
            header = WaitForHeaderLock();
            // A writer that held the header lock while this one waited may have died with its
            // record in the journal: it is taken back before this row is written, else its
            // roll-back would later put old bytes over the row. The settle needs the header
            // lock let go (locks are taken indexes first), and the lock is taken again.
            while (outermost && deadWriterLeft()) {
                header = false;
                ReleaseTableLock();
                settleDeadWriter();
                header = WaitForHeaderLock();
            }
        }
        if (memo) {
            memo->LockMemoFile();
            memoLocked = true;
            undo.Watch(*memo);
        }
        undo.Watch(*this);
        for (auto& f : usedSlots())
            if (f && f->Disk()) undo.Watch(*f->Disk());
        if (append)
            GSO_dBaseFld::AppendRecord();
        else
            GSO_dBaseFld::UpdateRecord(number);
        // The index pages join the change, so that table, memo and index files are written
        // together.
        for (auto& f : usedSlots())
            if (f) f->FlushChanges();
        if (outermost) {
            // An append that writes the table alone (no memo, no index page) is committed by
            // the header's count, written last: it needs no journal record.
            if (append && journalWrites_ && !memo && !writesIndexPages(undo))
                undo.ApplyInOrder();
            else
                undo.Apply(journal());
        }
    } catch (...) {
        undo.Rollback();
        putBackAfterFailedWrite(before, modified, saved, record);
        if (header) {
            try {
                ReleaseTableLock();
            } catch (...) {
            }
        }
        unlockIndexesQuietly();
        throw;
    }
    if (outermost) undo.Commit();
    if (memo) DropPendingMemos(RecordBuffer());
    if (header) ReleaseTableLock();
    UnlockIndexes();
}

void GSO_dBHandler::putBackAfterFailedWrite(int32_t before, bool modified,
                                            const std::vector<char>& saved,
                                            const std::vector<char>& record) noexcept {
    readAhead_.empty = true;
    try {
        reloadHeader();
    } catch (...) {
    }
    setRecordNumber(before);
    // The buffer still holds the change (memos waiting included, with the record's old memo
    // pointers), for the write to be tried again.
    std::memcpy(CurrentRecord(), record.data(), record.size());
    SetRecordModified(modified);
    setSavedRecord(saved);
    reloadIndexesAfterUndo();
}

bool GSO_dBHandler::appendsRowAlone() const {
    return !changeInUse_ && !IsShared() && journalWrites_ && slotsInUse_ == 0 && !HasPendingMemos();
}

void GSO_dBHandler::appendRowAlone() {
    const int32_t before = RecordNumber();
    const bool modified = RecordModified();
    change_.saved.assign(SavedRecord(), SavedRecord() + RecordLength() + 1);
    change_.record.assign(CurrentRecord(), CurrentRecord() + RecordLength());
    // The row goes where the count ends: the bytes it overwrites there (the end mark this
    // object wrote last, else read now) are what a failed write puts back.
    const uint32_t size = SizeOfFile();
    const uint64_t at =
        HeaderLength() + uint64_t{RecordLength()} * static_cast<uint32_t>(RecordCount());
    std::string& tail = change_.tail;
    tail.clear();
    if (at < size) {
        if (at == endMarkWrittenAt() && size == at + 1) {
            tail.assign(1, '\x1A');
        } else {
            tail.resize(static_cast<size_t>(size - at));
            tail.resize(
                ReadAt(static_cast<uint32_t>(at), tail.data(), static_cast<uint32_t>(tail.size())));
        }
    }
    SetWriteThrough(true);
    XbOnExit through([this] { SetWriteThrough(false); });
    try {
        GSO_dBaseFld::AppendRecord();
    } catch (...) {
        try {
            TruncateAt(size);
            if (!tail.empty())
                WriteAt(static_cast<uint32_t>(at), tail.data(), static_cast<uint32_t>(tail.size()));
        } catch (...) {
        }
        putBackAfterFailedWrite(before, modified, change_.saved, change_.record);
        throw;
    }
}

bool GSO_dBHandler::writesIndexPages(const XbUndoLog& undo) {
    for (auto& f : usedSlots())
        if (f && f->Disk() && undo.Writes(*f->Disk())) return true;
    return false;
}

void GSO_dBHandler::AppendRecord() { writeAfterIndexLocks(true, 0); }

void GSO_dBHandler::UpdateRecord(int32_t number) {
    outOfOrder_ = false;
    writeAfterIndexLocks(false, number);
}

void GSO_dBHandler::evaluateFilterBit() {
    bool passes = false;
    try {
        filter_->Evaluate();
        passes = filter_->ResultType() == TxbValueType::Boolean && filter_->Value().Logical();
    } catch (const std::exception&) {
        // The record is written: a filter that cannot judge it hides it, and the index
        // upkeep that follows must still run.
        passes = false;
    }
    filterSet_->ChangeBit(RecordNumber(), passes ? TxbHugeSet::SetOp : TxbHugeSet::ClearOp);
}

bool GSO_dBHandler::RecordEvent(XbRecordEvent event, int32_t value) {
    if (event == xbev::kAfterWrite && TableState() != xbstate::kKeyChange) {
        if (filter_ && filter_->HasTree() && filterSet_) evaluateFilterBit();
        for (auto& f : usedSlots())
            if (f) f->UpdateTags(RecordNumber(), value == 0);
    } else if (event == xbev::kAfterFlush) {
        if (activeTag_) activeTag_->ReleaseNodes();
        for (auto& f : usedSlots())
            if (f) {
                f->FlushChanges();
                if (f->Disk()) f->Disk()->FlushFile();
            }
        if (activeTag_ && RecordNumber() > 0) activeTag_->SyncToRecord(RecordNumber());
    }
    return GSO_dBaseFld::RecordEvent(event, value);
}

void GSO_dBHandler::SetLockProtocol(TxbLokProtocol protocol) {
    GSO_dBaseFld::SetLockProtocol(protocol);
    for (auto& f : usedSlots())
        if (f) f->SetLockProtocol(protocol);
}

// The handler as its index files see it.

std::string GSO_dBHandler::TableLink::TablePath() const { return table_.FileName(); }

int32_t GSO_dBHandler::TableLink::RecordCount() { return table_.GSO_dBaseDBF::RecordCount(); }

bool GSO_dBHandler::TableLink::HoldsRecord(int32_t n) {
    if (n < 1) return false;
    if (n <= RecordCount()) return true;
    table_.RefreshHeader();  // another workstation may have appended it
    return n <= RecordCount();
}

int32_t GSO_dBHandler::TableLink::CurrentRecordNumber() const { return table_.RecordNumber(); }

bool GSO_dBHandler::TableLink::ExactSetting() const { return table_.exact_; }

std::unique_ptr<IndexExpression> GSO_dBHandler::TableLink::CompileIndexExpression(
    const std::string& text, int strWidth) {
    return xbCompileIndexExpression(table_.expressionLink(), text, strWidth);
}

void GSO_dBHandler::TableLink::LoadRecordForBuild(int32_t n) {
    // A build reads every record in order: through the read-ahead buffer.
    if (!table_.readAheadOn_ && table_.readAheadAllowed_) {
        table_.SetReadAhead(true);
        scanReadAhead_ = true;
    }
    table_.GSO_dBaseFld::GotoRecord(n);
}

void GSO_dBHandler::TableLink::FinishBuildScan() {
    if (scanReadAhead_) table_.SetReadAhead(false);
    scanReadAhead_ = false;
}

bool GSO_dBHandler::TableLink::CharacterFieldKey(const std::string& expression, int& offset,
                                                 int& width, int& recordLength) {
    const std::string name = xbUpperCase(xbTrimBoth(expression));
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    // The name resolves as the expression compiler resolves it: global names first.
    if (VariableRegistry().Find(name) != nullptr) return false;
    TxbExpUserLink* link = table_.expressionLink();
    const auto* field =
        dynamic_cast<const TxblDBFFieldVars*>(link ? link->FindVariable(name) : nullptr);
    if (field == nullptr || &field->Table() != &table_) return false;
    const int n = field->FieldNumber();
    if (n < 1 || n > table_.FieldCount() || table_.FieldTypeAt(n) != 'C') return false;
    offset = static_cast<int>(table_.Field(n)->Offset());
    width = static_cast<int>(table_.Field(n)->Width());
    recordLength = static_cast<int>(table_.RecordLength());
    return true;
}

void GSO_dBHandler::TableLink::ReadRecordsForBuild(int32_t first, int32_t count, uint8_t* out) {
    const uint64_t length = table_.RecordLength();
    const uint64_t at = table_.HeaderLength() + static_cast<uint64_t>(first - 1) * length;
    const uint64_t bytes = static_cast<uint64_t>(count) * length;
    if (first < 1 || count < 1 || at + bytes + 1 > 0xFFFFFFFFULL)
        throw EXbError(XbMsg::RecordNotInTable,
                       {std::to_string(first + std::max(count, 1) - 1), table_.FileName()});
    if (table_.GSO_DiskFile::ReadAt(static_cast<uint32_t>(at), out, static_cast<uint32_t>(bytes)) <
        bytes)
        throw EXbError(XbMsg::ReadError, {table_.FileName()});
    if (table_.IsEnciphered())
        for (int32_t i = 0; i < count; ++i)
            xbCipher(table_.ReadPassword(), reinterpret_cast<char*>(out) + i * length, length);
}

bool GSO_dBHandler::TableLink::RecordModified() const {
    return table_.GSO_dBaseDBF::RecordModified();
}

void GSO_dBHandler::TableLink::WithSavedRecord(const std::function<void()>& work) {
    const uint32_t length = table_.RecordLength() + 1;
    table_.savedScratch_.assign(table_.SavedRecord(), table_.SavedRecord() + length);
    XbRecordView view(table_, table_.savedScratch_.data());
    work();
}

bool GSO_dBHandler::TableLink::HasProductionIndexFlag() const {
    return (table_.FlagBits() & 1) != 0;
}

void GSO_dBHandler::TableLink::SetProductionIndexFlag() {
    if (!table_.IsReadWrite()) return;
    table_.SetFlagBits(static_cast<uint8_t>(table_.FlagBits() | 1));
    table_.setHeaderChanged();
    table_.WriteHeader();
}

void GSO_dBHandler::TableLink::ReportProgress(XbProgress kind, int position, int total) {
    table_.ReportProgress(kind, position, total);
}

bool GSO_dBHandler::TableLink::FieldLayout(const std::string& name, int& width,
                                           int& decimals) const {
    const int n = table_.LocateFieldDesc(name);
    if (n <= 0) return false;
    width = table_.Field(n)->Width();
    decimals = table_.Field(n)->Decimals();
    return true;
}

bool GSO_dBHandler::TableLink::IsEnciphered() const { return table_.IsEnciphered(); }

void GSO_dBHandler::TableLink::DecipherBlock(uint8_t* bytes, int count) {
    xbCipher(table_.ReadPassword(), reinterpret_cast<char*>(bytes), static_cast<size_t>(count));
}

void GSO_dBHandler::TableLink::EncipherBlock(uint8_t* bytes, int count) {
    xbCipher(table_.WritePassword(), reinterpret_cast<char*>(bytes), static_cast<size_t>(count));
}
