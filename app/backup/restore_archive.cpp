#include "app/backup/restore_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "app/backup/table_check.h"
#include "app/backup/table_files.h"
#include "data/failure_reason.h"
#include "data/folder_file.h"
#include "platform/core/text_fill.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_filename.h"
#include "xb_restore_record.h"
#include "xb_swap.h"
#include "xb_table_indexes.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace backup {
namespace {

constexpr size_t kChunk = 1 << 20;

// `name` could not be written, led by the cause when the system named one ("The disk is full").
// A message led by the cause the system named, as the print runs say it.
BackupError ledByCause(const std::string& cause, const std::string& text) {
    return BackupError(cause.empty() ? text : cause + ": " + text);
}
BackupError cannotStage(const std::string& name, const std::string& cause) {
    return ledByCause(cause, FillPlaceholders(msg::kCannotStage, {name}));
}
BackupError cannotStage(const std::string& name, const std::exception& e) {
    return cannotStage(name, failureCause(e));
}

// Whether the folder has an entry of that name in any letter case (of whatever kind).
bool inFolder(const XbDataFolder& folder, const std::string& name) {
    return folder.Exists(folder.Find(name));
}

// A member stored as a link, a folder or anything but a plain file, as far as the archive says.
bool notAPlainFile(zip_t* zip, zip_uint64_t i) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, i, 0, &system, &attributes) != 0) return false;
    if (system != ZIP_OPSYS_UNIX) return false;
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG;
}

}  // namespace

RestoreArchive::RestoreArchive(const std::string& archive, const std::string& folder)
    : path_(archive), folder_(folder), dataFolder_(openFolder(folder)) {
    const std::string shown = archive.substr(archive.find_last_of('/') + 1);
    int error = 0;
    zip_ = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip_) throw BackupError(FillPlaceholders(msg::kNotAnArchive, {shown}));
    try {
        const zip_int64_t count = zip_get_num_entries(zip_, 0);
        if (count > kMaxMembers)
            throw BackupError(
                FillPlaceholders(msg::kTooManyMembers, {std::to_string(kMaxMembers)}));
        for (zip_int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<zip_uint64_t>(i);
            zip_stat_t st;
            if (zip_stat_index(zip_, index, ZIP_FL_ENC_RAW, &st) != 0 ||
                !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
                throw BackupError(FillPlaceholders(msg::kNotAnArchive, {shown}));
            const std::string name = st.name;
            if (!isTableFileName(name))
                throw BackupError(FillPlaceholders(msg::kBadMember, {name}));
            if (notAPlainFile(zip_, index))
                throw BackupError(FillPlaceholders(msg::kLinkMember, {name}));
            // The engine's files are addressed with 32-bit offsets.
            if (st.size > UINT32_MAX)
                throw BackupError(FillPlaceholders(msg::kMemberTooLarge, {name}));
            // Enciphered members and methods libzip cannot undo would only fail half-way.
            if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
                throw BackupError(FillPlaceholders(msg::kDamagedMember, {name}));
            if ((st.valid & ZIP_STAT_COMP_METHOD) &&
                !zip_compression_method_supported(static_cast<zip_int32_t>(st.comp_method), 0))
                throw BackupError(FillPlaceholders(msg::kDamagedMember, {name}));
            members_.push_back(name);
            sizes_.push_back(st.size);
            mtimes_.push_back((st.valid & ZIP_STAT_MTIME) ? st.mtime : 0);
        }
        if (members_.empty()) throw BackupError(msg::kNoTables);
        checkMembers();
    } catch (...) {
        zip_discard(zip_);
        throw;
    }
}

void RestoreArchive::checkMembers() const {
    // The rule Backup leaves files out by: every archive it writes is taken whole.
    const std::vector<RefusedFile> refused = refusedFiles(
        members_, [this](const std::string& name) { return inFolder(*dataFolder_, name); });
    if (refused.empty()) return;
    const RefusedFile& first = refused.front();
    if (first.missing.empty()) throw BackupError(FillPlaceholders(msg::kTwiceMember, {first.name}));
    throw BackupError(FillPlaceholders(msg::kMissingCompanion, {first.name, first.missing}));
}

void RestoreArchive::checkRoom() const {
    uint64_t total = 0;
    for (uint64_t size : sizes_) total += size;
    std::error_code ec;
    const fs::space_info space = fs::space(folder_, ec);
    if (!ec && total > space.available)
        throw BackupError(FillPlaceholders(msg::kNoRoom, {folder_}));
}

RestoreArchive::~RestoreArchive() {
    if (zip_) zip_discard(zip_);
}

void RestoreArchive::extract(size_t i, const std::string& path, uint64_t& done, uint64_t total,
                             const ArchiveProgress& progress) {
    const std::string& name = members_[i];
    if (progress.itemStarted) progress.itemStarted(name);
    if (progress.itemPercent) progress.itemPercent(0);
    zip_file_t* in = zip_fopen_index(zip_, i, 0);
    if (!in) throw BackupError(FillPlaceholders(msg::kDamagedMember, {name}));
    struct Closer {
        zip_file_t* f;
        ~Closer() { zip_fclose(f); }
    } closer{in};

    // Only the file this restore makes is written: whatever had or takes the name (a second
    // name of a file elsewhere, a link) is never opened for writing.
    int fd = -1;
    int openError = 0;
    try {
        fd = dataFolder_->Open(xbNameOfPath(path), O_RDONLY | O_CREAT | O_EXCL);
        openError = errno;
    } catch (const EXbError&) {
    }
    if (fd == -1) throw cannotStage(name, failureCause(openError));
    struct Handle {
        int fd;
        ~Handle() { ::close(fd); }
    } made{fd};
    GSO_DiskFile out(path, /*shared=*/false, /*readWrite=*/true);
    struct stat mine, opened;
    try {
        out.OpenExisting();
    } catch (const std::exception& e) {
        throw cannotStage(name, e);
    }
    if (::fstat(fd, &mine) != 0 || ::fstat(out.Handle(), &opened) != 0 ||
        mine.st_dev != opened.st_dev || mine.st_ino != opened.st_ino)
        throw BackupError(FillPlaceholders(msg::kCannotStage, {name}));
    std::vector<char> buffer(kChunk);
    uint64_t written = 0;
    int lastItem = 0, lastArchive = -1;
    for (;;) {
        // libzip checks the member's CRC when its last byte has been read; a mismatch, a
        // broken stream or a short member all end in -1 here.
        const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n < 0) throw BackupError(FillPlaceholders(msg::kDamagedMember, {name}));
        if (n == 0) break;
        if (written + static_cast<uint64_t>(n) > sizes_[i] || written + n > UINT32_MAX)
            throw BackupError(FillPlaceholders(msg::kDamagedMember, {name}));
        try {
            out.WriteAt(static_cast<uint32_t>(written), buffer.data(), static_cast<uint32_t>(n));
        } catch (const std::exception& e) {
            throw cannotStage(name, e);
        }
        written += static_cast<uint64_t>(n);
        done += static_cast<uint64_t>(n);
        const int item = sizes_[i] ? static_cast<int>(written * 100 / sizes_[i]) : 100;
        const int archive = total ? static_cast<int>(done * 100 / total) : 100;
        if (item != lastItem && progress.itemPercent) progress.itemPercent(lastItem = item);
        if (archive != lastArchive && progress.archivePercent)
            progress.archivePercent(lastArchive = archive);
    }
    if (written != sizes_[i]) throw BackupError(FillPlaceholders(msg::kDamagedMember, {name}));
    try {
        out.FlushFile();
        out.CloseFile();
    } catch (const std::exception& e) {
        throw cannotStage(name, e);
    }
    // Through the handle made: a link put in the file's place since is not followed.
    if (mtimes_[i] > 0) {
        const timespec times[2] = {{0, UTIME_OMIT}, {mtimes_[i], 0}};
        ::futimens(fd, times);
    }
    if (progress.itemPercent) progress.itemPercent(100);
}

namespace {

// A stem no file of the folder has with any of the table file extensions, nor one of `taken`.
std::string freshStem(const XbDataFolder& folder, const std::set<std::string>& taken) {
    for (;;) {
        const std::string stem = xbLowerCase(UniqueName());
        bool free = !taken.count(stem);
        for (const char* extension : {".dbf", ".cdx", ".fpt"})
            free = free && !inFolder(folder, stem + extension);
        if (free) return stem;
    }
}

}  // namespace

void RestoreArchive::stage(const ArchiveProgress& progress) {
    checkRoom();
    // The names are recorded before the first staged file is made, so that a kill from here
    // on is rolled back at the next open: no staged file outlives a restore that died.
    own_ = std::make_unique<XbOwnRestore>(folder_);
    swap_ = std::make_unique<XbFileSwap>(xbRestoreRecordTable(folder_));
    std::map<std::string, std::string> stems;  // upper-case member stem -> new stem
    std::set<std::string> taken;
    for (const std::string& member : members_) {
        std::string& stem = stems[xbUpperCase(stemOf(member))];
        if (stem.empty()) taken.insert(stem = freshStem(*dataFolder_, taken));
        staged_.push_back(folder_ + stem + member.substr(stemOf(member).size()));
        targets_.push_back(folder_ + dataFolder_->Find(member));
        // A dead writer's half change goes before the files do, its journal with it.
        if (isTableName(member)) xbSettleSwap(targets_.back());
        swap_->StageAs(staged_.back(), targets_.back());
    }
    try {
        swap_->Begin();
    } catch (const std::exception& e) {
        swap_.reset();
        throw cannotStage(folder_, e);
    }

    uint64_t total = 0, done = 0;
    for (uint64_t size : sizes_) total += size;
    if (progress.archivePercent) progress.archivePercent(0);
    for (size_t i = 0; i < members_.size(); ++i) extract(i, staged_[i], done, total, progress);
    for (size_t i = 0; i < members_.size(); ++i)
        if (isTableName(members_[i])) checkStagedTable(i);
    if (progress.archivePercent) progress.archivePercent(100);
}

void RestoreArchive::checkStagedTable(size_t i) {
    const std::string& member = members_[i];
    const auto unsound = [&member](const std::string& problem) {
        return BackupError(FillPlaceholders(msg::kUnsoundTable, {member, problem}));
    };
    JudgedTable judged = judgeTable(staged_[i], member);
    if (!judged.problem.empty()) throw unsound(judged.problem);
    for (const std::string& damage : judged.damage) damaged_.push_back(withReason(member, damage));
    if (judged.staleIndex.empty()) return;
    // The staged index is this restore's own file: it is built anew in its place (a kill
    // meanwhile is rolled back with the other staged files), and the table judged again.
    const std::string index = judged.staleIndex;
    const std::string why = judged.staleWhy;
    const std::vector<TagShape> tags = judged.staleTags;
    judged.table.reset();
    try {
        TableWithIndexes table(staged_[i], /*shared=*/false, /*readWrite=*/true);
        buildIndex(table, tags, folder_ + index);
    } catch (const std::exception& e) {
        throw cannotStage(member, e);
    }
    const JudgedTable again = judgeTable(staged_[i], member);
    if (!again.problem.empty()) throw unsound(again.problem);
    if (!again.staleIndex.empty()) throw unsound(again.staleWhy);
    rebuilt_.push_back(withReason(stemOf(member) + index.substr(stemOf(index).size()), why));
}

void RestoreArchive::commit() {
    // A file replaced keeps its permissions (a link replaced gives none: it is no file).
    for (size_t i = 0; i < members_.size(); ++i) {
        struct stat st;
        if (!dataFolder_->Stat(xbNameOfPath(targets_[i]), st) || !S_ISREG(st.st_mode)) continue;
        const int fd = dataFolder_->Open(xbNameOfPath(staged_[i]), O_RDONLY);
        if (fd == -1) continue;
        ::fchmod(fd, st.st_mode & 07777);
        ::close(fd);
    }
    // Every member is sound and on the disk: from the commit on, the new set is the one.
    try {
        if (!xbSyncFolder(folder_)) throw cannotStage(folder_, failureCause(errno));
        swap_->Commit();
    } catch (const BackupError&) {
        throw;
    } catch (const std::exception& e) {
        throw cannotStage(folder_, e);
    }
    try {
        swap_->Apply();
        swap_->Finish();
    } catch (const std::exception& e) {
        // The record and the staged files stay: the tables' next open finishes the renames.
        throw ledByCause(failureCause(e), FillPlaceholders(msg::kRestoreUnfinished, {folder_}));
    }
}

}  // namespace backup
