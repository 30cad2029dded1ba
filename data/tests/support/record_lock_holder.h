#pragma once

#include <sys/types.h>

#include <string>

#include "platform/dataset/variant.h"

// Another workstation: a child process that opens a table of the data folder as the program
// does (its index file, the FoxPro lock protocol), finds the row whose `field` equals `value`
// and holds that row's record lock in an edit until release() (or destruction).
class RecordLockHolder {
  public:
    RecordLockHolder(const std::string& folder, const std::string& table,
                     const std::string& indexFile, const std::string& field, const Variant& value);
    ~RecordLockHolder();
    RecordLockHolder(const RecordLockHolder&) = delete;
    RecordLockHolder& operator=(const RecordLockHolder&) = delete;

    // Whether the child found the row and holds its lock.
    bool holding() const { return holding_; }
    void release();

  private:
    pid_t child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};
