// The all-or-nothing replacement of a table's files and its record.
#include "xb_swap.h"

#include <filesystem>

#include "xb_codepage.h"
#include "xb_constants.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_journal.h"
#include "xb_record_paths.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[] = "XBSWAP 1\n";
constexpr uint32_t kStateAt = sizeof kMagic - 1;
constexpr char kEnd[] = "END\n";

// Symbolic links followed, so that two names of one table share one record and a rename
// replaces the file itself.
std::string recordName(const std::string& tablePath) { return xbJournalName(tablePath); }

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

struct Record {
    bool complete = false;  // the list was written whole
    bool committed = false;
    std::vector<std::pair<std::string, std::string>> pairs;
};

Record readRecord(GSO_DiskFile& file, const std::string& folder) {
    Record r;
    const uint32_t size = file.SizeOfFile();
    std::string text(size, '\0');
    if (file.ReadAt(0, text.data(), size) != size) return r;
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
        r.pairs.emplace_back(xbNameFrom(folder, line.substr(0, tab)),
                             xbNameFrom(folder, line.substr(tab + 1, line.size() - tab - 2)));
    }
    // Staged names of a torn record were never made: nothing of them needs removing.
    if (!r.complete) r.pairs.clear();
    return r;
}

void renameAll(const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [staged, original] : pairs)
        if (exists(staged) && !xbReplaceFile(staged, original))
            throw EXbError(XbMsg::RenameError, {staged});
}

void removeAll(const std::vector<std::pair<std::string, std::string>>& pairs) noexcept {
    for (const auto& pair : pairs) xbRemoveFile(pair.first);
}

}  // namespace

std::string xbFreshFileName(const std::string& folder, const std::string& extension) {
    std::string name;
    do {
        name = (fs::path(folder) / (xbLowerCase(UniqueName()) + extension)).string();
    } while (exists(name));
    return name;
}

XbFileSwap::XbFileSwap(const std::string& tablePath)
    : folder_(fs::path(xbRealPath(tablePath)).parent_path().string()),
      record_(recordName(tablePath)) {}

XbFileSwap::~XbFileSwap() {
    if (!file_ || file_->IsClosed()) return;
    if (!committed_) rollBack();
    // A committed swap whose renames failed stays recorded: the next open finishes it.
    try {
        file_->CloseFile();
    } catch (...) {
    }
}

std::string XbFileSwap::Stage(const std::string& original, const std::string& extension) {
    const std::string real = xbRealPath(original);
    std::string staged;
    // Unique also among the names staged but not made yet.
    bool taken;
    do {
        staged = xbFreshFileName(fs::path(real).parent_path().string(), extension);
        taken = false;
        for (const auto& p : pairs_) taken = taken || p.first == staged;
    } while (taken);
    pairs_.emplace_back(staged, real);
    return staged;
}

void XbFileSwap::StageAs(const std::string& staged, const std::string& original) {
    pairs_.emplace_back(staged, xbRealPath(original));
}

void XbFileSwap::Begin() {
    if (xbSwapPending(record_)) xbSettleSwap(record_);
    std::string text = kMagic;
    text += "P\n";
    for (const auto& [staged, original] : pairs_)
        text += xbNameBelow(folder_, staged) + "\t" + xbNameBelow(folder_, original) + "\n";
    text += kEnd;
    file_ = std::make_unique<GSO_DiskFile>(record_, false, true);
    file_->CreateNew();
    try {
        file_->WriteAt(0, text.data(), static_cast<uint32_t>(text.size()));
        file_->FlushFile();
        if (!xbSyncFolder(folder_)) throw EXbError(XbMsg::FlushError, {folder_});
    } catch (...) {
        rollBack();
        file_.reset();
        throw;
    }
}

void XbFileSwap::Commit() {
    if (!xbSyncFolder(folder_)) throw EXbError(XbMsg::FlushError, {folder_});
    const char state = 'C';
    file_->WriteAt(kStateAt, &state, 1);
    file_->FlushFile();
    committed_ = true;
}

void XbFileSwap::Apply() {
    renameAll(pairs_);
    if (!xbSyncFolder(folder_)) throw EXbError(XbMsg::FlushError, {folder_});
}

void XbFileSwap::Finish() {
    if (!xbRemoveFile(record_)) throw EXbError(XbMsg::AccessDenied, {record_});
    file_->CloseFile();
    xbSyncFolder(folder_);
}

void XbFileSwap::rollBack() noexcept {
    removeAll(pairs_);
    if (file_) xbRemoveFile(record_);
    xbSyncFolder(folder_);
}

bool xbIsSwapRecord(const std::string& text) { return text.compare(0, kStateAt, kMagic) == 0; }

bool xbSwapPending(const std::string& tablePath) { return exists(recordName(tablePath)); }

namespace {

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
    std::string head(16, '\0');
    head.resize(file.ReadOnceAt(0, head.data(), 16));
    if (!xbIsJournal(head)) return false;  // a swap record
    if (!xbIsRollbackRecord(head)) return true;
    file.CloseFile();
    XbJournal(tablePath, true).Settle();
    return true;
}

}  // namespace

void xbSettleSwap(const std::string& tablePath) {
    const std::string record = recordName(tablePath);
    const std::string folder = fs::path(record).parent_path().string();
    for (int attempt = 0; attempt < xb::kLockAttempts; ++attempt) {
        GSO_DiskFile file(record, false, true);
        if (!file.Exists()) return;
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
        const uint32_t size = file.SizeOfFile();
        std::string text(size, '\0');
        text.resize(file.ReadAt(0, text.data(), size));
        if (xbIsJournal(text)) {
            // A journal nobody holds: what a dead writer left is taken back, then it goes.
            xbSettleRecord(text, xbRealPath(tablePath));
            if (!xbRemoveFile(record)) throw EXbError(XbMsg::AccessDenied, {record});
            file.CloseFile();
            return;
        }
        const Record r = readRecord(file, folder);
        if (r.committed)
            renameAll(r.pairs);
        else
            removeAll(r.pairs);
        if (!xbSyncFolder(folder) || !xbRemoveFile(record))
            throw EXbError(XbMsg::AccessDenied, {record});
        file.CloseFile();
        xbSyncFolder(folder);
        return;
    }
    throw EXbError(XbMsg::AccessDenied, {tablePath});
}
