// The all-or-nothing replacement of a table's files and its record.
#include "xb_swap.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "xb_codepage.h"
#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_journal.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[] = "XBSWAP 1\n";
constexpr uint32_t kStateAt = sizeof kMagic - 1;
constexpr char kEnd[] = "END\n";
// A record lists a handful of names: a longer file is no record of ours, and is not read.
constexpr uint32_t kMostRecordBytes = 64 * 1024;

std::string recordName(const std::string& tablePath) { return xbJournalName(tablePath); }

// A name xbFreshFileName gives: eight lower-case letters or digits and a table, memo or index
// extension.
bool freshName(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot != 8 || !XbDataFolder::IsBareName(name)) return false;
    for (size_t i = 0; i < dot; ++i)
        if (!std::islower(static_cast<unsigned char>(name[i])) &&
            !std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    const std::string ext = xbLowerCase(name.substr(dot));
    for (const char* known : {".dbf", ".fpt", ".dbt", ".cdx", ".mdx", ".ndx", ".ntx"})
        if (ext == known) return true;
    return false;
}

// A restore replaces files of the whole folder, staged in a folder right inside it.
bool folderWide(const std::string& tablePath) { return xbNameOfPath(tablePath) == ".restore.dbf"; }

// A staged name of a folder-wide swap: a fresh name, or a bare name inside a folder right
// inside. Never a file of the folder: a planted record would remove or move it.
bool stagedInside(const std::string& name) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return freshName(name);
    return XbDataFolder::IsBareName(name.substr(0, slash)) &&
           XbDataFolder::IsBareName(name.substr(slash + 1));
}

// The folder that a record's staged name lies in, and the bare name there.
struct Place {
    std::shared_ptr<XbDataFolder> folder;
    std::string name;
};
Place placeOf(const std::shared_ptr<XbDataFolder>& folder, const std::string& name) {
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return {folder, name};
    return {std::make_shared<XbDataFolder>(*folder, name.substr(0, slash)), name.substr(slash + 1)};
}

struct Record {
    bool complete = false;  // the list was written whole
    bool committed = false;
    std::vector<std::pair<std::string, std::string>> pairs;  // staged, original (as recorded)
};

Record parseRecord(const std::string& text) {
    Record r;
    if (text.compare(0, kStateAt, kMagic) != 0 || text.size() < kStateAt + 2) return r;
    r.committed = text[kStateAt] == 'C';
    size_t at = kStateAt + 2;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        const std::string line = text.substr(at, end - at + 1);
        at = end + 1;
        if (line == kEnd) {
            r.complete = true;
            break;
        }
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) break;
        r.pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1, line.size() - tab - 2));
    }
    // Staged names of a torn record were never made: nothing of them needs removing.
    if (!r.complete) r.pairs.clear();
    return r;
}

// The first name of the record that is not one of the swap's own, "" when all are. A staged
// name that is there must be a file: a link or a folder is never moved in.
std::string foreignName(const Record& r, const std::string& tablePath,
                        const std::shared_ptr<XbDataFolder>& folder) {
    const bool wide = folderWide(tablePath);
    const std::string table = xbNameOfPath(tablePath);
    const std::string record = xbNameOfPath(recordName(tablePath));
    for (const auto& [staged, original] : r.pairs) {
        if (wide ? !stagedInside(staged) : !freshName(staged) || staged == table) return staged;
        if (wide ? !XbDataFolder::IsBareName(original) || original == record
                 : !xbOwnFileName(original, table))
            return original;
        struct stat st;
        try {
            const Place p = placeOf(folder, staged);
            if (p.folder->Stat(p.name, st) && !S_ISREG(st.st_mode)) return staged;
        } catch (const EXbError& e) {
            if (e.Code() == XbMsg::NotARegularFile) return staged;  // its folder is a link
        }
    }
    return {};
}

void renameAll(const std::shared_ptr<XbDataFolder>& folder,
               const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [staged, original] : pairs) {
        Place from;
        try {
            from = placeOf(folder, staged);
        } catch (const EXbError& e) {
            if (e.Code() == XbMsg::FileNotFound) continue;  // its folder went with the renames
            throw;
        }
        struct stat st;
        if (!from.folder->Stat(from.name, st)) continue;  // renamed already
        // Only a file is moved in: a link or a folder planted under a staged name stays.
        if (!S_ISREG(st.st_mode))
            throw EXbError(XbMsg::NotARegularFile, {from.folder->PathOf(from.name)});
        if (!from.folder->Rename(from.name, *folder, original))
            throw EXbError(XbMsg::RenameError, {from.folder->PathOf(from.name)});
    }
}

void removeAll(const std::shared_ptr<XbDataFolder>& folder,
               const std::vector<std::pair<std::string, std::string>>& pairs) noexcept {
    for (const auto& pair : pairs) {
        try {
            const Place p = placeOf(folder, pair.first);
            p.folder->Remove(p.name);
        } catch (...) {
        }
    }
}

}  // namespace

std::string xbFreshFileName(const std::string& folder, const std::string& extension) {
    const auto open = XbDataFolder::ForFolder(folder);
    std::string name;
    do {
        name = xbLowerCase(UniqueName()) + extension;
    } while (open->Exists(name));
    return open->PathOf(name);
}

XbFileSwap::XbFileSwap(const std::string& tablePath)
    : tablePath_(tablePath),
      folder_(XbDataFolder::Of(tablePath)),
      record_(xbNameOfPath(recordName(tablePath))) {}

XbFileSwap::~XbFileSwap() {
    if (!file_ || file_->IsClosed()) return;
    if (!committed_) rollBack();
    // A committed swap whose renames failed stays recorded: the next open finishes it.
    try {
        file_->CloseFile();
    } catch (...) {
    }
}

std::string XbFileSwap::nameInFolder(const std::string& path) const {
    if (XbDataFolder::Of(path)->SameAs(*folder_)) return xbNameOfPath(path);
    const std::string within = xbFolderOfPath(path);
    if (folderWide(tablePath_) && XbDataFolder::Of(within)->SameAs(*folder_))
        return xbNameOfPath(within) + "/" + xbNameOfPath(path);
    // A swap records nothing outside the table's folder.
    throw EXbError(XbMsg::AccessDenied, {path});
}

std::string XbFileSwap::Stage(const std::string& original, const std::string& extension) {
    const std::string name = nameInFolder(original);
    std::string staged;
    // Unique also among the names staged but not made yet.
    bool taken;
    do {
        staged = xbFreshFileName(folder_->Path(), extension);
        taken = false;
        for (const auto& p : pairs_) taken = taken || p.first == xbNameOfPath(staged);
    } while (taken);
    pairs_.emplace_back(xbNameOfPath(staged), name);
    return staged;
}

void XbFileSwap::StageAs(const std::string& staged, const std::string& original) {
    pairs_.emplace_back(nameInFolder(staged), nameInFolder(original));
}

void XbFileSwap::Begin() {
    const std::string path = folder_->PathOf(record_);
    if (xbSwapPending(tablePath_)) xbSettleSwap(tablePath_);
    std::string text = kMagic;
    text += "P\n";
    for (const auto& [staged, original] : pairs_) text += staged + "\t" + original + "\n";
    text += kEnd;
    file_ = std::make_unique<GSO_DiskFile>(path, false, true);
    try {
        file_->CreateNew();
        file_->WriteAt(0, text.data(), static_cast<uint32_t>(text.size()));
        file_->FlushFile();
        if (!folder_->Sync()) throw EXbError(XbMsg::FlushError, {folder_->Path()});
    } catch (...) {
        rollBack();
        file_.reset();
        throw;
    }
}

void XbFileSwap::Commit() {
    if (!folder_->Sync()) throw EXbError(XbMsg::FlushError, {folder_->Path()});
    const char state = 'C';
    file_->WriteAt(kStateAt, &state, 1);
    file_->FlushFile();
    committed_ = true;
}

void XbFileSwap::Apply() {
    renameAll(folder_, pairs_);
    if (!folder_->Sync()) throw EXbError(XbMsg::FlushError, {folder_->Path()});
}

void XbFileSwap::Finish() {
    if (!folder_->Remove(record_)) throw EXbError(XbMsg::AccessDenied, {file_->FileName()});
    file_->CloseFile();
    folder_->Sync();
}

void XbFileSwap::rollBack() noexcept {
    removeAll(folder_, pairs_);
    try {
        if (file_ && !file_->IsClosed()) folder_->Remove(record_);
    } catch (...) {
    }
    folder_->Sync();
}

bool xbIsSwapRecord(const std::string& text) { return text.compare(0, kStateAt, kMagic) == 0; }

bool xbSwapPending(const std::string& tablePath) {
    const std::string record = recordName(tablePath);
    try {
        return XbDataFolder::Of(record)->Exists(xbNameOfPath(record));
    } catch (const EXbError&) {
        return false;  // no folder: nothing in it
    }
}

namespace {

// The start of the file, as far as a record may reach.
std::string readHead(GSO_DiskFile& file, uint32_t most) {
    std::string text(most, '\0');
    text.resize(file.ReadOnceAt(0, text.data(), most));
    return text;
}

// Settles the record while others have it open (a journal of theirs): true when nothing is left
// to do, false while its owner is at work.
bool settleShared(const std::string& record, const std::string& tablePath) {
    GSO_DiskFile file(record, true, true);
    try {
        file.OpenExisting();
    } catch (const EXbError& e) {
        if (e.Code() == XbMsg::FileNotFound) return true;
        if (e.Code() != XbMsg::AccessDenied) throw;
        return false;  // a swap at work
    }
    const std::string head = readHead(file, 16);
    if (xbIsSwapRecord(head)) return false;
    if (!xbIsRollbackRecord(head)) return true;
    file.CloseFile();
    XbJournal(tablePath, true).Settle();
    return true;
}

}  // namespace

void xbSettleSwap(const std::string& tablePath) {
    const std::string record = recordName(tablePath);
    const auto folder = XbDataFolder::Of(record);
    const std::string name = xbNameOfPath(record);
    for (int attempt = 0; attempt < xb::kLockAttempts; ++attempt) {
        if (!folder->Exists(name)) return;
        GSO_DiskFile file(record, false, true);
        try {
            file.OpenExisting();
        } catch (const EXbError& e) {
            if (e.Code() == XbMsg::FileNotFound) return;
            if (e.Code() != XbMsg::AccessDenied) throw;
            // Held open by the writers of a shared table, or by the owner of a swap.
            if (settleShared(record, tablePath)) return;
            xbPause(xb::kLockWaitStepMs);
            continue;
        }
        const std::string text = readHead(file, kMostRecordBytes + 1);
        if (!xbIsSwapRecord(text)) {
            // A journal nobody holds: what a dead writer left is taken back, then it goes.
            // Anything else under its name is no record of the table's.
            if (xbIsJournal(text))
                xbSettleJournal(file, tablePath);
            else
                xbSetAsideRecord(text.substr(0, 64), tablePath, XbMsg::NotAJournal, {});
            if (!folder->Remove(name)) throw EXbError(XbMsg::AccessDenied, {record});
            file.CloseFile();
            return;
        }
        const Record r = parseRecord(text);
        const std::string foreign =
            text.size() > kMostRecordBytes ? name : foreignName(r, tablePath, folder);
        if (!foreign.empty())
            xbSetAsideRecord(text.substr(0, kMostRecordBytes), tablePath, XbMsg::JournalRefused,
                             foreign);
        else if (r.committed)
            renameAll(folder, r.pairs);
        else
            removeAll(folder, r.pairs);
        if (!folder->Sync() || !folder->Remove(name)) throw EXbError(XbMsg::AccessDenied, {record});
        file.CloseFile();
        folder->Sync();
        return;
    }
    throw EXbError(XbMsg::InUseByOther, {tablePath});
}
