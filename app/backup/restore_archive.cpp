#include "app/backup/restore_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "app/backup/table_files.h"
#include "data/restore_record.h"
#include "data/table_dictionary.h"
#include "platform/core/text_fill.h"
#include "platform/paths/windows_path.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_indx_tag.h"
#include "xb_navigation.h"
#include "xb_swap.h"
#include "xb_table_check.h"
#include "xb_table_indexes.h"

namespace fs = std::filesystem;

namespace backup {
namespace {

constexpr size_t kChunk = 1 << 20;

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string extensionOf(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : upper(name.substr(dot));
}

std::string stemOf(const std::string& name) { return name.substr(0, name.find_last_of('.')); }

bool inFolder(const std::string& folder, const std::string& name) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(paths::resolveCaseInsensitive(folder + name), ec));
}

// A handle of a staged file opened without following a link, -1 when it is not the file made:
// its time and mode are set through it, so that nothing put in its place is changed.
int openStaged(const std::string& path) {
    try {
        return XbDataFolder::Of(path)->Open(xbNameOfPath(path), O_RDONLY);
    } catch (const EXbError&) {
        return -1;
    }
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

// Type letters the program reads alike (a number may be stored as N or F).
char typeClass(char type) { return type == 'F' ? 'N' : type; }

// Empty when the table has exactly the fields the program keeps in a table of that name (the
// same names and types, in any order; widths are not compared: the program addresses fields by
// name), else the first difference. A table the program does not know is not compared.
std::string fieldDifference(TableWithIndexes& table, const std::string& member) {
    const datadict::TableDef* def = datadict::findTable(member);
    if (!def || def->folder != datadict::TableFolder::Data) return "";
    std::map<std::string, char> held;
    for (int n = 1; n <= table.FieldCount(); ++n)
        held.emplace(upper(table.FieldNameAt(n)), typeClass(table.FieldTypeAt(n)));
    for (const datadict::ColumnDef& column : def->columns) {
        const auto at = held.find(column.name);
        if (at == held.end()) return "it has no field " + column.name + ".";
        if (at->second != column.typeLetter())
            return std::string("field ") + column.name + " is of type " + at->second + ", not " +
                   column.typeLetter() + ".";
        held.erase(at);
    }
    if (!held.empty()) return "it has a field " + held.begin()->first + " that this table has not.";
    return "";
}

// Reads every memo that the table's rows point to: a memo file of another generation than
// its table holds other blocks, or fewer, than the pointers ask for (the engine's error).
void readEveryMemo(TableWithIndexes& table) {
    std::vector<int> memoFields;
    for (int n = 1; n <= table.FieldCount(); ++n)
        if (table.IsMemoField(n)) memoFields.push_back(n);
    if (memoFields.empty()) return;
    for (int32_t record = 1; record <= table.RecordCount(); ++record) {
        table.GotoRecord(record);
        for (int n : memoFields) table.MemoTextAt(n);
    }
}

// Opens a staged table the way the program will and checks it as xbtool check does: a table
// of the program must have the fields it keeps there, its production index and memo file must
// open, its header must count the rows its length holds, every memo its rows point to must be
// readable, and every tag must hold exactly its records' keys. Throws BackupError naming the
// member and the reason.
void checkStagedTable(const std::string& stage, const std::string& member) {
    const std::string path = (fs::path(stage) / member).string();
    const auto unsound = [&](const std::string& reason) {
        return BackupError(FillPlaceholders(msg::kUnsoundTable, {member, reason}));
    };
    try {
        TableWithIndexes table(path, /*shared=*/false, /*readWrite=*/false);
        if (const std::string fields = fieldDifference(table, member); !fields.empty())
            throw unsound(fields);
        const std::string production = table.ProductionIndexName();
        if ((table.FlagBits() & 1) != 0 && !xbFileExists(production))
            throw EXbError(XbMsg::FileNotFound, {fs::path(production).filename().string()});
        table.OpenProductionIndex();
        if (table.HasMemo() && !table.MemoFile())
            throw EXbError(XbMsg::FileNotFound, {stemOf(member) + ".FPT"});
        if (const std::string problem = xbCheckRecordCount(table); !problem.empty())
            throw unsound(problem + ".");
        readEveryMemo(table);
        for (GSobjIndexFile* file : table.Indexes())
            for (int t = 0; t < file->TagCount(); ++t) {
                GSobjIndexTag& tag = *file->TagByIndex(t);
                size_t missing = 0;
                const std::vector<std::string> problems = xbCheckTag(table, tag, missing);
                if (!problems.empty())
                    throw unsound("tag " + tag.Name() + ": " + problems.front() + ".");
            }
    } catch (const BackupError&) {
        throw;
    } catch (const std::exception& e) {
        // The engine names the staged file; the user knows it by its name alone.
        std::string reason = e.what();
        const std::string where = stage + "/";
        for (size_t at; (at = reason.find(where)) != std::string::npos;)
            reason.erase(at, where.size());
        throw unsound(reason);
    }
}

}  // namespace

RestoreArchive::RestoreArchive(const std::string& archive, const std::string& folder)
    : path_(archive), folder_(folder) {
    const std::string shown = archive.substr(archive.find_last_of('/') + 1);
    int error = 0;
    zip_ = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip_) throw BackupError(FillPlaceholders(msg::kNotAnArchive, {shown}));
    try {
        const zip_int64_t count = zip_get_num_entries(zip_, 0);
        if (count > kMaxMembers)
            throw BackupError(
                FillPlaceholders(msg::kTooManyMembers, {std::to_string(kMaxMembers)}));
        std::set<std::string> seen;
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
            if (!seen.insert(upper(name)).second)
                throw BackupError(FillPlaceholders(msg::kTwiceMember, {name}));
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
    // Upper-case stem of each table member, with its name as the archive spells it.
    std::map<std::string, std::string> tables;
    std::set<std::string> held;
    for (const std::string& name : members_) {
        held.insert(upper(name));
        if (extensionOf(name) == ".DBF") tables.emplace(upper(stemOf(name)), name);
    }
    for (const std::string& name : members_) {
        if (extensionOf(name) == ".DBF") {
            const datadict::TableDef* def = datadict::findTable(name);
            const bool known = def && def->folder == datadict::TableFolder::Data;
            if (!known && !inFolder(folder_, name))
                throw BackupError(FillPlaceholders(msg::kUnknownTable, {name}));
            // An index or memo file of today beside an older table would not belong to it.
            const std::string stem = stemOf(name);
            for (const char* extension : {".CDX", ".FPT"}) {
                const std::string companion = stem + extension;
                if (held.count(upper(companion))) continue;
                const bool expected =
                    known &&
                    (std::string(extension) == ".CDX" ? !def->indexFile.empty() : def->hasMemo());
                if (expected || inFolder(folder_, companion))
                    throw BackupError(FillPlaceholders(msg::kMissingCompanion, {name, companion}));
            }
        } else if (!tables.count(upper(stemOf(name)))) {
            throw BackupError(
                FillPlaceholders(msg::kMissingCompanion, {name, stemOf(name) + ".DBF"}));
        }
    }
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
        const int fd = openStaged(path);
        if (fd == -1) throw BackupError(FillPlaceholders(msg::kCannotStage, {name}));
        const struct timespec times[2] = {{0, UTIME_OMIT}, {mtimes_[i], 0}};
        ::futimens(fd, times);
        ::close(fd);
    }
    if (progress.itemPercent) progress.itemPercent(100);
}

void RestoreArchive::restoreInto(const ArchiveProgress& progress) {
    checkRoom();
    QTemporaryDir staging(QString::fromStdString(folder_ + ".restore-XXXXXX"));
    if (!staging.isValid()) throw BackupError(FillPlaceholders(msg::kCannotStage, {folder_}));
    const std::string stage = fs::weakly_canonical(staging.path().toStdString()).string();
    const auto cannotStage = [&](const std::string& name) {
        return BackupError(FillPlaceholders(msg::kCannotStage, {name}));
    };

    // The names are recorded before the first staged file is made, so that a kill from here
    // on is rolled back at the next open.
    XbFileSwap swap(restoreSwapTable(folder_));
    std::vector<std::string> targets;
    for (const std::string& member : members_) {
        targets.push_back(paths::resolveCaseInsensitive(folder_ + member));
        // A dead writer's half change goes before the files do, its journal with it.
        if (extensionOf(member) == ".DBF") xbSettleSwap(targets.back());
        swap.StageAs((fs::path(stage) / member).string(), targets.back());
    }
    try {
        swap.Begin();
    } catch (const std::exception&) {
        throw cannotStage(folder_);
    }

    uint64_t total = 0, done = 0;
    for (uint64_t size : sizes_) total += size;
    if (progress.archivePercent) progress.archivePercent(0);
    for (size_t i = 0; i < members_.size(); ++i)
        extract(i, (fs::path(stage) / members_[i]).string(), done, total, progress);
    for (const std::string& member : members_)
        if (extensionOf(member) == ".DBF") checkStagedTable(stage, member);
    // Each staged file takes the mode of the file it replaces, read from that file's own entry.
    for (size_t i = 0; i < members_.size(); ++i) {
        struct stat st;
        if (!XbDataFolder::Of(targets[i])->Stat(xbNameOfPath(targets[i]), st) ||
            !S_ISREG(st.st_mode))
            continue;
        const int fd = openStaged((fs::path(stage) / members_[i]).string());
        if (fd == -1) throw cannotStage(members_[i]);
        ::fchmod(fd, st.st_mode & 07777);
        ::close(fd);
    }

    // Every member is sound and on the disk: from the commit on, the new set is the one.
    try {
        if (!xbSyncFolder(stage)) throw cannotStage(folder_);
        swap.Commit();
    } catch (const std::exception&) {
        throw cannotStage(folder_);
    }
    try {
        swap.Apply();
        swap.Finish();
    } catch (const std::exception&) {
        // The record and the staged files stay: the tables' next open finishes the renames.
        staging.setAutoRemove(false);
        throw BackupError(FillPlaceholders(msg::kRestoreUnfinished, {folder_}));
    }
    if (progress.archivePercent) progress.archivePercent(100);
}

}  // namespace backup
