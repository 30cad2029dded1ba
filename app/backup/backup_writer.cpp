#include "app/backup/backup_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "app/backup/exclusive_files.h"
#include "app/backup/table_files.h"
#include "data/folder_file.h"
#include "platform/core/text_fill.h"
#include "platform/paths/move_no_replace.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_filename.h"
#include "xb_swap.h"
#include "xb_text.h"

namespace backup {
namespace {

constexpr zip_uint32_t kDeflateLevel = 6;

// One member's data as libzip pulls it while the archive is written.
struct MemberSource {
    GSO_DiskFile* file = nullptr;
    std::string name;
    uint32_t size = 0;
    time_t mtime = 0;
    uint32_t offset = 0;
    int lastPercent = -1;
    const ArchiveProgress* progress = nullptr;
    zip_error_t error;

    MemberSource() { zip_error_init(&error); }
    ~MemberSource() { zip_error_fini(&error); }
    MemberSource(const MemberSource&) = delete;
    MemberSource& operator=(const MemberSource&) = delete;
};

void reportItem(MemberSource& s) {
    if (!s.progress->itemPercent) return;
    const int percent = s.size == 0 ? 100 : static_cast<int>(uint64_t{s.offset} * 100 / s.size);
    if (percent == s.lastPercent) return;
    s.lastPercent = percent;
    s.progress->itemPercent(percent);
}

zip_int64_t readMember(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto& s = *static_cast<MemberSource*>(state);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            s.offset = 0;
            s.lastPercent = -1;
            if (s.progress->itemStarted) s.progress->itemStarted(s.name);
            reportItem(s);
            return 0;
        case ZIP_SOURCE_READ: {
            const uint32_t want =
                static_cast<uint32_t>(std::min<zip_uint64_t>(length, s.size - s.offset));
            try {
                // The file's own bytes: a table's read-ahead would hand back fewer.
                if (want > 0 && s.file->GSO_DiskFile::ReadAt(s.offset, data, want) != want) {
                    zip_error_set(&s.error, ZIP_ER_READ, EIO);  // the file shrank
                    return -1;
                }
            } catch (const std::exception&) {
                zip_error_set(&s.error, ZIP_ER_READ, EIO);
                return -1;
            }
            s.offset += want;
            reportItem(s);
            return want;
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t)) {
                zip_error_set(&s.error, ZIP_ER_INVAL, 0);
                return -1;
            }
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            st->size = s.size;
            st->mtime = s.mtime;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s.error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&s.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

void archiveProgress(zip_t*, double fraction, void* state) {
    const auto& progress = *static_cast<const ArchiveProgress*>(state);
    if (progress.archivePercent) progress.archivePercent(static_cast<int>(fraction * 100 + 0.5));
}

// The member's own time (a link in its place since it was opened is not followed).
time_t modificationTime(const std::string& path) {
    const std::optional<FolderFileStamp> stamp = folderFileStamp(path);
    return stamp ? static_cast<time_t>(stamp->modified / 1000000000) : 0;
}

}  // namespace

void writeBackupArchive(ExclusiveFiles& files, const std::string& archive,
                        const ArchiveProgress& progress) {
    const std::string archiveName = archive.substr(archive.find_last_of('/') + 1);
    // The user may type any name: a table file must never become the archive.
    if (isTableFileName(archiveName))
        throw BackupError(FillPlaceholders(msg::kOverTable, {archiveName}));
    const auto cannotWrite = [&] {
        return BackupError(FillPlaceholders(msg::kCannotWrite, {archive}));
    };

    // A half change a dead writer left is taken back first: the archive holds whole tables.
    for (size_t i = 0; i < files.size(); ++i)
        if (xbUpperCase(FileExtension(files.name(i))) == ".DBF")
            xbSettleSwap(files.file(i).FileName());

    int openError = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!zip) throw cannotWrite();

    // The sources point into this vector while libzip writes; it is sized once, never moved.
    std::vector<MemberSource> sources(files.size());
    bool added = true;
    for (size_t i = 0; i < files.size() && added; ++i) {
        MemberSource& s = sources[i];
        s.file = &files.file(i);
        s.name = files.name(i);
        s.progress = &progress;
        try {
            s.size = s.file->SizeOfFile();
        } catch (const std::exception&) {
            added = false;
            break;
        }
        s.mtime = modificationTime(s.file->FileName());
        zip_source_t* source = zip_source_function(zip, readMember, &s);
        if (!source) {
            added = false;
            continue;
        }
        const zip_int64_t index = zip_file_add(zip, s.name.c_str(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source);
            added = false;
        } else {
            // libzip's own default is the slowest level; tables compress well at the usual one.
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     kDeflateLevel);
        }
    }
    if (!added) {
        zip_discard(zip);
        throw cannotWrite();
    }
    zip_register_progress_callback_with_state(zip, 0.005, archiveProgress, nullptr,
                                              const_cast<ArchiveProgress*>(&progress));
    const bool written = zip_close(zip) == 0;
    if (!written) zip_discard(zip);  // removes the unfinished temporary file
    if (!written) throw cannotWrite();
    // libzip gives the archive the umask's rights: in a shared folder the group reads and
    // writes it as every other file there.
    const std::string within = xbFolderOfPath(archive);
    const int folder =
        ::open(within.empty() ? "." : within.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int fd = folder == -1 ? -1
                                : ::openat(folder, xbNameOfPath(archive).c_str(),
                                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd != -1 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        paths::addNewFileGroupRights(folder, fd);
    if (fd != -1) ::close(fd);
    if (folder != -1) ::close(folder);
}

}  // namespace backup
