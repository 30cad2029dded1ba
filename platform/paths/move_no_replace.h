#pragma once

#include <sys/types.h>

#include <string>

namespace paths {

// Moves the file `from` of the open folder `fromFolder` to `to` in the open folder `toFolder`
// (folder handles; names bare), never over an entry that exists there, however the file
// systems behave: one that refuses a no-replace rename (as NFS may) takes a hard link and then
// loses the old name; across file systems the file is copied whole as a NewFile (with the
// group's rights a new file there gets) and then the original is removed, only while its name
// still holds the file copied as it was copied (size, time and bytes): a file saved under it
// meanwhile, or the same one written again in place, stays, the copy goes, and the call fails
// with EBUSY. Only a regular file is moved: a link, folder or device is refused.
// False with errno set when nothing moved (EEXIST: `to` exists).
bool moveNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to);

// While set, called by a move across file systems once the copy is placed and before the
// source is judged, with the source's open folder and name: a test writes the source there.
extern void (*gBeforeSourceJudged)(int folder, const std::string& name);

// Copies the file `from` of the open folder `fromFolder` whole to `to` in the open folder
// `toFolder` as a NewFile, with its mode and times, never over an entry. Only a regular file is
// copied, read through the handle it was checked by: a link, folder or device is refused (ELOOP,
// EISDIR, EINVAL). False with errno set when nothing was copied.
bool copyNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to);

// Gives the file open as `fd` the group's read and write that a file made now in the open
// folder with mode 0666 gets (where the folder's default ACL grants them, whatever the umask);
// its other rights stay. For files that a library makes with the umask's rights. False with
// errno set when it could not be learnt or given.
bool addNewFileGroupRights(int folder, int fd);

// A file written into an open folder under no name (a hidden one where the file system cannot
// do that, removed again unless placed), that takes its name only once it is whole and on the
// disk, and never over an entry: a kill at any instant leaves no part-written file under the
// name.
class NewFile {
  public:
    // Fd() is -1, with errno set, when it cannot be made.
    NewFile(int folder, mode_t mode);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int Fd() const { return fd_; }
    // Syncs it and gives it `name` unless an entry has that name; false with errno set.
    bool Place(const std::string& name);

  private:
    int folder_;
    int fd_ = -1;
    std::string hidden_;  // its name while unplaced, where it needs one
};

}  // namespace paths
