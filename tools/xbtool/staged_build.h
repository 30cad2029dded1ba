#pragma once

#include <memory>
#include <string>

class XbDataFolder;

namespace xbtool {

// An index file built beside its target under "<target>.<pid>.tmp" and renamed in once whole.
// The builder makes the staged file itself and holds a lock on it until the build is over, so
// that a staged file nobody holds is provably a dead build's leftover.
class StagedBuild {
  public:
    explicit StagedBuild(const std::string& target);
    ~StagedBuild();
    StagedBuild(const StagedBuild&) = delete;
    StagedBuild& operator=(const StagedBuild&) = delete;

    const std::string& Path() const { return path_; }

  private:
    bool stillNamed() const;

    std::shared_ptr<XbDataFolder> folder_;
    std::string path_;
    int fd_ = -1;
};

// Removes, beside `target`, the staged files of its builds that no live build holds.
void removeDeadBuilds(const std::string& target);

}  // namespace xbtool
