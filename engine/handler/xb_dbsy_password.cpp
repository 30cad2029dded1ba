// A new key for an open table: records, memos, field list and index files re-enciphered.
#include <string>

#include "xb_dbsy.h"
#include "xb_error.h"

void GSO_dBHandler::ChangePassword(const std::string& key) {
    if (IsShared() || !IsReadWrite())
        throw EXbError(XbMsg::RequiresFullAccess, {"SetPassword", FileName()});
    // Also an empty key on a plain table: its read key is empty.
    if (key == ReadPassword()) return;

    // What is pending reaches the files under the old key before anything is re-enciphered.
    for (auto& f : usedSlots())
        if (f) f->FlushChanges();
    WriteHeader();
    const int32_t remembered = RecordNumber();
    const std::string tagName = activeTagName_;
    const bool ahead = readAheadOn_;

    // Rewriting the files in place would leave a table half under one key and half under the
    // other if the process died midway, with no way to tell which record is which. The new set
    // is written beside the originals and swapped in whole.
    SetTableState(xbstate::kKeyChange);
    SetWritePassword(key);
    try {
        replaceFiles(
            true, key,
            [&](GSO_dBHandler& out) {
                // One header write for the whole copy, when the lock goes.
                out.LockEverything();
                SetReadAhead(true);
                // In this state a goto is the physical one: every record in file order, deleted
                // ones included, keeps its number.
                for (int32_t n = 1; n <= RecordCount(); ++n) {
                    GotoRecord(n);
                    appendCurrentTo(out);
                }
                out.ReleaseTableLock();
            },
            true);
    } catch (...) {
        SetWritePassword(ReadPassword());
        SetTableState(xbstate::kNormal);
        restoreReadAhead(ahead);
        throw;
    }
    SetTableState(xbstate::kNormal);
    restoreReadAhead(ahead);
    setRecordNumber(remembered);
    if (!tagName.empty()) SelectTag(tagName, true);
    if (remembered > 0 && remembered <= RecordCount()) GotoRecord(remembered);
}
