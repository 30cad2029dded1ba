// The table handler's index files: opening and closing them, tag selection and ranges.

#include <algorithm>

#include "xb_cdx.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_mdx.h"
#include "xb_ndx.h"
#include "xb_ntx.h"
#include "xb_text.h"

// Keeps open index files in numbered slots of indexes_, where slot n is indexes_[n-1], and tracks
// which tag, if any, orders the table. A name is first resolved to a full path and compared with
// open files by bare name, ignoring case. It is then opened in the format its extension names and
// placed in the first free slot. Selecting a tag turns read-ahead off and repositions the record,
// while clearing it or closing its file returns the table to natural order. Ranges act only on the
// active tag, so a tag must be selected before SetRange has any effect.
std::string GSO_dBHandler::IndexFileName(const std::string& name) const {
    std::string full = xbTrimSpaces(name);
    // A bare name lies in the table's own folder and one with a folder part is kept as given, so
    // "cust" beside the table becomes cust.ndx in that folder.
    if (FileNamePart(full) == full) full = InFolderOf(FileName(), full);
    if (FileExtension(full).empty()) full += ".ndx";
    return full;
}

// Same bare name in another folder counts as already open; returns the 1-based slot of the last
// match, or 0.
int GSO_dBHandler::FindIndexFile(const std::string& name) const {
    const std::string want = xbUpperCase(FileNamePart(xbTrimSpaces(name)));
    int found = 0;
    for (size_t i = 0; i < indexes_.size(); ++i)
        if (indexes_[i] && xbUpperCase(FileNamePart(indexes_[i]->FilePath())) == want)
            found = static_cast<int>(i) + 1;
    return found;
}

int GSO_dBHandler::AddIndexFile(std::unique_ptr<GSobjIndexFile> file) {
    // The pages of an exclusive index file likewise reach the disk at flush or close. An index
    // is derived from the table, and one that a crash leaves half-written is rebuilt however
    // few pages it lost: it may keep far more than a table, up to a fixed bound (random keys
    // touch every leaf again and again; kept, each goes out once).
    constexpr size_t kKeptIndexBytes = size_t{16} << 20;
    if (file && file->Disk()) file->Disk()->DeferWrites(false, kKeptIndexBytes);
    for (size_t i = 0; i < indexes_.size(); ++i)
        if (!indexes_[i]) {
            indexes_[i] = std::move(file);
            // slotsInUse_ is the highest slot ever filled; closing a file does not lower it.
            slotsInUse_ = std::max(slotsInUse_, i + 1);
            return static_cast<int>(i) + 1;
        }
    // With every slot taken, -1 is returned and the passed file is not kept.
    return -1;
}

GSobjIndexFile* GSO_dBHandler::IndexFile(int slot) const {
    // Slots are 1-based; 0, negatives and numbers past kMaxIndexFiles give null.
    if (slot < 1 || slot > kMaxIndexFiles) return nullptr;
    return indexes_[static_cast<size_t>(slot - 1)].get();
}

int GSO_dBHandler::OpenIndexFile(const std::string& name) {
    // A blank name or an already open one gives -1 without opening anything.
    if (xbTrimSpaces(name).empty()) return -1;
    const std::string full = IndexFileName(name);
    if (FindIndexFile(full) > 0) return -1;
    bool freeSlot = false;
    for (auto& f : indexes_) freeSlot = freeSlot || !f;
    // Refused before opening, so that no opened file is ever lost track of.
    if (!freeSlot) throw EXbError(XbMsg::TooManyIndexFiles, {FileName()});
    // Failures throw from openIndexObject, so reaching the add means a free slot holds the new
    // file.
    std::unique_ptr<GSobjIndexFile> file =
        openIndexObject(full, xbUpperCase(FileExtension(full)), IsShared());
    AddIndexFile(std::move(file));
    return 0;
}

std::unique_ptr<GSobjIndexFile> GSO_dBHandler::openIndexObject(const std::string& path,
                                                               const std::string& format,
                                                               bool shared) {
    // The extension names the format.
    const std::string ext = xbUpperCase(format);
    std::unique_ptr<GSobjIndexFile> file;
    if (ext == ".CDX")
        file =
            std::make_unique<GSobjCDXFile>(IndexLink(), path, false, false, shared, IsReadWrite());
    else if (ext == ".NDX")
        file =
            std::make_unique<GSobjNDXFile>(IndexLink(), path, false, false, shared, IsReadWrite());
    else if (ext == ".MDX")
        file =
            std::make_unique<GSobjMDXFile>(IndexLink(), path, false, false, shared, IsReadWrite());
    else if (ext == ".NTX")
        file =
            std::make_unique<GSobjNTXFile>(IndexLink(), path, false, false, shared, IsReadWrite());
    // Any extension but the four above leaves file null and is reported as not found.
    if (!file || !file->Disk()) throw EXbError(XbMsg::FileNotFound, {path});
    if (file->IsCorrupted()) throw EXbError(XbMsg::IndexCorrupted, {file->FilePath()});
    // Each index file follows the table's own lock protocol.
    file->SetLockProtocol(LockProtocol());
    return file;
}

void GSO_dBHandler::closeIndexSlot(int slot) {
    auto& f = indexes_[static_cast<size_t>(slot - 1)];
    if (!f) return;
    // If the active tag belongs to this file, the table drops back to natural order, keeping its
    // record, before the file goes.
    for (int i = 0; activeTag_ && i < f->TagCount(); ++i)
        if (f->TagByIndex(i) == activeTag_) SelectTag("", true);
    // The slot is emptied before Close, so it is free even if Close throws.
    std::unique_ptr<GSobjIndexFile> gone = std::move(f);
    gone->Close();
}

int GSO_dBHandler::CloseIndexFile(const std::string& name) {
    const int slot = FindIndexFile(name);
    // 1 means no such file was open; 0 means it was closed.
    if (slot == 0) return 1;
    closeIndexSlot(slot);
    return 0;
}

void GSO_dBHandler::CloseAllIndexFiles() {
    if (activeTag_) activeTag_->ClearRange();
    activeTag_ = nullptr;
    activeTagName_.clear();
    // Every file is closed even after a failure; the first exception is rethrown only once all
    // slots are empty.
    std::exception_ptr first;
    for (auto& f : usedSlots()) {
        if (!f) continue;
        std::unique_ptr<GSobjIndexFile> gone = std::move(f);
        try {
            gone->Close();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

int GSO_dBHandler::OpenIndexList(const std::string& list, const std::string& tagName) {
    CloseAllIndexFiles();
    // At most 259 characters are read and trailing spaces, commas and semicolons dropped, so
    // "a.ndx, " leaves "a.ndx"; a list left empty returns 1.
    std::string text = list.substr(0, 259);
    while (!text.empty() && (text.back() == ' ' || text.back() == ',' || text.back() == ';'))
        text.pop_back();
    if (text.empty()) return 1;
    std::vector<std::string> names;
    std::string current;
    bool quoted = false;
    // Commas and semicolons split names except inside double quotes, which are removed:
    // a.ndx;"b,c.ndx" gives a.ndx and b,c.ndx.
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';')) {
            names.push_back(xbTrimSpaces(current));
            current.clear();
        } else {
            current += c;
        }
    }
    names.push_back(xbTrimSpaces(current));
    int result = 0;
    for (const std::string& name : names) {
        // Stops at the first refusal with -1, earlier files left open and no tag selected; the
        // empty entry in "a,,b" counts as a refusal.
        result = OpenIndexFile(name);
        if (result != 0) return result;
    }
    // A blank tagName leaves natural order in force.
    SelectTag(tagName, true);
    return result;
}

// Tags are numbered 1-based across files in slot order: with 3 tags in slot 1 and 2 in slot 2, n=4
// gives slot 2's first tag.
GSobjIndexTag* GSO_dBHandler::TagByNumber(int n) const {
    if (n < 1) return nullptr;
    for (const auto& f : usedSlots()) {
        if (!f) continue;
        if (n <= f->TagCount()) return f->TagByIndex(n - 1);
        n -= f->TagCount();
    }
    return nullptr;
}

int GSO_dBHandler::SelectTag(const std::string& name, bool keep) {
    const std::string want = xbUpperCase(xbTrimSpaces(name));
    // Empty name: natural order, read-ahead back on if naturalReadAhead_ is set, and 0 returned.
    if (want.empty()) {
        ClearRange();
        if (activeTag_) activeTag_->ReleaseNodes();
        activeTag_ = nullptr;
        activeTagName_.clear();
        if (naturalReadAhead_) SetReadAhead(true);
        if (!keep) GotoRecord(xbgo::kFirst);
        return 0;
    }
    GSobjIndexTag* tag = nullptr;
    int slot = 0;
    // No tag name is longer than 16 characters, so a longer one is never found.
    for (size_t i = 0; want.size() <= 16 && !tag && i < indexes_.size(); ++i)
        if (indexes_[i] && (tag = indexes_[i]->TagByName(want)) != nullptr)
            slot = static_cast<int>(i) + 1;
    // Throwing here leaves the previous tag active and the record unmoved.
    if (!tag) throw EXbError(XbMsg::CannotFindIndexTag, {name});
    if (activeTag_) {
        activeTag_->ClearRange();
        activeTag_->ReleaseNodes();
    }
    SetReadAhead(false);
    activeTagName_ = want;
    activeTag_ = tag;
    tag->SyncToRecord(RecordNumber());
    // A valid current record is kept in the new order unless outOfOrder_ is set after the move;
    // otherwise the first record in key order. Returns the tag's 1-based slot.
    if (keep && RecordNumber() > 0 && RecordNumber() <= RecordCount()) {
        GotoRecord(RecordNumber());
        if (outOfOrder_) GotoRecord(xbgo::kFirst);
    } else {
        GotoRecord(xbgo::kFirst);
    }
    return slot;
}

bool GSO_dBHandler::SetRange(const std::string& low, const std::string& high, bool lowInclusive,
                             bool highCheck, bool highPartial) {
    if (!activeTag_) return false;
    GSobjIndexKeyData lo, hi;
    // An empty bound leaves that side open.
    if (!low.empty()) lo.SetText(low);
    if (!high.empty()) hi.SetText(high);
    const bool changed = activeTag_->SetRange(low.empty() ? nullptr : &lo, lowInclusive,
                                              high.empty() ? nullptr : &hi, highCheck, highPartial);
    // A changed range moves to its first key; an empty range leaves BOF, and the buffer is blanked
    // with its change flags cleared so the blank is not taken as an edit.
    if (changed) {
        GotoRecord(xbgo::kFirst);
        if (IsBOF()) {
            BlankRecord();
            ClearChangeFlags();
            SetRecordModified(false);
        }
    }
    return changed;
}

void GSO_dBHandler::ClearRange() {
    // Leaves the record position as it is.
    if (activeTag_) activeTag_->ClearRange();
}
