#include "data/data_folder_maker.h"

#include <dirent.h>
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
#include <memory>
#include <random>

#include "data/folder_file.h"
#include "data/index_tags.h"
#include "platform/core/exception.h"
#include "xb_cdx.h"
#include "xb_data_folder.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_field.h"
#include "xb_filename.h"
#include "xb_messages.h"
#include "xb_swap.h"
#include "xb_text.h"

namespace fs = std::filesystem;

namespace datadict {
namespace {

std::string pathIn(const std::string& folder, const std::string& file) {
    return (fs::path(folder) / file).string();
}

// Refuses the table open as `file` when it has a second name: a link put in place of the table
// just made (another member may write in the folder) is never written through.
void refuseSecondName(const GSO_DiskFile& file) {
    struct stat st;
    if (::fstat(file.Handle(), &st) != 0 || st.st_nlink != 1)
        throw EXbError(XbMsg::NotARegularFile, {file.FileName()});
}

void appendStartRow(const StartRow& row, const std::string& folder) {
    const TableDef* table = findTable(row.table);
    if (!table) throw Exception("No table " + row.table + " in the dictionary");
    GSO_dBaseFld dbf(pathIn(folder, table->fileName), false, true);
    refuseSecondName(dbf);
    dbf.BlankRecord();
    for (const ColumnDef& c : table->columns)
        if (c.kind == ColumnKind::Logical) dbf.PutLogical(c.name, false);
    for (const auto& [column, value] : row.values) dbf.PutText(column, value);
    dbf.AppendRecord();
}

// A table's files, as the dictionary names them.
std::vector<std::string> filesOf(const TableDef& table) {
    std::vector<std::string> names = {table.fileName};
    if (table.hasMemo()) names.push_back(table.memoFile());
    if (!table.indexFile.empty()) names.push_back(table.indexFile);
    return names;
}

// The data folder's own files.
std::vector<std::string> dataFolderFiles() {
    std::vector<std::string> names;
    for (const TableDef& table : allTables()) {
        if (table.folder != TableFolder::Data) continue;
        const std::vector<std::string> files = filesOf(table);
        names.insert(names.end(), files.begin(), files.end());
    }
    return names;
}

bool sameFileName(const std::string& a, const std::string& b) {
    return xbUpperCase(a) == xbUpperCase(b);
}

bool isDataFolderFile(const std::string& name) {
    const std::vector<std::string> files = dataFolderFiles();
    return std::any_of(files.begin(), files.end(),
                       [&name](const std::string& file) { return sameFileName(file, name); });
}

fs::path makingTarget(const std::string& folder) {
    if (folder.empty()) throw Exception("No folder was named: name the folder to make");
    std::error_code ec;
    fs::path target = fs::absolute(folder, ec).lexically_normal();
    if (ec) throw Exception("Cannot make the data folder " + folder + ": " + ec.message());
    if (!target.has_filename()) target = target.parent_path();
    return target;
}

[[noreturn]] void cannotMake(const std::string& folder, const std::string& what, int error) {
    throw Exception("Cannot make the data folder " + folder + ": " +
                    (what.empty() ? "" : what + ": ") + std::strerror(error));
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

struct FolderShare {
    gid_t group;
    bool setgid;
    bool shared;      // setgid or group-writable: the folder's group works in it
    bool defaultAcl;  // new files take their permissions from it
};

FolderShare shareOf(int folder) {
    struct stat st;
    if (::fstat(folder, &st) != 0) return {::getegid(), false, false, false};
    const bool acl = ::fgetxattr(folder, "system.posix_acl_default", nullptr, 0) > 0;
    return {st.st_gid, (st.st_mode & S_ISGID) != 0, (st.st_mode & (S_ISGID | S_IWGRP)) != 0, acl};
}

// The mode a file (0660) or folder (0770) of the making gets: the owner's and, where the folder
// it is made in is shared, the group's, never other users' (customers' and owners' names and
// addresses), within the umask.
mode_t sharedMode(mode_t full, const FolderShare& share) {
    return (full & ~currentUmask()) | (share.shared ? (full & 0070) : 0);
}

// Gives what this run made in a folder shared as `share` that folder's group and mode, through
// its open handle; a default ACL of the folder decides the mode instead, as for any new entry.
void settleSharing(int fd, mode_t full, const FolderShare& share, const std::string& name) {
    // A group the user is not in cannot be given; the entry keeps the user's.
    if (::fchown(fd, static_cast<uid_t>(-1), share.group) != 0 && errno != EPERM)
        throw Exception("Cannot set the group of " + name + ": " + std::strerror(errno));
    if (share.defaultAcl) return;
    const mode_t setgid = S_ISDIR(full) && share.setgid ? S_ISGID : 0;
    if (::fchmod(fd, sharedMode(full & 0777, share) | setgid) != 0)
        throw Exception("Cannot set the mode of " + name + ": " + std::strerror(errno));
}

// A name for a folder while it is made, hidden and marked as the making's: one left by a kill
// inside the data folder is taken for an unfinished making's and removed by the next one.
std::string hiddenFolderName() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = std::string(kUnfinishedMark) + "new-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Gives the folder `made` of `parent`, made moments ago, the share's group and mode through its
// handle, and then the name `name` unless an entry has it; -1 with errno set when it did not
// get the name, and then it is gone again.
int settleAndName(int parent, const std::string& made, const std::string& name,
                  const FolderShare& share) {
    const int fd = ::openat(parent, made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    try {
        settleSharing(fd, S_IFDIR | 0770, share, name);
    } catch (...) {
        removeEmptyFolder(parent, made, fd);
        ::close(fd);
        throw;
    }
    const int rc = ::renameat2(parent, made.c_str(), parent, name.c_str(), RENAME_NOREPLACE);
    const int error = errno;
    if (rc != 0) removeEmptyFolder(parent, made, fd);
    ::close(fd);
    errno = error;
    return rc;
}

// Makes the folder `name` in `parent` so that it has the group's rights from the instant it
// has its name: under a shared parent a run killed at any point leaves nothing under that name
// that only its starter may enter. Where the folder would not take the parent's group by
// itself (no setgid bit), it is made under a hidden name, given its group and mode through its
// handle, and only then named; a file system that cannot rename without replacing gets it
// made in place and settled after.
int makeFolder(int parent, const std::string& name, mode_t full, const FolderShare& share) {
    if (!share.shared) return ::mkdirat(parent, name.c_str(), full);
    const bool regroup = !share.setgid && share.group != ::getegid();
    const std::string made = regroup ? hiddenFolderName() : name;
    // Under a default ACL the mode's group bits become the ACL's mask: without them every
    // member but the starter is kept out of a folder a killed run left.
    const mode_t mode = share.defaultAcl ? full | 0070 : sharedMode(0770, share);
    const mode_t mask = ::umask(0);
    int rc = ::mkdirat(parent, made.c_str(), mode);
    int error = errno;
    ::umask(mask);
    if (rc == 0 && regroup) {
        rc = settleAndName(parent, made, name, share);
        error = errno;
        if (rc != 0 && (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)) {
            rc = ::mkdirat(parent, name.c_str(), full);
            error = errno;
            if (rc == 0) {
                const int fd =
                    ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (fd >= 0) {
                    settleSharing(fd, S_IFDIR | 0770, share, name);
                    ::close(fd);
                }
            }
        }
    }
    errno = error;
    return rc;
}

// Opens the folder `target`, making it and its missing parents first: the folders above the
// first missing one are taken as the user named them, each one made below it is made and then
// opened inside its parent, never through a link put in its place. A made folder under a shared
// parent is shared with that group as the tables will be.
std::shared_ptr<XbDataFolder> openTarget(const fs::path& target, const std::string& folder) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            throw Exception(folder +
                            " is not a folder; a new data folder needs a missing or empty one");
        return std::make_shared<XbDataFolder>(target.string());
    }
    if (errno != ENOENT) cannotMake(folder, "", errno);
    std::vector<std::string> missing;
    fs::path existing = target;
    while (::stat(existing.c_str(), &st) != 0) {
        if (errno != ENOENT || !existing.has_relative_path())
            cannotMake(folder, existing.string(), errno);
        missing.push_back(existing.filename().string());
        existing = existing.parent_path();
    }
    if (!S_ISDIR(st.st_mode)) cannotMake(folder, (existing / missing.back()).string(), ENOTDIR);
    auto open = std::make_shared<XbDataFolder>(existing.string());
    for (auto name = missing.rbegin(); name != missing.rend(); ++name) {
        // Another run's folder made meanwhile keeps what it was given.
        if (makeFolder(open->Handle(), *name, 0777, shareOf(open->Handle())) != 0 &&
            errno != EEXIST)
            cannotMake(folder, open->PathOf(*name), errno);
        try {
            open = XbDataFolder::Inside(open, *name);
        } catch (const std::exception& e) {
            throw Exception("Cannot make the data folder " + folder + ": " + e.what());
        }
    }
    return open;
}

// Removes the entry `name` of the open folder `folder`, a folder with all it holds, through
// handles: a link is removed itself, never what it points to.
bool removeEntry(int folder, const std::string& name) {
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT) return true;
    if (errno != EISDIR && errno != EPERM) return false;
    // An empty folder goes whoever may enter it: one a killed run of another user left.
    if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0) return true;
    const int inside =
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inside < 0) return false;
    bool removed = true;
    if (DIR* dir = ::fdopendir(inside)) {
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        for (const std::string& entry : names)
            removed = removeEntry(::dirfd(dir), entry) && removed;
        ::closedir(dir);
    } else {
        ::close(inside);
        return false;
    }
    return removed && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

// A lock on the target folder that every making holds from before it looks at the folder to its
// end, released by the system however the run ends: while one holds it, a mark in the folder is
// one that a run left behind, never one that a live run has only just made.
class MakingLock {
  public:
    MakingLock(const XbDataFolder& target, const std::string& folder) {
        // An open file of its own: the lock goes with this description, not the shared handle.
        fd_ = ::openat(target.Handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) cannotMake(folder, "", errno);
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
        } else if (errno == EWOULDBLOCK) {
            ::close(fd_);
            throw Exception("Another make-data-folder is making " + folder + " now");
        }
    }
    ~MakingLock() { ::close(fd_); }
    MakingLock(const MakingLock&) = delete;
    MakingLock& operator=(const MakingLock&) = delete;
    // False on a file system that keeps no locks on folders.
    bool held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// What a making finds in its folder: the tables already in place (in capitals) and the marks
// that earlier runs left.
struct Found {
    std::vector<std::string> kept;
    std::vector<std::string> marks;
};

// Checks that the open `target` is a folder that the making may fill: an empty one, or one that
// holds only what an unfinished making left, is taken as it is, with its owner, group, mode and
// ACL; anything else is refused. Tables already in place are kept, never replaced: a mark alone
// does not prove that they hold no rows.
Found prepareTarget(const XbDataFolder& target, const MakingLock& lock, const std::string& folder) {
    const std::vector<std::string> entries = target.Entries();
    bool unfinished = false, others = false;
    for (const std::string& name : entries) {
        unfinished = unfinished || IsUnfinishedMark(name);
        others = others || !(IsUnfinishedMark(name) || isDataFolderFile(name));
    }
    if (entries.empty()) return {};
    if (!unfinished || others)
        throw Exception("The folder " + folder +
                        " is not empty; a new data folder needs an empty one");
    if (!lock.held())
        throw Exception("Cannot make the data folder " + folder +
                        ": its file system keeps no locks on folders, so what an unfinished "
                        "making left there cannot be told from a making that runs now; once "
                        "none runs, remove the entries whose names begin with " +
                        kUnfinishedMark + " and run this again");
    Found found;
    for (const std::string& name : entries) {
        if (IsUnfinishedMark(name)) {
            found.marks.push_back(name);
            continue;
        }
        // A kept table must be one: a link, folder or FIFO under a table's name is never taken
        // for the table a killed run made.
        struct stat st;
        if (target.Stat(name, st) && !S_ISREG(st.st_mode))
            throw Exception("Cannot make the data folder " + folder + ": " +
                            xbFormat(XbMsg::NotARegularFile, {name}));
        found.kept.push_back(xbUpperCase(name));
    }
    return found;
}

// Removes the marks that earlier runs left, once this run's own marks the folder: a kill in
// between never leaves tables without a mark, which no run would finish.
void removeMarks(const XbDataFolder& target, const std::vector<std::string>& marks,
                 const std::string& folder) {
    for (const std::string& name : marks)
        if (!removeEntry(target.Handle(), name)) cannotMake(folder, name, errno);
}

// Makes the private folder of this run inside the target: its name marks the target
// unfinished. In a shared folder it is the group's as well, so that any member can finish what
// a killed run left.
std::shared_ptr<XbDataFolder> makeWorkFolder(const std::shared_ptr<XbDataFolder>& target,
                                             const FolderShare& share, const std::string& folder) {
    static std::mt19937_64 random{std::random_device{}()};
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = kUnfinishedMark;
        for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        if (makeFolder(target->Handle(), name, 0700, share) != 0) {
            if (errno == EEXIST) continue;
            cannotMake(folder, "", errno);
        }
        try {
            return XbDataFolder::Inside(target, name);
        } catch (const std::exception& e) {
            throw Exception("Cannot make the data folder " + folder + ": " + e.what());
        }
    }
    cannotMake(folder, "", EEXIST);
}

// Refuses a work folder that lacks a file of the dictionary: another member of the group may
// have taken one away while it was made. Nothing is placed then, and a rerun makes it whole.
void refuseUnlessWhole(const std::vector<std::string>& made, const std::string& folder) {
    for (const std::string& file : dataFolderFiles())
        if (std::none_of(made.begin(), made.end(),
                         [&file](const std::string& name) { return sameFileName(name, file); }))
            throw Exception("Cannot make the data folder " + folder + ": " + file +
                            " was taken away while it was made; run this again");
}

// A file this run put into the data folder, known by its identity: a run that took the folder
// over meanwhile may have put its own file under the same name.
struct Placed {
    std::string name;
    dev_t device;
    ino_t inode;
};

// Removes the work folder through the target's handle while the name is still this run's.
void removeWorkFolder(const XbDataFolder& target, const XbDataFolder& work) {
    for (const std::string& name : work.Entries()) removeEntry(work.Handle(), name);
    removeEmptyFolder(target.Handle(), xbNameOfPath(work.Path()), work.Handle());
}

// After a failure: the files this run placed go again, and its private folder, which stays,
// emptied, as the mark while tables are in place (an earlier run's, or one that could not go),
// so that a rerun finishes them.
void undoPlacing(const std::vector<Placed>& placed, const XbDataFolder& target,
                 const XbDataFolder& work, bool keptTables) {
    bool tablesLeft = keptTables;
    for (const Placed& p : placed) {
        struct stat st;
        if (target.Stat(p.name, st) && st.st_ino == p.inode && st.st_dev == p.device)
            tablesLeft = !target.Remove(p.name) || tablesLeft;
    }
    if (tablesLeft) {
        for (const std::string& name : work.Entries()) removeEntry(work.Handle(), name);
    } else {
        removeWorkFolder(target, work);
    }
}

// Readies a file of the work folder for the data folder: it must be one this run wrote (a
// regular file of this user with one name, never one planted there), takes the folder's group
// and mode, and is on the disk. Its identity.
struct stat settleFile(const XbDataFolder& work, const std::string& name, const FolderShare& share,
                       const std::string& folder) {
    const int fd = work.Open(name, O_RDONLY);
    if (fd < 0) cannotMake(folder, name, errno);
    struct stat st;
    try {
        if (::fstat(fd, &st) != 0) cannotMake(folder, name, errno);
        if (st.st_uid != ::geteuid() || st.st_nlink != 1)
            throw Exception("Cannot make the data folder " + folder + ": " + name +
                            " was changed by another program while it was made");
        settleSharing(fd, S_IFREG | 0660, share, name);
        if (::fsync(fd) != 0) cannotMake(folder, name, errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return st;
}

// Refuses an entry of the work folder under a name of `table`'s files before the run makes
// them: another member (the folder is the group's) may have put a link to a file outside there,
// which the making would write through.
void refusePlanted(const XbDataFolder& work, const TableDef& table, const std::string& folder) {
    for (const std::string& name : filesOf(table))
        if (work.ExistsInAnyCase(name))
            throw Exception("Cannot make the data folder " + folder + ": " + work.Find(name) +
                            " was put into its work folder by another program; nothing was "
                            "written through it. Run this again");
}

// The header of a table up to its field list's end, read through the folder's handle; empty
// when it cannot be read.
std::string tableHeader(const XbDataFolder& in, const std::string& name, size_t length) {
    const int fd = in.Open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return {};
    std::string bytes(length, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), length, 0);
    ::close(fd);
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return bytes;
}

// A table kept in place must be the one this run made beside it, but for its rows: the same
// kind, record layout and fields. A file of another kind under a table's name (a planted
// JOB.DBF) is never taken for the office's table.
void refuseUnlessSameTable(const XbDataFolder& target, const XbDataFolder& work,
                           const std::string& kept, const std::string& folder) {
    if (xbUpperCase(FileExtension(kept)) != ".DBF") return;
    const std::string made = tableHeader(work, work.Find(kept), 65536);
    const size_t length =
        made.size() >= 10
            ? (static_cast<unsigned char>(made[8]) | static_cast<unsigned char>(made[9]) << 8)
            : 0;
    const std::string name = target.Find(kept);
    const std::string found = tableHeader(target, name, length);
    const auto part = [](const std::string& header, size_t from, size_t to) {
        return header.size() >= to ? header.substr(from, to - from) : std::string();
    };
    if (length < 33 || found.size() != length || found[0] != made[0] ||
        part(found, 8, 12) != part(made, 8, 12) ||
        part(found, 32, length) != part(made, 32, length))
        throw Exception("Cannot make the data folder " + folder + ": " + name +
                        " is there already but is not the program's " + kept +
                        " table; move it away and run this again");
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
    // Written under a name of its own and renamed over what has the table's name: never
    // written through a file (or link) that is there.
    writer.ReplaceExisting();
    writer.WriteNewTable();
}

void CreateIndexFile(const TableDef& table, const std::string& folder) {
    GSO_dBHandler dbf(pathIn(folder, table.fileName), false, true);
    refuseSecondName(dbf);
    // Built under a name of its own (one that is written only while it has no other name) and
    // renamed over what has the index's name: never written through a file (or link) there.
    const auto open = XbDataFolder::ForFolder(folder);
    const std::string staged = xbFreshFileName(folder, ".cdx");
    try {
        GSobjCDXFile cdx(dbf.IndexLink(), staged, false, true, false, true);
        if (!cdx.IsOpened())
            throw EXbError(XbMsg::CouldNotCreate, {pathIn(folder, table.indexFile)});
        for (const IndexTagDef& tag : tagsOf(table.tagSet))
            if (!cdx.AddTag(tag.name, tag.key, tag.forExpr, true, false))
                throw Exception("Cannot build the tag " + tag.name + " of " + table.indexFile +
                                " on " + tag.key);
        cdx.Close();
        if (!open->Rename(xbNameOfPath(staged), open->Find(table.indexFile))) {
            const int error = errno;
            throw EXbError(XbMsg::RenameError, {pathIn(folder, table.indexFile)})
                .WithSystemError(error);
        }
    } catch (...) {
        open->Remove(xbNameOfPath(staged));
        throw;
    }
    // Made under another name: the table is marked as having it as its production index here.
    dbf.IndexLink()->SetProductionIndexFlag();
}

void MakeDataFolder(const std::string& folder) {
    const fs::path target = makingTarget(folder);
    // The folder is opened once; everything after reaches it and its work folder through
    // handles, never again through a path that a link may have been put into.
    const std::shared_ptr<XbDataFolder> into = openTarget(target, folder);
    // Kept as what the folder's path reaches while this runs, also once it is moved away and
    // another is put under its name: every table is made in the folder that was opened.
    XbDataFolder::Keep(into);
    const MakingLock lock(*into, folder);
    const Found found = prepareTarget(*into, lock, folder);
    const std::vector<std::string>& kept = found.kept;
    const FolderShare share = shareOf(into->Handle());

    // The tables are made in a private folder inside the target, which also marks the target
    // as unfinished until the last file is in place: a kill at any point leaves an empty
    // folder or one that a rerun recognises as its own and completes, and the program refuses
    // to start on it meanwhile.
    const std::shared_ptr<XbDataFolder> work = makeWorkFolder(into, share, folder);
    XbDataFolder::Keep(work);
    std::vector<Placed> placed;
    try {
        removeMarks(*into, found.marks, folder);
        for (const TableDef& table : allTables()) {
            if (table.folder != TableFolder::Data) continue;
            refusePlanted(*work, table, folder);
            CreateTableFile(table, work->Path());
            if (!table.indexFile.empty()) CreateIndexFile(table, work->Path());
        }
        for (const StartRow& row : startRows()) appendStartRow(row, work->Path());
        std::vector<std::string> made;
        for (const std::string& name : work->Entries())
            if (isDataFolderFile(name)) made.push_back(name);
        refuseUnlessWhole(made, folder);
        for (const std::string& name : kept) refuseUnlessSameTable(*into, *work, name, folder);
        // In one order for every run: of two runs at once where the folder takes no lock, the
        // first to place the first file finishes and the other stops there.
        std::sort(made.begin(), made.end());
        for (const std::string& name : made) {
            if (std::find(kept.begin(), kept.end(), xbUpperCase(name)) != kept.end()) continue;
            const struct stat st = settleFile(*work, name, share, folder);
            if (!work->RenameNoReplace(name, *into, name)) cannotMake(folder, name, errno);
            placed.push_back({name, st.st_dev, st.st_ino});
        }
        // The tables' names are on the disk before the mark goes, and then the mark's removal.
        if (!into->Sync()) cannotMake(folder, "", errno);
        removeWorkFolder(*into, *work);
        into->Sync();
    } catch (const std::exception& e) {
        undoPlacing(placed, *into, *work, !kept.empty());
        if (dynamic_cast<const Exception*>(&e)) throw;
        throw Exception("Cannot make the data folder " + folder + ": " + e.what());
    }
    // What has the folder's name now is not what was made: that is said, never called made.
    if (!into->StillNamed())
        throw Exception(folder +
                        " was moved or replaced while it was made: the new data folder was made "
                        "in the folder it was opened in, and nothing in the folder that has its "
                        "name now was changed");
}

bool IsUnfinishedMark(const std::string& name) { return name.rfind(kUnfinishedMark, 0) == 0; }

}  // namespace datadict
