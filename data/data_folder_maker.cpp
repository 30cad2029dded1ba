#include "data/data_folder_maker.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/index_tags.h"
#include "platform/core/exception.h"
#include "xb_cdx.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"
#include "xb_field.h"
#include "xb_filename.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace datadict {
namespace {

std::string pathIn(const std::string& folder, const std::string& file) {
    return (fs::path(folder) / file).string();
}

void appendStartRow(const StartRow& row, const std::string& folder) {
    const TableDef* table = findTable(row.table);
    if (!table) throw Exception("No table " + row.table + " in the dictionary");
    GSO_dBaseFld dbf(pathIn(folder, table->fileName), false, true);
    dbf.BlankRecord();
    for (const ColumnDef& c : table->columns)
        if (c.kind == ColumnKind::Logical) dbf.PutLogical(c.name, false);
    for (const auto& [column, value] : row.values) dbf.PutText(column, value);
    dbf.AppendRecord();
}

// The data folder's own files, as the making names them.
bool isDataFolderFile(const std::string& name) {
    const auto same = [&name](const std::string& file) {
        return !file.empty() && xbUpperCase(file) == xbUpperCase(name);
    };
    for (const TableDef& table : allTables())
        if (table.folder == TableFolder::Data && (same(table.fileName) || same(table.indexFile) ||
                                                  (table.hasMemo() && same(table.memoFile()))))
            return true;
    return false;
}

fs::path makingTarget(const std::string& folder) {
    if (folder.empty()) throw Exception("No folder was named: name the folder to make");
    std::error_code ec;
    fs::path target = fs::absolute(folder, ec).lexically_normal();
    if (ec) throw Exception("Cannot make the data folder " + folder + ": " + ec.message());
    if (!target.has_filename()) target = target.parent_path();
    return target;
}

// Makes the folders of `path` that are missing as any program makes a new folder: the mode
// from the umask or the parent's default ACL, the group from a setgid parent.
void makeMissingFolders(const fs::path& path, const std::string& folder) {
    fs::path made;
    for (const fs::path& part : path) {
        made /= part;
        if (::mkdir(made.c_str(), 0777) == 0 || errno == EEXIST) continue;
        throw Exception("Cannot make the data folder " + folder + ": " + made.string() + ": " +
                        std::strerror(errno));
    }
}

// Whether a making still works in its private folder `work`: it holds a lock on it while
// it lives. Where the file system has no such locks, the folder counts as left behind.
bool makingRunsIn(const fs::path& work) {
    const int fd = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Leaves `target` a folder that the making may fill: made when missing; an empty one, or one
// that holds only what an unfinished making left, is taken as it is, with its owner, group,
// mode and ACL; anything else is refused. Tables already in place are kept, never replaced:
// a mark alone does not prove that they hold no rows. Returns their names, in capitals.
std::vector<std::string> prepareTarget(const fs::path& target, const std::string& folder) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            throw Exception("Cannot make the data folder " + folder + ": " + std::strerror(errno));
        makeMissingFolders(target, folder);
        return {};
    }
    if (!S_ISDIR(st.st_mode))
        throw Exception(folder +
                        " is not a folder; a new data folder needs a missing or empty one");
    std::vector<fs::path> entries;
    bool unfinished = false, others = false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(target, ec)) {
        const std::string name = entry.path().filename().string();
        unfinished = unfinished || IsUnfinishedMark(name);
        others = others || !(IsUnfinishedMark(name) || isDataFolderFile(name));
        entries.push_back(entry.path());
    }
    if (ec) throw Exception("Cannot make the data folder " + folder + ": " + ec.message());
    if (entries.empty()) return {};
    if (!unfinished || others)
        throw Exception("The folder " + folder +
                        " is not empty; a new data folder needs an empty one");
    for (const fs::path& entry : entries)
        if (IsUnfinishedMark(entry.filename().string()) && makingRunsIn(entry))
            throw Exception("Another make-data-folder is making " + folder + " now");
    std::vector<std::string> kept;
    for (const fs::path& entry : entries) {
        const std::string name = entry.filename().string();
        if (!IsUnfinishedMark(name)) {
            kept.push_back(xbUpperCase(name));
            continue;
        }
        // A link is removed itself, never what it points to.
        fs::remove_all(entry, ec);
        if (ec)
            throw Exception("Cannot make the data folder " + folder + ": " + name + ": " +
                            ec.message());
    }
    return kept;
}

struct FolderShare {
    gid_t group;
    bool shared;      // setgid or group-writable: the folder's group works in it
    bool defaultAcl;  // new files take their permissions from it
};

FolderShare shareOf(const fs::path& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        throw Exception("Cannot make the data folder " + folder.string() + ": " +
                        std::strerror(errno));
    const bool acl = ::getxattr(folder.c_str(), "system.posix_acl_default", nullptr, 0) > 0;
    return {st.st_gid, (st.st_mode & (S_ISGID | S_IWGRP)) != 0, acl};
}

// A table takes the folder's group; its mode lets the owner, and in a shared folder the
// group, read and write it, never other users (customers' and owners' names and addresses),
// within the umask. A default ACL of the folder decides instead, as for any new file there.
void settleSharing(const fs::path& file, const FolderShare& share) {
    // A group the user is not in cannot be given; the file keeps the user's.
    if (::chown(file.c_str(), static_cast<uid_t>(-1), share.group) != 0 && errno != EPERM)
        throw Exception("Cannot set the group of " + file.string() + ": " + std::strerror(errno));
    if (share.defaultAcl) return;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = (0660 & ~mask) | (share.shared ? 0060 : 0);
    if (::chmod(file.c_str(), mode) != 0)
        throw Exception("Cannot set the mode of " + file.string() + ": " + std::strerror(errno));
}

// Moves a finished file into the data folder, never over a file that appeared there meanwhile
// (another run, a user). File systems without that kind of rename take a hard link instead.
bool placeWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    return ::link(from.c_str(), to.c_str()) == 0;
}

// A file this run put into the data folder, known by its inode: a run that took the folder
// over meanwhile may have put its own file under the same name.
struct Placed {
    fs::path file;
    ino_t inode;
};

// After a failure: the files this run placed go again, and its private folder.
void undoPlacing(const std::vector<Placed>& placed, const fs::path& work) {
    std::error_code ec;
    for (const Placed& p : placed) {
        struct stat st;
        if (::lstat(p.file.c_str(), &st) == 0 && st.st_ino == p.inode) fs::remove(p.file, ec);
    }
    fs::remove_all(work, ec);
}

}  // namespace

const std::vector<StartRow>& startRows() {
    static const std::vector<StartRow> rows = {
        {"COMPANY.DBF", {{"IDBLOCK", "000000"}, {"SERIAL", "0000000000"}}},
        {"DEFAULTS.DBF", {}},
        {"RATES.DBF", {}},
        // The first order gets number 1001, the order shown to a user who has none yet.
        {"CONTROL.DBF", {{"ORDER", "1000"}}},
    };
    return rows;
}

void CreateTableFile(const TableDef& table, const std::string& folder) {
    GSO_DBFoxBuild writer(pathIn(folder, table.fileName));
    for (const ColumnDef& c : table.columns)
        writer.AddFieldDesc(c.name, c.typeLetter(), c.width, c.decimals);
    writer.WriteNewTable();
}

void CreateIndexFile(const TableDef& table, const std::string& folder) {
    GSO_dBHandler dbf(pathIn(folder, table.fileName), false, true);
    GSobjCDXFile cdx(dbf.IndexLink(), pathIn(folder, table.indexFile), true, true, false, true);
    for (const IndexTagDef& tag : tagsOf(table.tagSet))
        if (!cdx.AddTag(tag.name, tag.key, tag.forExpr, true, false))
            throw Exception("Cannot build the tag " + tag.name + " of " + table.indexFile + " on " +
                            tag.key);
    cdx.Close();
}

void MakeDataFolder(const std::string& folder) {
    const fs::path target = makingTarget(folder);
    const std::vector<std::string> kept = prepareTarget(target, folder);
    const FolderShare share = shareOf(target);

    // The tables are made in a private folder inside the target, which also marks the target
    // as unfinished until the last file is in place: a kill at any point leaves an empty
    // folder or one that a rerun recognises as its own and completes, and the program refuses
    // to start on it meanwhile.
    std::string pattern = (target / (std::string(kUnfinishedMark) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw Exception("Cannot make the data folder " + folder + ": " + std::strerror(errno));
    const fs::path work = pattern;
    // Held until the process ends, however it ends: another run leaves this folder alone.
    const int lock = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock >= 0) (void)::flock(lock, LOCK_EX | LOCK_NB);
    std::vector<Placed> placed;
    try {
        for (const TableDef& table : allTables()) {
            if (table.folder != TableFolder::Data) continue;
            CreateTableFile(table, work.string());
            if (!table.indexFile.empty()) CreateIndexFile(table, work.string());
        }
        for (const StartRow& row : startRows()) appendStartRow(row, work.string());
        // In one order for every run: of two runs at once, the first to place the first file
        // finishes and the other stops there.
        std::vector<fs::path> made;
        for (const auto& entry : fs::directory_iterator(work)) made.push_back(entry.path());
        std::sort(made.begin(), made.end());
        for (const fs::path& file : made) {
            if (std::find(kept.begin(), kept.end(), xbUpperCase(file.filename().string())) !=
                kept.end())
                continue;
            settleSharing(file, share);
            const fs::path to = target / file.filename();
            if (!placeWithoutReplacing(file, to))
                throw Exception("Cannot make the data folder " + folder + ": " +
                                to.filename().string() + ": " + std::strerror(errno));
            struct stat st;
            if (::lstat(to.c_str(), &st) == 0) placed.push_back({to, st.st_ino});
        }
        fs::remove_all(work);
        if (lock >= 0) ::close(lock);
    } catch (const fs::filesystem_error& e) {
        undoPlacing(placed, work);
        if (lock >= 0) ::close(lock);
        throw Exception("Cannot make the data folder " + folder + ": " + e.code().message());
    } catch (...) {
        undoPlacing(placed, work);
        if (lock >= 0) ::close(lock);
        throw;
    }
}

bool IsUnfinishedMark(const std::string& name) { return name.rfind(kUnfinishedMark, 0) == 0; }

}  // namespace datadict
