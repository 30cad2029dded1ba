#pragma once

#include <memory>
#include <string>
#include <vector>

class GSO_DiskFile;

namespace backup {

// Exclusive use of some files of one folder for as long as the object lives. Each file is
// opened through the engine's file object without sharing, so neither another workstation nor
// another dataset of this one can open it meanwhile, and no open elsewhere is left standing.
class ExclusiveFiles {
  public:
    // `folder` ends with a separator. Throws BackupError naming the first file that another
    // open holds (or that cannot be opened), after letting go of those it took.
    ExclusiveFiles(const std::string& folder, const std::vector<std::string>& names);
    ~ExclusiveFiles();
    ExclusiveFiles(const ExclusiveFiles&) = delete;
    ExclusiveFiles& operator=(const ExclusiveFiles&) = delete;

    size_t size() const { return files_.size(); }
    const std::string& name(size_t i) const { return names_[i]; }
    GSO_DiskFile& file(size_t i) { return *files_[i]; }

  private:
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<GSO_DiskFile>> files_;
};

}  // namespace backup
