#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// The one way to the files of a data folder. The folder is opened once (its own path may be a
// link: the user named it); every file inside it is reached by a bare name relative to that open
// folder, never through a link: a name is opened without following one and what was opened must
// be a regular file, so no check on a path comes before the open it guards. Creates, renames and
// removes are made relative to the open folder as well.
class XbDataFolder {
  public:
    // Opens the folder; raises "File %s could not be found" when it cannot.
    explicit XbDataFolder(const std::string& path);
    // Opens the folder `name` right inside `parent`, not through a link.
    XbDataFolder(const XbDataFolder& parent, const std::string& name);
    ~XbDataFolder();
    XbDataFolder(const XbDataFolder&) = delete;
    XbDataFolder& operator=(const XbDataFolder&) = delete;

    // The open folder of the file at `filePath` (a full path), shared by every caller that asks
    // for the same folder while one is open.
    static std::shared_ptr<XbDataFolder> Of(const std::string& filePath);
    // The same for a folder named by its own path.
    static std::shared_ptr<XbDataFolder> ForFolder(const std::string& folder);
    // Opens the folder `name` right inside `parent`, not through a link, as the folder that
    // every file under its path reaches while one holds it: the path is never followed again,
    // and a link put in its place is refused rather than opened.
    static std::shared_ptr<XbDataFolder> Inside(const std::shared_ptr<XbDataFolder>& parent,
                                                const std::string& name);

    // Keeps `folder` as the one its path reaches for as long as anything holds it, also once
    // that path leads elsewhere (the folder moved and another put under its name): what is
    // then opened, made or renamed by a path through that name lands in this folder, never in
    // the other one. A caller that must not go on there asks StillNamed.
    static void Keep(const std::shared_ptr<XbDataFolder>& folder);
    // Whether the path the folder was opened by still leads to it.
    bool StillNamed() const { return stillNamed(); }

    // A name of a file right in the folder: not empty, not "." or "..", no "/", "\" or NUL.
    static bool IsBareName(const std::string& name);

    const std::string& Path() const { return path_; }
    // Whether both are the same folder, however each was named.
    bool SameAs(const XbDataFolder& other) const;
    int Handle() const { return fd_; }
    // The full path of `name`, for messages and for callers that keep paths.
    std::string PathOf(const std::string& name) const;

    // The name of the entry that `name` stands for: `name` itself when an entry has it exactly,
    // else the one entry whose name matches without regard to case, else `name` as given.
    std::string Find(const std::string& name) const;

    // Opens `name` (exact case) with `flags` (O_CREAT makes it with `mode`), not through a link.
    // A link, a folder or any other kind of file raises XbMsg::NotARegularFile naming it, and
    // so does a name that is not bare; any other failure returns -1 with errno set (ENOENT for
    // a missing file).
    int Open(const std::string& name, int flags, mode_t mode = 0666) const;
    // The entry's own status (a link is not followed); false when there is none.
    bool Stat(const std::string& name, struct stat& st) const;
    bool Exists(const std::string& name) const;
    // Whether an entry stands for `name`, in its own letter case or another one (see Find).
    bool ExistsInAnyCase(const std::string& name) const { return Exists(Find(name)); }
    // Whether `name` is the file open as `handle` (not removed or replaced since it was opened).
    bool NamesHandle(const std::string& name, int handle) const;
    // Renames `from` over `to` (an existing one replaced), or only while no `to` exists; the
    // latter moves a regular file only, also where the file system refuses such a rename and
    // across file systems (see paths::moveNoReplace).
    bool Rename(const std::string& from, const std::string& to) const {
        return Rename(from, *this, to);
    }
    bool RenameNoReplace(const std::string& from, const std::string& to) const {
        return RenameNoReplace(from, *this, to);
    }
    // The same into another open folder.
    bool Rename(const std::string& from, const XbDataFolder& into, const std::string& to) const {
        return rename(from, into, to, true);
    }
    bool RenameNoReplace(const std::string& from, const XbDataFolder& into,
                         const std::string& to) const {
        return rename(from, into, to, false);
    }
    // Removes the entry (a link is removed, never what it names); true when it is gone, also
    // when it was not there.
    bool Remove(const std::string& name) const;
    // Makes the folder's names (created, renamed, removed) reach the disk.
    bool Sync() const;
    // The names of the folder's entries ("." and ".." left out).
    std::vector<std::string> Entries() const;

  private:
    bool rename(const std::string& from, const XbDataFolder& into, const std::string& to,
                bool replace) const;
    void refuseUnlessBare(const std::string& name) const;
    bool stillNamed() const;

    std::string path_;
    int fd_ = -1;
    std::shared_ptr<XbDataFolder> parent_;  // set when opened by Inside
    std::string name_;
    bool kept_ = false;  // guarded by the lock of the open folders
};

// Whether both are one folder (the same object, or the same folder opened twice); false when
// either is missing.
bool xbSameFolder(const std::shared_ptr<XbDataFolder>& a, const std::shared_ptr<XbDataFolder>& b);

// The folder part and the bare name of a full path ("" folder for a name without one).
std::string xbFolderOfPath(const std::string& path);
std::string xbNameOfPath(const std::string& path);
