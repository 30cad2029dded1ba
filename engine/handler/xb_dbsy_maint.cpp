// Table maintenance on an open table: reindex, pack, zap, copy and rename.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "xb_bytes.h"
#include "xb_cdx.h"
#include "xb_cipher.h"
#include "xb_constants.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_memo.h"
#include "xb_scope.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCopyOperation = 6;

bool isFoxMemoVersion(uint8_t v) { return v == xbver::kFoxMemo || v == xbver::kVisual; }

// Replaces `to` by `from` in one step (the swap of a pack).
void replaceFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) throw EXbError(XbMsg::RenameError, {from});
}

void writeNewFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    GSO_DiskFile file(name, false, true);
    file.CreateNew();
    file.WriteAt(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.FlushFile();
    file.CloseFile();
}

// The whole of an emptied memo file: the header of `memo` (its block size and the rest kept)
// with the next free block set just behind the header.
std::vector<uint8_t> emptiedMemo(GSobjMemo& memo, uint8_t version) {
    uint8_t head[512] = {};
    memo.ReadAt(0, head, sizeof head);
    const uint32_t block = memo.BlockSize() > 0 ? memo.BlockSize() : 512;
    uint32_t keep;
    if (isFoxMemoVersion(version)) {
        // The next free block lies just past the 512-byte file header, in this file's block
        // size.
        const uint32_t next = (512 + block - 1) / block;
        xbbytes::putBE32(head, next);
        keep = next * block;
    } else {
        xbbytes::putLE32(head, 1);
        keep = block;
    }
    std::vector<uint8_t> bytes(keep, 0);
    std::memcpy(bytes.data(), head, std::min<uint32_t>(sizeof head, keep));
    return bytes;
}

// A pack writes compound index files anew beside the table; files of the other formats are
// rebuilt in place once the packed table stands.
bool stagedByPack(GSobjIndexFile& file) { return dynamic_cast<GSobjCDXFile*>(&file) != nullptr; }

}  // namespace

void GSO_dBHandler::rebuildIndexFiles(bool packStagedToo) {
    const bool ahead = readAheadOn_;
    SetTableState(xbstate::kReindexing);
    SetReadAhead(true);
    try {
        for (auto& f : indexes_)
            if (f && (packStagedToo || !stagedByPack(*f))) f->Reindex();
    } catch (...) {
        SetTableState(xbstate::kNormal);
        restoreReadAhead(ahead);
        throw;
    }
    SetTableState(xbstate::kNormal);
    restoreReadAhead(ahead);
}

void GSO_dBHandler::Reindex() {
    const std::string name = activeTagName_;
    SelectTag("", true);
    rebuildIndexFiles(true);
    SelectTag(name, false);
}

void GSO_dBHandler::Zap() {
    if (IsShared()) throw EXbError(XbMsg::RequiresFullAccess, {"Zap", FileName()});
    if (GSobjMemo* memo = MemoFile()) {
        const std::vector<uint8_t> emptied = emptiedMemo(*memo, Version());
        memo->WriteAt(0, emptied.data(), static_cast<uint32_t>(emptied.size()));
        memo->TruncateAt(static_cast<uint32_t>(emptied.size()));
    }
    SetReadAhead(false);
    const uint8_t endMark = xb::kRecordEndMark;
    WriteAt(HeaderLength(), &endMark, 1);
    TruncateAt(HeaderLength() + 1);
    reloadHeader();
    setRecordNumber(0);
    setHeaderChanged();
    WriteHeader();
    // The rebuild ends on the first record of the active order (EOF and BOF here); before it
    // the tags still name the records that are gone.
    Reindex();
}

void GSO_dBHandler::CreateEmptyCopy(const std::string& target) {
    std::unique_ptr<GSO_DBFBuild> writer;
    if (Version() == xbver::kDb4Memo)
        writer = std::make_unique<GSO_DB4Build>(target);
    else if (Version() == xbver::kFoxMemo)
        writer = std::make_unique<GSO_DBFoxBuild>(target);
    else
        writer = std::make_unique<GSO_DBFBuild>(target);
    for (int n = 1; n <= FieldCount(); ++n)
        writer->AddFieldDesc(FieldNameAt(n), FieldTypeAt(n), FieldWidthAt(n), FieldDecimalsAt(n));
    writer->WriteNewTable();
}

// An empty table with this table's own header (version, flags, code page, field list), its
// field list enciphered under `key` (empty: plain), and an empty memo file with the header of
// this table's memo file.
void GSO_dBHandler::writeEmptyLikeThis(const std::string& target, const std::string& key) {
    std::vector<uint8_t> bytes(HeaderLength() + 1, 0);
    if (GSO_DiskFile::ReadAt(0, bytes.data(), HeaderLength()) < HeaderLength())
        throw EXbError(XbMsg::ReadError, {FileName()});
    xbbytes::putLE32(bytes.data() + 4, 0);
    // The descriptor area as the open deciphers it: every whole descriptor behind the 32
    // header bytes, up to the fixed part at the end of the header.
    constexpr uint32_t kHead = 32, kVisualExtra = 263;
    const uint32_t fixed = kHead + 1 + (Version() == xbver::kVisual ? kVisualExtra : 0);
    const uint32_t area = (HeaderLength() - fixed) / 32 * 32;
    char* descriptors = reinterpret_cast<char*>(bytes.data() + kHead);
    xbCipher(ReadPassword(), descriptors, area);
    xbCipher(key, descriptors, area);
    bytes[15] = key.empty() ? 0 : 1;
    bytes[HeaderLength()] = xb::kRecordEndMark;
    writeNewFile(target, bytes);
    if (GSobjMemo* memo = MemoFile())
        writeNewFile(xbMemoFileName(target, memo->Extension()), emptiedMemo(*memo, Version()));
}

void GSO_dBHandler::CopyMemos(GSO_dBHandler& target) {
    for (int n = 1; n <= FieldCount(); ++n) {
        if (!IsMemoField(n)) continue;
        const int32_t block = MemoBlockAt(n);
        if (block == 0) continue;
        GSobjMemo* memo = MemoFile();
        const uint32_t length = memo->MemoDataSize(block);
        std::vector<char> buffer(length + 16, 0);
        const uint32_t got = memo->ReadMemo(buffer.data(), block, length);
        GSobjMemo* out = target.MemoFile();
        if (!out) throw EXbError(XbMsg::MemoRecordBad, {target.FileName()});
        target.PutNumberAt(n, out->WriteMemo(buffer.data(), 0, got));
    }
}

void GSO_dBHandler::copyRecordsInto(GSO_dBHandler& target) {
    if (target.RecordLength() != RecordLength())
        throw EXbError(XbMsg::HeaderInvalid, {target.FileName()});
    const int32_t remembered = RecordNumber();
    ReportProgress(-1, kCopyOperation, RecordCount());
    GotoRecord(xbgo::kFirst);
    while (!IsEOF() && !IsBOF()) {
        ReportProgress(kCopyOperation, RecordNumber(), 0);
        appendCurrentTo(target);
        GotoRecord(xbgo::kNext);
    }
    ReportProgress(0, 0, 0);
    if (remembered > 0 && remembered <= RecordCount()) GotoRecord(remembered);
}

void GSO_dBHandler::appendCurrentTo(GSO_dBHandler& target) {
    std::memcpy(target.RecordBuffer(), CurrentRecord(), RecordLength() + 1);
    if (HasMemo()) CopyMemos(target);
    const bool deleted = RecordMarkedDeleted();
    target.AppendRecord();
    // The append writes a live record; a deleted one stays deleted in the copy.
    if (deleted) target.MarkDeleted();
}

void GSO_dBHandler::CopyTable(const std::string& target, const std::string& key) {
    bool locked = false;
    for (int attempt = 0; attempt < xb::kLockAttempts && !locked; ++attempt) {
        locked = LockWholeFile();
        if (!locked) xbPause(xb::kLockWaitStepMs);
    }
    if (!locked) throw EXbError(XbMsg::RequiresFullAccess, {"CopyFile", FileName()});
    XbOnExit release([this] { ReleaseLock(); });
    RefreshHeader();
    // The writers of new tables know no binary fields: such a table is copied with its own
    // header.
    const bool ownHeader = Version() == xbver::kVisual;
    if (ownHeader)
        writeEmptyLikeThis(target, ReadPassword());
    else
        CreateEmptyCopy(target);
    GSO_dBHandler out(target, false, true, ownHeader ? ReadPassword() : std::string());
    out.ChangePassword(key);
    copyRecordsInto(out);
    out.FlushFile();
}

std::string GSO_dBHandler::freshFileName(const std::string& folder, const std::string& extension) {
    std::string name;
    do {
        name = (fs::path(folder) / (xbLowerCase(UniqueName()) + extension)).string();
    } while (fs::exists(name));
    return name;
}

void GSO_dBHandler::removeFilesQuietly(const std::vector<std::string>& names) noexcept {
    for (const std::string& name : names) {
        std::error_code ec;
        fs::remove(name, ec);
    }
}

void GSO_dBHandler::swapInStaged(const std::vector<std::pair<std::string, std::string>>& swaps,
                                 const std::string& stagedTable, const std::string& key) {
    WriteHeader();  // what the old file still owes, before it is replaced
    std::vector<std::string> indexNames;
    for (auto& f : indexes_)
        if (f) indexNames.push_back(f->FilePath());
    CloseAllIndexFiles();
    dropMemoFile();
    for (const auto& s : swaps) replaceFile(s.first, s.second);
    replaceFile(stagedTable, FileName());
    CloseFile();
    OpenExisting();
    adoptKey(key);
    reloadHeader();
    setRecordNumber(0);
    for (const std::string& name : indexNames) OpenIndexFile(name);
}

void GSO_dBHandler::RenameTo(const std::string& newName) {
    const std::string oldBare = xbUpperCase(BareFileName(FileName()));
    GSO_dBaseFld::RenameTo(newName);
    for (auto& f : indexes_)
        if (f && xbUpperCase(BareFileName(f->FilePath())) == oldBare)
            f->RenameIndexFile(FileName());
}

void GSO_dBHandler::Pack() {
    if (IsShared()) throw EXbError(XbMsg::RequiresFullAccess, {"Pack", FileName()});
    const std::string tagName = activeTagName_;
    const bool ahead = readAheadOn_;
    const bool inForce = filterInForce_;
    const bool deletedVisible = DeletedVisible();
    auto restoreState = [&] {
        SetDeletedVisible(deletedVisible);
        filterInForce_ = inForce;
        restoreReadAhead(ahead);
    };
    SetDeletedVisible(false);
    filterInForce_ = false;
    GSobjIndexTag* tag = activeTag_;
    activeTag_ = nullptr;
    SetReadAhead(false);
    SetReadAhead(true);

    const std::string folder = fs::path(FileName()).parent_path().string();
    const std::string tempTable = freshFileName(folder, ".dbf");

    // Everything is written under new names first; the originals change only by the renames
    // at the end, so a failure or a kill before them leaves table, memo and indexes whole.
    std::vector<std::pair<std::string, std::string>> swaps;  // new file, original
    std::vector<std::string> made{tempTable};
    try {
        writeEmptyLikeThis(tempTable, ReadPassword());
        GSO_dBHandler out(tempTable, false, true, ReadPassword());
        if (GSobjMemo* memo = out.MemoFile()) {
            made.push_back(memo->FileName());
            swaps.emplace_back(memo->FileName(), MemoFile()->FileName());
        }
        copyRecordsInto(out);
        for (auto& f : indexes_) {
            if (!f || !stagedByPack(*f)) continue;
            const std::string tempIndex = freshFileName(folder, ".cdx");
            made.push_back(tempIndex);
            GSobjCDXFile packed(out.IndexLink(), tempIndex, true, true, false, true);
            for (int i = 0; i < f->TagCount(); ++i) {
                GSobjIndexTag* t = f->TagByIndex(i);
                packed.AddTag(t->name_, t->keyExpr_, t->forExpr_, t->ascending_, t->unique_);
            }
            packed.FlushChanges();
            packed.Disk()->FlushFile();
            packed.Close();
            swaps.emplace_back(tempIndex, f->FilePath());
        }
        out.FlushFile();
        if (GSobjMemo* memo = out.MemoFile()) memo->FlushFile();
    } catch (...) {
        removeFilesQuietly(made);
        activeTag_ = tag;
        restoreState();
        throw;
    }
    activeTag_ = tag;
    swapInStaged(swaps, tempTable, ReadPassword());
    // The read-ahead buffer still holds records of the table from before the swap.
    SetReadAhead(false);
    SetReadAhead(true);
    rebuildIndexFiles(false);
    ReportProgress(0, 0, 0);
    restoreState();
    if (!tagName.empty())
        SelectTag(tagName, false);
    else
        GotoRecord(xbgo::kFirst);
}
