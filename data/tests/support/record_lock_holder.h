#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

class TXbDataSet;

// Another workstation: a child process holding the record lock of one row of a table (with its
// index file open, as the program has it) until release() or destruction.
class RecordLockHolder {
  public:
    // `find` puts the child's dataset on the row to lock; false when there is none. An empty
    // `indexFile` opens the table without one.
    RecordLockHolder(const std::string& folder, const std::string& table,
                     const std::string& indexFile, const std::function<bool(TXbDataSet&)>& find);
    ~RecordLockHolder();
    RecordLockHolder(const RecordLockHolder&) = delete;
    RecordLockHolder& operator=(const RecordLockHolder&) = delete;
    bool holding() const { return holding_; }
    void release();

  private:
    pid_t child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};
