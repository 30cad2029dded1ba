// Memo fields: reading through the memo file, and memo text that waits beside its record
// buffer until that record is written.
#include <algorithm>
#include <cstring>

#include "xb_error.h"
#include "xb_field.h"
#include "xb_memo.h"
#include "xb_scope.h"
#include "xb_text.h"

bool GSO_dBaseFld::IsMemoField(int n) {
    if (!inRange(n)) return false;
    const char t = at(n).Type();
    if (Version() == xbver::kVisual) return t == 'M' || t == 'G';
    return t == 'M' || t == 'G' || t == 'B';
}

GSobjMemo* GSO_dBaseFld::MemoFileOfField(int n) { return IsMemoField(n) ? MemoFile() : nullptr; }

int32_t GSO_dBaseFld::MemoBlockAt(int n) {
    if (!IsMemoField(n)) return 0;
    const double v = GetNumberAt(n);
    // A pointer that no memo file can hold is damage, not a block number.
    if (!(v >= 0 && v <= 2147483647.0)) {
        GSobjMemo* memo = MemoFile();
        throw EXbError(XbMsg::MemoRecordBad, {memo ? memo->FileName() : FileName()});
    }
    const int32_t block = static_cast<int32_t>(v);
    if (block != 0 && !MemoFile()) throw EXbError(XbMsg::MemoRecordBad, {FileName()});
    return block;
}

const GSO_dBaseFld::PendingMemo* GSO_dBaseFld::pendingMemo(int n) const {
    for (const PendingMemo& p : pendingMemos_)
        if (p.record == CurrentRecord() && p.field == n) return &p;
    return nullptr;
}

bool GSO_dBaseFld::HasMemoAt(int n) {
    if (pendingMemo(n)) return true;
    return MemoBlockAt(n) != 0;
}

uint32_t GSO_dBaseFld::MemoSizeAt(int n) {
    if (const PendingMemo* p = pendingMemo(n)) return static_cast<uint32_t>(p->bytes.size());
    const int32_t block = MemoBlockAt(n);
    return block == 0 ? 0 : MemoFile()->MemoDataSize(block);
}

uint32_t GSO_dBaseFld::ReadMemoAt(int n, char* buffer, uint32_t length) {
    if (const PendingMemo* p = pendingMemo(n)) {
        const uint32_t count = std::min(length, static_cast<uint32_t>(p->bytes.size()));
        std::memcpy(buffer, p->bytes.data(), count);
        return count;
    }
    const int32_t block = MemoBlockAt(n);
    if (block == 0) {
        if (length > 0) buffer[0] = 0;
        return 0;
    }
    return MemoFile()->ReadMemo(buffer, block, length);
}

std::string GSO_dBaseFld::MemoTextAt(int n) {
    if (const PendingMemo* p = pendingMemo(n)) return p->bytes;
    const int32_t block = MemoBlockAt(n);
    return block == 0 ? std::string() : MemoFile()->ReadMemoText(block);
}

void GSO_dBaseFld::WriteMemoAt(int n, const char* buffer, uint32_t length) {
    GSobjMemo* memo = MemoFileOfField(n);
    if (!memo) throw EXbError(XbMsg::FieldIncorrectType, {FieldNameAt(n)});
    auto mine = [this, n](const PendingMemo& p) {
        return p.record == CurrentRecord() && p.field == n;
    };
    if (length == 0) {
        pendingMemos_.erase(std::remove_if(pendingMemos_.begin(), pendingMemos_.end(), mine),
                            pendingMemos_.end());
        // No memo: a blank pointer (it reads as 0), which other readers take for "none";
        // binary pointers of version 0x30 hold 0.
        if (isBinary(at(n).Type()))
            PutNumberAt(n, 0);
        else
            PutRawAt(n, "");
        return;
    }
    if (!memo->CanHold(buffer, length))
        throw EXbError(XbMsg::MemoDoesNotFit, {at(n).Name(), memo->FileName()});
    // Refused now when the record's write would be refused.
    CheckWritable();
    std::string bytes(buffer, length);
    auto it = std::find_if(pendingMemos_.begin(), pendingMemos_.end(), mine);
    if (it != pendingMemos_.end())
        it->bytes = std::move(bytes);
    else
        pendingMemos_.push_back({CurrentRecord(), n, std::move(bytes)});
    touch(n);
}

bool GSO_dBaseFld::HasPendingMemos() const {
    return std::any_of(pendingMemos_.begin(), pendingMemos_.end(),
                       [this](const PendingMemo& p) { return p.record == CurrentRecord(); });
}

void GSO_dBaseFld::DropPendingMemos(const char* record) {
    pendingMemos_.erase(
        std::remove_if(pendingMemos_.begin(), pendingMemos_.end(),
                       [record](const PendingMemo& p) { return p.record == record; }),
        pendingMemos_.end());
}

void GSO_dBaseFld::MovePendingMemos(const char* from, const char* to) {
    if (from == to) return;
    DropPendingMemos(to);
    for (PendingMemo& p : pendingMemos_)
        if (p.record == from) p.record = to;
}

template <class Write>
void GSO_dBaseFld::writeWithMemos(Write write) {
    // Records are written from the table's own buffer; a write nested in this one (an update
    // past the end appends) finds the memos written already.
    char* record = CurrentRecord();
    if (record != RecordBuffer() || writingMemos_ || !HasPendingMemos()) {
        write();
        return;
    }
    GSobjMemo* memo = MemoFile();
    if (!memo) throw EXbError(XbMsg::MemoRecordBad, {FileName()});
    writingMemos_ = true;
    XbOnExit done([this] { writingMemos_ = false; });
    const std::vector<char> before(record, record + RecordLength());
    // A caller that watches the memo file (the table handler's whole change) takes it back
    // itself, holds the memo lock until then and drops the memos once the change is kept.
    const bool alone = memo->UndoLog() == nullptr;
    XbUndoLog undo;
    try {
        memo->LockMemoFile();
        XbOnExit unlock([memo] { memo->ReleaseLock(); });
        if (alone) {
            undo.Watch(*memo);
            undo.Watch(*this);
        }
        for (const PendingMemo& p : pendingMemos_)
            if (p.record == record)
                PutNumberAt(p.field, memo->WriteMemo(p.bytes.data(), MemoBlockAt(p.field),
                                                     static_cast<uint32_t>(p.bytes.size())));
        write();
        if (alone) undo.Apply(nullptr);
    } catch (...) {
        if (alone) undo.Rollback();
        std::memcpy(record, before.data(), before.size());
        throw;
    }
    if (!alone) return;
    undo.Commit();
    DropPendingMemos(record);
}

void GSO_dBaseFld::AppendRecord() {
    writeWithMemos([this] { GSO_dBaseDBF::AppendRecord(); });
}

void GSO_dBaseFld::UpdateRecord(int32_t number) {
    writeWithMemos([this, number] { GSO_dBaseDBF::UpdateRecord(number); });
}
