// Table maintenance on an open table: reindex, pack, zap, copy and rename.
#include <algorithm>
#include <cstring>
#include <vector>

#include "xb_bytes.h"
#include "xb_cdx.h"
#include "xb_cipher.h"
#include "xb_codepage.h"
#include "xb_constants.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_failure.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_memo.h"
#include "xb_scope.h"
#include "xb_swap.h"
#include "xb_text.h"

namespace {

bool isFoxMemoVersion(uint8_t v) { return v == xbver::kFoxMemo || v == xbver::kVisual; }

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

// A byte-for-byte copy of `from` as the new file `to` in `folder`, synced.
void copyFileTo(GSO_DiskFile& from, const std::string& to, std::shared_ptr<XbDataFolder> folder) {
    GSO_DiskFile out(to, false, true);
    out.UseFolder(std::move(folder));
    out.CreateNew();
    const uint32_t size = from.SizeOfFile();
    std::vector<uint8_t> bytes(std::min<uint32_t>(size, 1u << 20));
    for (uint32_t at = 0; at < size;) {
        const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(bytes.size()), size - at);
        if (from.ReadAt(at, bytes.data(), n) != n)
            throw EXbError(XbMsg::ReadError, {from.FileName()});
        out.WriteAt(at, bytes.data(), n);
        at += n;
    }
    out.FlushFile();
    out.CloseFile();
}

}  // namespace

void GSO_dBHandler::rebuildIndexFiles(const std::vector<GSobjIndexFile*>& files) {
    const bool ahead = readAheadOn_;
    SetTableState(xbstate::kReindexing);
    SetReadAhead(true);
    xbRunThenRestore(
        [&] {
            for (GSobjIndexFile* f : files) f->Reindex();
        },
        [&] {
            SetTableState(xbstate::kNormal);
            restoreReadAhead(ahead);
        });
}

std::vector<GSobjIndexFile*> GSO_dBHandler::openIndexFiles() const {
    std::vector<GSobjIndexFile*> files;
    for (const auto& f : usedSlots())
        if (f && f->Disk()) files.push_back(f.get());
    return files;
}

void GSO_dBHandler::reopenAfterSwap() {
    for (int attempt = 1;; ++attempt) {
        try {
            OpenExisting();
            return;
        } catch (const EXbError& e) {
            // Someone who opened the new file meanwhile sees the swap record and lets go.
            if (e.Code() != XbMsg::AccessDenied || attempt >= xb::kLockAttempts) throw;
        }
        xbPause(xb::kLockWaitStepMs);
    }
}

void GSO_dBHandler::replaceFiles(bool withTable, const std::string& key,
                                 const std::function<void(GSO_dBHandler&)>& fill,
                                 bool reencipherIndexes) {
    const std::vector<GSobjIndexFile*> files = openIndexFiles();
    if (!withTable && files.empty()) return;
    // What the old files still owe, before they are copied and replaced.
    if (withTable) {
        WriteOutPending();
        WriteHeader();
    }
    // Pending changes reach the old index files first: the new ones start as their copies.
    for (GSobjIndexFile* f : files) {
        f->FlushChanges();
        if (f->Disk()) f->Disk()->WriteOutPending();
        f->ReleaseCaches();
    }

    journal_.reset();  // the swap record takes its name
    XbFileSwap swap(FileName(), Folder());
    std::string stagedTable;
    if (withTable) {
        stagedTable = swap.Stage(FileName(), ".dbf");
        if (GSobjMemo* memo = MemoFile())
            swap.StageAs(xbMemoFileName(stagedTable, memo->Extension()), memo->FileName());
    }
    std::vector<std::string> stagedIndexes;
    for (GSobjIndexFile* f : files)
        stagedIndexes.push_back(
            swap.Stage(f->FilePath(), xbLowerCase(FileExtension(f->FilePath()))));
    swap.Begin();
    // A failure names the user's files, not the staged ones.
    std::vector<std::pair<std::string, std::string>> userNames;
    if (withTable) {
        userNames.emplace_back(stagedTable, FileName());
        if (GSobjMemo* memo = MemoFile())
            userNames.emplace_back(xbMemoFileName(stagedTable, memo->Extension()),
                                   memo->FileName());
    }
    for (size_t i = 0; i < files.size(); ++i)
        userNames.emplace_back(stagedIndexes[i], files[i]->FilePath());

    // Everything is written under the new names; the files in use change only by the renames.
    xbUnderUserNames(userNames, [&] {
        std::unique_ptr<GSO_dBHandler> out;
        if (withTable) {
            writeEmptyLikeThis(stagedTable, key);
            out = std::make_unique<GSO_dBHandler>(stagedTable, false, true, key);
            out->productionIndexChecked_ = false;
            out->journalWrites_ = false;
            fill(*out);
        }
        std::vector<std::unique_ptr<GSobjIndexFile>> rebuilt;
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string& staged = stagedIndexes[i];
            if (reencipherIndexes) {
                files[i]->Reencipher(staged);
                continue;
            }
            copyFileTo(*files[i]->Disk(), staged, Folder());
            const std::string format = FileExtension(staged);
            if (out)
                out->OpenIndexFile(staged);
            else
                rebuilt.push_back(openIndexObject(staged, format, false));
        }
        if (out) {
            if (!reencipherIndexes) out->rebuildIndexFiles(out->openIndexFiles());
            out->FlushFile();
            out->CloseAllIndexFiles();
        } else {
            std::vector<GSobjIndexFile*> raw;
            for (auto& f : rebuilt) raw.push_back(f.get());
            rebuildIndexFiles(raw);
            for (auto& f : rebuilt) {
                f->FlushChanges();
                f->Disk()->FlushFile();
                f->Close();
            }
        }
        swap.Commit();
    });

    std::vector<std::string> indexNames;
    for (GSobjIndexFile* f : files) indexNames.push_back(f->FilePath());
    SetReadAhead(false);
    CloseAllIndexFiles();
    dropMemoFile();
    swap.Apply();
    if (withTable) {
        CloseFile();
        reopenAfterSwap();
        adoptKey(key);
        reloadHeader();
        setRecordNumber(0);
        MemoFile();
    }
    for (const std::string& name : indexNames) OpenIndexFile(name);
    swap.Finish();
}

void GSO_dBHandler::Reindex() {
    // Other workstations' appends would miss the new files: the table must be this one's alone.
    if (IsShared()) throw EXbError(XbMsg::RequiresFullAccess, {"Reindex", FileName()});
    const std::string name = activeTagName_;
    const bool ahead = readAheadOn_;
    SelectTag("", true);
    replaceFiles(false, ReadPassword(), nullptr, false);
    restoreReadAhead(ahead);
    SelectTag(name, false);
}

void GSO_dBHandler::Zap() {
    if (IsShared()) throw EXbError(XbMsg::RequiresFullAccess, {"Zap", FileName()});
    const std::string name = activeTagName_;
    const bool ahead = readAheadOn_;
    SelectTag("", true);
    replaceFiles(
        true, ReadPassword(), [](GSO_dBHandler&) {}, false);
    restoreReadAhead(ahead);
    // EOF and BOF: the table is empty.
    if (!name.empty())
        SelectTag(name, false);
    else
        GotoRecord(xbgo::kFirst);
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
    ReportProgress(XbProgress::Start, static_cast<int>(XbProgress::TableCopy), RecordCount());
    GotoRecord(xbgo::kFirst);
    while (!IsEOF() && !IsBOF()) {
        ReportProgress(XbProgress::TableCopy, RecordNumber(), 0);
        appendCurrentTo(target);
        GotoRecord(xbgo::kNext);
    }
    ReportProgress(XbProgress::End, 0, 0);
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
    out.productionIndexChecked_ = false;
    out.journalWrites_ = false;
    out.ChangePassword(key);
    copyRecordsInto(out);
    out.FlushFile();
}

void GSO_dBHandler::RenameTo(const std::string& newName) {
    const std::string oldBare = xbUpperCase(BareFileName(FileName()));
    journal_.reset();  // its name follows the table's
    GSO_dBaseFld::RenameTo(newName);
    for (auto& f : usedSlots())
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
    try {
        replaceFiles(
            true, ReadPassword(), [this](GSO_dBHandler& out) { copyRecordsInto(out); }, false);
    } catch (...) {
        if (activeTagName_ == tagName) activeTag_ = tag;
        restoreState();
        throw;
    }
    SetReadAhead(false);
    SetReadAhead(true);
    ReportProgress(XbProgress::End, 0, 0);
    restoreState();
    if (!tagName.empty())
        SelectTag(tagName, false);
    else
        GotoRecord(xbgo::kFirst);
}
