#pragma once

#include <string>

// A fresh folder on another file system than the folder `near`, for moves across file
// systems: inside a tmpfs the system offers (/dev/shm, the runtime folder, /tmp), else a tmpfs
// mounted for the test where it may mount one. Removed, and unmounted, at the end. path() is
// empty when there is none, and why() says so, for the test to skip with.
class OtherFileSystemDir {
  public:
    explicit OtherFileSystemDir(const std::string& near);
    ~OtherFileSystemDir();
    OtherFileSystemDir(const OtherFileSystemDir&) = delete;
    OtherFileSystemDir& operator=(const OtherFileSystemDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& why() const { return why_; }

  private:
    std::string path_, why_, mountPoint_;
};
