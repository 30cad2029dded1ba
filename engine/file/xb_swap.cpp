// The all-or-nothing replacement of a table's files and its record.
#include "xb_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

#include "xb_codepage.h"
#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_journal.h"
#include "xb_scope.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace {

// A record of the first kind lists names only; the second also keeps, per pair, the file number
// of the original when the swap began (0: none was there) and of the staged file once it is
// complete, so that what a record names is known again by identity as a journal's files are.
constexpr char kMagicV1[] = "XBSWAP 1\n";
constexpr char kMagic[] = "XBSWAP 2\n";
constexpr uint32_t kStateAt = sizeof kMagic - 1;
constexpr size_t kIdDigits = 16;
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
    bool identified = false;                                 // of the second kind
    std::vector<std::pair<std::string, std::string>> pairs;  // staged, original (as recorded)
    std::vector<uint64_t> originalIds, stagedIds;            // of the second kind
};

std::string idText(uint64_t id) {
    char text[kIdDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    return text;
}

bool parseId(const std::string& text, uint64_t& id) {
    if (text.size() != kIdDigits) return false;
    id = 0;
    for (char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : c >= 'a' && c <= 'f'                      ? c - 'a' + 10
                                                                      : -1;
        if (digit < 0) return false;
        id = id << 4 | static_cast<uint64_t>(digit);
    }
    return true;
}

Record parseRecord(const std::string& text) {
    Record r;
    r.identified = text.compare(0, kStateAt, kMagic) == 0;
    if ((!r.identified && text.compare(0, kStateAt, kMagicV1) != 0) || text.size() < kStateAt + 2)
        return r;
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
        std::string original = line.substr(tab + 1, line.size() - tab - 2);
        if (r.identified) {
            // original TAB its number TAB the staged file's number
            const size_t second = original.find('\t');
            const size_t third =
                second == std::string::npos ? second : original.find('\t', second + 1);
            uint64_t was = 0, made = 0;
            if (third == std::string::npos ||
                !parseId(original.substr(second + 1, third - second - 1), was) ||
                !parseId(original.substr(third + 1), made))
                break;
            original.resize(second);
            r.originalIds.push_back(was);
            r.stagedIds.push_back(made);
        }
        r.pairs.emplace_back(line.substr(0, tab), original);
    }
    // Staged names of a torn record were never made: nothing of them needs removing.
    if (!r.complete) r.pairs.clear();
    return r;
}

// When the entry was made; false where the file system does not keep it.
bool bornAt(const XbDataFolder& folder, const std::string& name, statx_timestamp& when) {
    struct statx st;
    if (::statx(folder.Handle(), name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0 ||
        (st.stx_mask & STATX_BTIME) == 0)
        return false;
    when = st.stx_btime;
    return true;
}

// A staged file is made after its record: one older than the record (or of unknown age) was
// there before the swap began and is no file of it.
bool madeAfter(const XbDataFolder& folder, const std::string& name,
               const std::optional<statx_timestamp>& recordBorn) {
    statx_timestamp born;
    if (!recordBorn || !bornAt(folder, name, born)) return false;
    return born.tv_sec != recordBorn->tv_sec ? born.tv_sec > recordBorn->tv_sec
                                             : born.tv_nsec >= recordBorn->tv_nsec;
}

// The first name of the record that is not one of the swap's own, "" when all are. A staged
// name that is there must be a file: a link or a folder is never moved in. A record of the
// second kind must find each file it acts on by the number it recorded: the original as it was
// (or, once renamed over, the staged file), the staged file as it was completed; an
// uncommitted one removes only staged files made after it. One of the first kind replaces only
// the files named after the table, and only by staged files made after the record.
std::string foreignName(const Record& r, const std::string& tablePath,
                        const std::shared_ptr<XbDataFolder>& folder,
                        const std::optional<statx_timestamp>& recordBorn) {
    const bool wide = folderWide(tablePath);
    const std::string table = xbNameOfPath(tablePath);
    const std::string record = xbNameOfPath(recordName(tablePath));
    for (size_t i = 0; i < r.pairs.size(); ++i) {
        const auto& [staged, original] = r.pairs[i];
        if (wide ? !stagedInside(staged) : !freshName(staged) || staged == table) return staged;
        if (wide ? !XbDataFolder::IsBareName(original) || original == record
                 : !xbOwnFileName(original, table))
            return original;
        if (!r.identified && !wide && !xbNamedAfterTable(original, table)) return original;
        struct stat st, now;
        bool hasStaged = false, born = false;
        try {
            const Place p = placeOf(folder, staged);
            hasStaged = p.folder->Stat(p.name, st);
            if (hasStaged && !S_ISREG(st.st_mode)) return staged;
            born = hasStaged && madeAfter(*p.folder, p.name, recordBorn);
        } catch (const EXbError& e) {
            if (e.Code() == XbMsg::NotARegularFile) return staged;  // its folder is a link
            if (e.Code() != XbMsg::FileNotFound) throw;
        }
        const bool hasOriginal = folder->Stat(original, now);
        // Only regular files of one name are put back or replaced: never a folder ("Merged"),
        // a link or a device, nor a staged file with a second name.
        if (hasOriginal && !S_ISREG(now.st_mode)) return original;
        if (hasStaged && st.st_nlink != 1 && !(hasOriginal && now.st_ino == st.st_ino))
            return staged;
        if (!r.identified || !r.committed) {
            if (hasStaged && !born) return staged;
            if (r.identified && hasOriginal && now.st_ino != r.originalIds[i]) return original;
            continue;
        }
        const uint64_t was = r.originalIds[i], made = r.stagedIds[i];
        if (hasStaged) {
            if (made == 0 || st.st_ino != made) return staged;
            // Both names on the staged file: a rename done as link and unlink, killed between.
            if (hasOriginal && now.st_ino == made) continue;
            if (hasOriginal ? now.st_ino != was : was != 0) return original;
        } else if (!hasOriginal || now.st_ino != made) {
            return original;  // renamed already: the original is the staged file
        }
    }
    return {};
}

// A staged file that is there is a regular file with no other name (a hard link made to it, or
// put in its place, would bring another file in).
// Told by `shown`, the user's file it stands for.
void refuseUnlessOwnFile(const XbDataFolder& folder, const std::string& name,
                         const std::string& shown) {
    struct stat st;
    if (folder.Stat(name, st) && (!S_ISREG(st.st_mode) || st.st_nlink != 1))
        throw EXbError(XbMsg::NotARegularFile, {shown});
}

void renameAll(const std::shared_ptr<XbDataFolder>& folder,
               const std::vector<std::pair<std::string, std::string>>& pairs, bool replace = true) {
    for (const auto& [staged, original] : pairs) {
        Place from;
        try {
            from = placeOf(folder, staged);
        } catch (const EXbError& e) {
            if (e.Code() == XbMsg::FileNotFound) continue;  // its folder went with the renames
            throw;
        }
        struct stat st, there;
        if (!from.folder->Stat(from.name, st)) continue;  // renamed already
        // Only a file is moved in: a link or a folder planted under a staged name stays.
        if (!S_ISREG(st.st_mode))
            throw EXbError(XbMsg::NotARegularFile, {folder->PathOf(original)});
        // A rename between two names of one file changes nothing: the staged name just goes.
        if (folder->Stat(original, there) && there.st_ino == st.st_ino &&
            there.st_dev == st.st_dev) {
            from.folder->Remove(from.name);
            continue;
        }
        // A staged file with a second name (a hard link, perhaps to a file outside the folder)
        // is no file the swap made: it never becomes one of the table's.
        if (st.st_nlink != 1) throw EXbError(XbMsg::NotARegularFile, {folder->PathOf(original)});
        if (replace ? !from.folder->Rename(from.name, *folder, original)
                    : !from.folder->RenameNoReplace(from.name, *folder, original)) {
            // Told by the user's file: the staged name is none the user ever gave.
            const int error = errno;
            throw EXbError(XbMsg::RenameError, {folder->PathOf(original)}).WithSystemError(error);
        }
    }
}

// A compound index named after the table that a swap brings in is the table's production index:
// the table's header marks it as part of the swap (before its record goes), so that no kill
// leaves the file there unmarked, skipped by every later write.
void markProductionIndex(const XbDataFolder& folder, const std::string& tablePath,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
    if (folderWide(tablePath)) return;
    const std::string table = xbNameOfPath(tablePath);
    const std::string stem = xbLowerCase(fs::path(table).stem().string());
    bool production = false;
    for (const auto& pair : pairs) {
        const fs::path original(pair.second);
        const std::string ext = xbLowerCase(original.extension().string());
        production = production || ((ext == ".cdx" || ext == ".mdx") &&
                                    xbLowerCase(original.stem().string()) == stem);
    }
    if (!production) return;
    const int fd = folder.Open(table, O_RDWR);
    if (fd == -1) throw EXbError(XbMsg::AccessDenied, {folder.PathOf(table)});
    XbOnExit close([fd] { ::close(fd); });
    constexpr off_t kFlagsAt = 28;
    uint8_t flags = 0;
    if (::pread(fd, &flags, 1, kFlagsAt) != 1)
        throw EXbError(XbMsg::ReadError, {folder.PathOf(table)});
    if ((flags & 1) != 0) return;
    flags |= 1;
    if (::pwrite(fd, &flags, 1, kFlagsAt) != 1 || !xbFlushHandle(fd))
        throw EXbError(XbMsg::WriteError, {folder.PathOf(table)}).WithSystemError(errno);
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

// Removes the record open as `file` while its name still is that file: held exclusively, nobody
// who follows the engine's rules removes or replaces it meanwhile, and a name that another
// file took since it was opened (a new writer's journal) stays.
bool removeHeld(GSO_DiskFile& file, const XbDataFolder& folder, const std::string& name) {
    return !folder.NamesHandle(name, file.Handle()) || folder.Remove(name);
}

}  // namespace

bool xbEngineMadeName(const std::string& name) {
    const auto endsWith = [&name](const std::string& tail) {
        return name.size() > tail.size() &&
               xbLowerCase(name.substr(name.size() - tail.size())) == tail;
    };
    if (freshName(name) || endsWith(".jnl") || endsWith(".bad")) return true;
    if (!endsWith(".tmp")) return false;
    size_t i = name.size() - 4;
    const size_t end = i;
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
    return i < end && i > 0 && name[i - 1] == '.';
}

std::string xbFreshFileName(const std::string& folder, const std::string& extension) {
    const auto open = XbDataFolder::ForFolder(folder);
    // Drawn at random, not from the clock: two processes (two workstations) staging in one
    // folder at the same instant must not pick one name.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name;
    do {
        name.clear();
        for (int i = 0; i < 8; ++i) name += kLetters[random() % 36];
        name += extension;
    } while (open->Exists(name));
    return open->PathOf(name);
}

XbFileSwap::XbFileSwap(const std::string& tablePath, std::shared_ptr<XbDataFolder> folder)
    : tablePath_(tablePath),
      folder_(folder ? std::move(folder) : XbDataFolder::Of(tablePath)),
      record_(xbNameOfPath(recordName(tablePath))) {}

namespace {

uint64_t numberOf(const XbDataFolder& folder, const std::string& name) {
    struct stat st;
    return folder.Stat(name, st) ? static_cast<uint64_t>(st.st_ino) : 0;
}

}  // namespace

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
    // A swap records nothing outside the table's folder: a record is read by whoever opens the
    // table next, who reaches only that folder.
    throw EXbError(XbMsg::FileOutsideFolder, {path, tablePath_});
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
    std::string text = kMagic;
    text += "P\n";
    stagedIdAt_.clear();
    for (const auto& [staged, original] : pairs_) {
        text += staged + "\t" + original + "\t" + idText(numberOf(*folder_, original)) + "\t";
        stagedIdAt_.push_back(static_cast<uint32_t>(text.size()));
        text += idText(0) + "\n";
    }
    text += kEnd;
    // Another swap may make the record between the settle and the make: whichever holds it
    // first goes on, the other waits for it to end.
    for (int attempt = 1;; ++attempt) {
        if (xbSwapPending(tablePath_, folder_)) xbSettleSwap(tablePath_, folder_);
        file_ = std::make_unique<GSO_DiskFile>(folder_, record_, false, true);
        try {
            file_->CreateNew();
            break;
        } catch (const EXbError& e) {
            file_.reset();
            if ((e.Code() != XbMsg::AccessDenied && e.Code() != XbMsg::CouldNotCreate) ||
                attempt >= xb::kLockAttempts)
                throw;
        }
        xbPause(xb::kLockWaitStepMs);
    }
    try {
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
    // The staged files' numbers reach the disk before the state that lets them be renamed in.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        const Place p = placeOf(folder_, pairs_[i].first);
        refuseUnlessOwnFile(*p.folder, p.name, folder_->PathOf(pairs_[i].second));
        const std::string id = idText(numberOf(*p.folder, p.name));
        file_->WriteAt(stagedIdAt_[i], id.data(), static_cast<uint32_t>(id.size()));
    }
    file_->FlushFile();
    const char state = 'C';
    file_->WriteAt(kStateAt, &state, 1);
    file_->FlushFile();
    committed_ = true;
}

void XbFileSwap::Apply(bool replace) {
    try {
        renameAll(folder_, pairs_, replace);
        markProductionIndex(*folder_, tablePath_, pairs_);
    } catch (...) {
        if (replace) throw;  // the next open finishes it
        // What is not renamed in yet goes, and the record with it: no later open may finish
        // this swap over a file someone else made.
        committed_ = false;
        rollBack();
        try {
            file_->CloseFile();
        } catch (...) {
        }
        throw;
    }
    if (!folder_->Sync()) throw EXbError(XbMsg::FlushError, {folder_->Path()});
}

void XbFileSwap::Finish() {
    if (!removeHeld(*file_, *folder_, record_))
        throw EXbError(XbMsg::AccessDenied, {file_->FileName()});
    file_->CloseFile();
    folder_->Sync();
}

void XbFileSwap::rollBack() noexcept {
    removeAll(folder_, pairs_);
    try {
        if (file_ && !file_->IsClosed()) removeHeld(*file_, *folder_, record_);
    } catch (...) {
    }
    folder_->Sync();
}

bool xbIsSwapRecord(const std::string& text) {
    return text.compare(0, kStateAt, kMagic) == 0 || text.compare(0, kStateAt, kMagicV1) == 0;
}

bool xbSwapPending(const std::string& tablePath, std::shared_ptr<XbDataFolder> folder) {
    const std::string record = recordName(tablePath);
    try {
        return (folder ? folder : XbDataFolder::Of(record))->Exists(xbNameOfPath(record));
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
bool settleShared(const std::string& name, const std::string& tablePath,
                  const std::shared_ptr<XbDataFolder>& folder) {
    GSO_DiskFile file(folder, name, true, true);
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
    XbJournal(tablePath, true, folder).Settle();
    return true;
}

}  // namespace

void xbSettleSwap(const std::string& tablePath, std::shared_ptr<XbDataFolder> folder) {
    const std::string record = recordName(tablePath);
    if (!folder) folder = XbDataFolder::Of(record);
    const std::string name = xbNameOfPath(record);
    for (int attempt = 0; attempt < xb::kLockAttempts; ++attempt) {
        if (!folder->Exists(name)) return;
        // The record's own name, in its exact case: another file whose name differs only in
        // case is none of the table's.
        GSO_DiskFile file(folder, name, false, true);
        try {
            file.OpenExisting();
        } catch (const EXbError& e) {
            if (e.Code() == XbMsg::FileNotFound) return;
            if (e.Code() != XbMsg::AccessDenied) throw;
            // Nothing can be settled on a disk that can only be read: a change left is read
            // around, and taken back on a writable disk.
            if (e.SystemError() == EROFS) {
                xbReadTableAsBefore(tablePath, folder);
                return;
            }
            // Held open by the writers of a shared table, or by the owner of a swap.
            if (settleShared(name, tablePath, folder)) return;
            xbPause(xb::kLockWaitStepMs);
            continue;
        }
        // Opened, then locked: what was opened may have been removed in between and its name
        // given to a new file (a new writer's journal). Only a file still under its name once
        // it is held is settled.
        if (!folder->NamesHandle(name, file.Handle())) {
            file.CloseFile();
            continue;
        }
        const std::string text = readHead(file, kMostRecordBytes + 1);
        if (!xbIsSwapRecord(text)) {
            // A journal nobody holds: what a dead writer left is taken back, then it goes.
            // Anything else under its name is no record of the table's.
            if (xbIsJournal(text))
                xbSettleJournal(file, tablePath);
            else
                xbSetAsideFile(file, tablePath, XbMsg::NotAJournal, {});
            // Gone aside, else removed (what could not be set aside is dropped, as its notice
            // says).
            if (!removeHeld(file, *folder, name)) throw EXbError(XbMsg::AccessDenied, {record});
            file.CloseFile();
            return;
        }
        const Record r = parseRecord(text);
        std::optional<statx_timestamp> born;
        if (statx_timestamp at; bornAt(*folder, name, at)) born = at;
        const std::string foreign =
            text.size() > kMostRecordBytes ? name : foreignName(r, tablePath, folder, born);
        if (!foreign.empty())
            xbSetAsideFile(file, tablePath, XbMsg::JournalRefused, foreign);
        else if (r.committed) {
            renameAll(folder, r.pairs);
            markProductionIndex(*folder, tablePath, r.pairs);
        } else
            removeAll(folder, r.pairs);
        if (!folder->Sync() || !removeHeld(file, *folder, name))
            throw EXbError(XbMsg::AccessDenied, {record});
        file.CloseFile();
        folder->Sync();
        return;
    }
    throw EXbError(XbMsg::InUseByOther, {tablePath});
}
