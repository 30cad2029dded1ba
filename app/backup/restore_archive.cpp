#include "app/backup/restore_archive.h"

#include <zip.h>

#include <QTemporaryDir>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "app/backup/table_files.h"
#include "engine/xb_disk.h"
#include "platform/core/text_fill.h"
#include "platform/paths/windows_path.h"

namespace fs = std::filesystem;

namespace backup {
namespace {

constexpr size_t kChunk = 1 << 20;

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A file moved while the new files go into place, so that a failure can move it back.
struct Move {
    fs::path from;
    fs::path to;
};

void undo(const std::vector<Move>& moves) {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        std::error_code ec;
        fs::rename(it->to, it->from, ec);
    }
}

}  // namespace

RestoreArchive::RestoreArchive(const std::string& archive) : path_(archive) {
    const std::string shown = archive.substr(archive.find_last_of('/') + 1);
    int error = 0;
    zip_ = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip_) throw BackupError(FillPlaceholders(msg::kNotAnArchive, {shown}));
    try {
        const zip_int64_t count = zip_get_num_entries(zip_, 0);
        std::set<std::string> seen;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            if (zip_stat_index(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
                !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
                throw BackupError(FillPlaceholders(msg::kNotAnArchive, {shown}));
            const std::string name = st.name;
            if (!isTableFileName(name))
                throw BackupError(FillPlaceholders(msg::kBadMember, {name}));
            if (!seen.insert(upper(name)).second)
                throw BackupError(FillPlaceholders(msg::kTwiceMember, {name}));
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
    } catch (...) {
        zip_discard(zip_);
        throw;
    }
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

    GSO_DiskFile out(path, /*shared=*/false, /*readWrite=*/true);
    try {
        out.CreateNew();
    } catch (const std::exception&) {
        throw BackupError(FillPlaceholders(msg::kCannotStage, {name}));
    }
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
        } catch (const std::exception&) {
            throw BackupError(FillPlaceholders(msg::kCannotStage, {name}));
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
    } catch (const std::exception&) {
        throw BackupError(FillPlaceholders(msg::kCannotStage, {name}));
    }
    if (mtimes_[i] > 0) {
        std::error_code ec;
        fs::last_write_time(
            path,
            fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(mtimes_[i])),
            ec);
    }
    if (progress.itemPercent) progress.itemPercent(100);
}

void RestoreArchive::restoreInto(const std::string& folder, const ArchiveProgress& progress) {
    QTemporaryDir staging(QString::fromStdString(folder + ".restore-XXXXXX"));
    if (!staging.isValid()) throw BackupError(FillPlaceholders(msg::kCannotStage, {folder}));
    const fs::path stage = staging.path().toStdString();
    fs::create_directory(stage / "new");
    fs::create_directory(stage / "old");

    uint64_t total = 0, done = 0;
    for (uint64_t size : sizes_) total += size;
    if (progress.archivePercent) progress.archivePercent(0);
    for (size_t i = 0; i < members_.size(); ++i)
        extract(i, (stage / "new" / members_[i]).string(), done, total, progress);

    // Every member is sound: the old files step aside, the new ones take their names.
    std::vector<Move> moves;
    try {
        for (size_t i = 0; i < members_.size(); ++i) {
            const fs::path staged = stage / "new" / members_[i];
            const fs::path target = paths::resolveCaseInsensitive(folder + members_[i]);
            std::error_code ec;
            if (fs::exists(fs::symlink_status(target, ec))) {
                fs::permissions(staged, fs::status(target).permissions(), ec);
                fs::rename(target, stage / "old" / members_[i]);
                moves.push_back({target, stage / "old" / members_[i]});
            }
            fs::rename(staged, target);
            moves.push_back({staged, target});
        }
    } catch (const fs::filesystem_error& e) {
        undo(moves);
        throw BackupError(FillPlaceholders(msg::kCannotReplace, {e.path1().filename().string()}));
    }
    if (progress.archivePercent) progress.archivePercent(100);
}

}  // namespace backup
