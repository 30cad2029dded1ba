// A new key for an open table: records, memos, field list and index files re-enciphered.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_memo.h"
#include "xb_scope.h"

namespace fs = std::filesystem;

void GSO_dBHandler::ChangePassword(const std::string& key) {
    if (IsShared() || !IsReadWrite())
        throw EXbError(XbMsg::RequiresFullAccess, {"SetPassword", FileName()});
    // Also an empty key on a plain table: its read key is empty.
    if (key == ReadPassword()) return;

    // What is pending reaches the files under the old key before anything is re-enciphered.
    for (auto& f : indexes_)
        if (f) f->FlushChanges();
    WriteHeader();
    const int32_t remembered = RecordNumber();
    const std::string tagName = activeTagName_;
    const bool ahead = readAheadOn_;

    // Rewriting the files in place would leave a table half under one key and half under the
    // other if the process died midway, with no way to tell which record is which. Everything
    // is written under new names beside the originals instead, and swapped in by rename only
    // when all of it is complete.
    const std::string folder = fs::path(FileName()).parent_path().string();
    const std::string staged = freshFileName(folder, ".dbf");
    std::vector<std::pair<std::string, std::string>> swaps;  // new file, original
    std::vector<std::string> made{staged};
    SetTableState(xbstate::kKeyChange);
    SetWritePassword(key);
    try {
        writeEmptyLikeThis(staged, key);
        GSO_dBHandler out(staged, false, true, key);
        GSobjMemo* memo = out.MemoFile();
        if (memo) {
            made.push_back(memo->FileName());
            swaps.emplace_back(memo->FileName(), MemoFile()->FileName());
        }
        // One header write for the whole copy, when the lock goes.
        out.LockEverything();
        SetReadAhead(true);
        // In this state a goto is the physical one: every record in file order, deleted ones
        // included, keeps its number.
        for (int32_t n = 1; n <= RecordCount(); ++n) {
            GotoRecord(n);
            appendCurrentTo(out);
        }
        out.ReleaseTableLock();
        out.FlushFile();
        if (memo) memo->FlushFile();
        // The index files, block by block from the old key to the new.
        for (auto& f : indexes_) {
            if (!f || !f->Disk()) continue;
            const fs::path original(f->FilePath());
            const std::string copy =
                freshFileName(original.parent_path().string(), original.extension().string());
            made.push_back(copy);
            f->Reencipher(copy);
            swaps.emplace_back(copy, f->FilePath());
        }
    } catch (...) {
        removeFilesQuietly(made);
        SetWritePassword(ReadPassword());
        SetTableState(xbstate::kNormal);
        restoreReadAhead(ahead);
        throw;
    }
    SetReadAhead(false);
    XbOnExit normal([this] { SetTableState(xbstate::kNormal); });
    swapInStaged(swaps, staged, key);
    SetTableState(xbstate::kNormal);
    restoreReadAhead(ahead);
    setRecordNumber(remembered);
    if (!tagName.empty()) SelectTag(tagName, true);
    if (remembered > 0 && remembered <= RecordCount()) GotoRecord(remembered);
}
