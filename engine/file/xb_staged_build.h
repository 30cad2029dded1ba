#pragma once

#include <memory>
#include <string>

class XbDataFolder;

// A file built beside its target under "<target>.<pid>.tmp" and renamed in once whole. The
// builder makes the staged file itself, marks it as a build's (an attribute naming the file's
// number and name) and holds a lock on it until the build is over, so that a marked staged file
// nobody holds is provably a dead build's leftover.
class XbStagedBuild {
  public:
    explicit XbStagedBuild(const std::string& target);
    // Whatever was not renamed in goes.
    ~XbStagedBuild();
    XbStagedBuild(const XbStagedBuild&) = delete;
    XbStagedBuild& operator=(const XbStagedBuild&) = delete;

    const std::string& Path() const { return path_; }
    // The name this process's build of `target` is staged under.
    static std::string PathFor(const std::string& target);
    // Whether `handle` is the build's own file, with no other name.
    bool Holds(int handle) const;
    // The target's folder, opened once: the build's files are reached there.
    const std::shared_ptr<XbDataFolder>& Folder() const { return folder_; }

  private:
    bool stillNamed() const;

    std::shared_ptr<XbDataFolder> folder_;
    std::string path_;
    int fd_ = -1;
};

// Removes, in `folder`, the staged files of builds of `target` (a bare name) that no live
// build holds: only regular files named "<target>.<digits>.tmp" that a build marked, never
// through a link. A folder
// unchanged since its last listing is not listed again.
void xbRemoveDeadBuilds(const XbDataFolder& folder, const std::string& target);
