#include "app/backup/restore_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "app/backup/table_files.h"
#include "data/data_folder_maker.h"
#include "data/failure_reason.h"
#include "data/folder_file.h"
#include "data/index_tags.h"
#include "data/table_dictionary.h"
#include "platform/core/text_fill.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_indx_tag.h"
#include "xb_navigation.h"
#include "xb_restore_record.h"
#include "xb_swap.h"
#include "xb_table_check.h"
#include "xb_table_indexes.h"
#include "xb_text.h"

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

// Type letters the program reads alike (a number may be stored as N or F).
char typeClass(char type) { return type == 'F' ? 'N' : type; }

// Empty when the table has the fields the program keeps in a table of that name (the same
// names and types, in any order, none narrower and none with fewer decimals: a value the
// program writes must fit as it is), else the first difference. A table the program does not
// know is not compared.
std::string fieldDifference(TableWithIndexes& table, const datadict::TableDef& def) {
    struct Held {
        char type;
        int width, decimals;
    };
    std::map<std::string, Held> held;
    for (int n = 1; n <= table.FieldCount(); ++n)
        held.emplace(
            upper(table.FieldNameAt(n)),
            Held{typeClass(table.FieldTypeAt(n)), table.FieldWidthAt(n), table.FieldDecimalsAt(n)});
    for (const datadict::ColumnDef& column : def.columns) {
        const auto at = held.find(column.name);
        if (at == held.end()) return "it has no field " + column.name + ".";
        const Held& h = at->second;
        if (h.type != column.typeLetter())
            return std::string("field ") + column.name + " is of type " + h.type + ", not " +
                   column.typeLetter() + ".";
        if (h.width < column.width)
            return "field " + column.name + " is " + std::to_string(h.width) +
                   " characters wide, not " + std::to_string(column.width) + ".";
        if (h.decimals < column.decimals)
            return "field " + column.name + " has " + std::to_string(h.decimals) +
                   " decimals, not " + std::to_string(column.decimals) + ".";
        held.erase(at);
    }
    if (!held.empty()) return "it has a field " + held.begin()->first + " that this table has not.";
    return "";
}

// An expression as the index stores it, compared without regard to case and blanks.
std::string expressionKey(const std::string& text) {
    std::string key;
    for (char c : upper(text))
        if (c != ' ') key += c;
    return key;
}

// Empty when the table's open index files hold every tag the program opens on it, with the
// program's key and FOR condition; else the first difference.
std::string tagDifference(TableWithIndexes& table, const datadict::TableDef& def) {
    for (const datadict::IndexTagDef& want : datadict::tagsOf(def.tagSet)) {
        GSobjIndexTag* tag = table.FindTag(want.name);
        if (!tag) return def.indexFile + " has no index tag " + want.name + ".";
        if (expressionKey(tag->KeyExprText()) != expressionKey(want.key))
            return "index tag " + want.name + " has the key " + tag->KeyExprText() + ", not " +
                   want.key + ".";
        // The program makes every tag ascending with a row for each record: it reads one
        // that runs the other way, or leaves out rows of equal keys, as it reads its own.
        if (!tag->IsAscending()) return "index tag " + want.name + " is descending.";
        if (tag->IsUnique()) return "index tag " + want.name + " is UNIQUE.";
        if (expressionKey(tag->ForExprText()) != expressionKey(want.forExpr))
            return want.forExpr.empty() ? "index tag " + want.name + " has the FOR condition " +
                                              tag->ForExprText() + "."
                                        : "index tag " + want.name + " has not the FOR condition " +
                                              want.forExpr + ".";
    }
    return "";
}

// What the program reads from the one row of a table that a data folder starts with; empty for
// any other table.
std::string oneRowOf(const std::string& member) {
    static const std::map<std::string, std::string> kept = {
        {"COMPANY.DBF", "the company's name, address and settings"},
        {"DEFAULTS.DBF", "the default lien settings"},
        {"RATES.DBF", "the fees every line is priced with"},
        {"CONTROL.DBF", "the last order, invoice and receipt numbers"},
    };
    for (const datadict::StartRow& row : datadict::startRows())
        if (xbUpperCase(row.table) == upper(member)) {
            const auto at = kept.find(upper(member));
            return at == kept.end() ? "its settings" : at->second;
        }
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

// A reason as a sentence: it ends with a full stop.
std::string sentence(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?'))
        text += '.';
    return text;
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// Opens a staged table of the program (`path`, the member `member` of the archive under a new
// stem) the way the program will and checks it as xbtool check does: it must have the fields
// the program keeps there, its production index the tags it opens and its memo file; its header
// must count the rows its length holds, a table the program reads as one row must hold it,
// every memo its rows point to must be readable, and every tag must hold exactly its records'
// keys. Throws BackupError naming the member and the reason.
void checkStagedTable(const std::string& folder, const std::string& path,
                      const std::string& member) {
    const auto unsound = [&](const std::string& reason) {
        return BackupError(FillPlaceholders(msg::kUnsoundTable, {member, sentence(reason)}));
    };
    const datadict::TableDef* def = datadict::findTable(member);
    // A table the program never opens (a copy the office keeps) comes back as it was backed up.
    if (!def || def->folder != datadict::TableFolder::Data) return;
    try {
        TableWithIndexes table(path, /*shared=*/false, /*readWrite=*/false);
        if (const std::string fields = fieldDifference(table, *def); !fields.empty())
            throw unsound(fields);
        const std::string production = table.ProductionIndexName();
        if ((table.FlagBits() & 1) != 0 && !xbFileExists(production))
            throw EXbError(XbMsg::FileNotFound, {fs::path(production).filename().string()});
        table.OpenProductionIndex();
        if (const std::string tags = tagDifference(table, *def); !tags.empty()) throw unsound(tags);
        if (table.HasMemo() && !table.MemoFile())
            throw EXbError(XbMsg::FileNotFound, {stemOf(member) + ".FPT"});
        if (const std::string problem = xbCheckRecordCount(table); !problem.empty())
            throw unsound(problem);
        // The program reads such a table's first row as it is: without one it would go on with
        // blank fees or counters and say nothing.
        if (const std::string row = oneRowOf(member); !row.empty() && table.RecordCount() == 0)
            throw unsound("it holds no row, and the program reads " + row + " from its row.");
        readEveryMemo(table);
        for (GSobjIndexFile* file : table.Indexes())
            for (int t = 0; t < file->TagCount(); ++t) {
                GSobjIndexTag& tag = *file->TagByIndex(t);
                size_t missing = 0;
                const std::vector<std::string> problems = xbCheckTag(table, tag, missing);
                if (!problems.empty()) throw unsound("tag " + tag.Name() + ": " + problems.front());
            }
    } catch (const BackupError&) {
        throw;
    } catch (const std::exception& e) {
        // The engine names the staged file; the user knows it by the member's name.
        const std::string staged = stemOf(fs::path(path).filename().string());
        throw unsound(replaceAll(replaceAll(e.what(), folder, ""), staged, stemOf(member)));
    }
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
        std::string& stem = stems[upper(stemOf(member))];
        if (stem.empty()) taken.insert(stem = freshStem(*dataFolder_, taken));
        staged_.push_back(folder_ + stem + member.substr(stemOf(member).size()));
        targets_.push_back(folder_ + dataFolder_->Find(member));
        // A dead writer's half change goes before the files do, its journal with it.
        if (extensionOf(member) == ".DBF") xbSettleSwap(targets_.back());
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
        if (extensionOf(members_[i]) == ".DBF") checkStagedTable(folder_, staged_[i], members_[i]);
    if (progress.archivePercent) progress.archivePercent(100);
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
