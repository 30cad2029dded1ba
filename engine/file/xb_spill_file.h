#pragma once

#include <cstddef>
#include <cstdint>

// Scratch bytes that do not fit in memory (the sorted runs of an index build): a file without a
// name in the user's private temporary folder, so that nothing is left behind however the
// program ends. Bytes are appended and read back by offset.
class XbSpillFile {
  public:
    // Raises "Could not create file %s" when the folder has no room for one.
    XbSpillFile();
    ~XbSpillFile();
    XbSpillFile(const XbSpillFile&) = delete;
    XbSpillFile& operator=(const XbSpillFile&) = delete;

    // Writes `count` bytes at the end; returns where they begin.
    uint64_t Append(const void* bytes, size_t count);
    // Reads `count` bytes written before at `offset`.
    void ReadAt(uint64_t offset, void* out, size_t count) const;

  private:
    int fd_ = -1;
    uint64_t end_ = 0;
};
