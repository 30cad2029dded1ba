#pragma once

#include "xb_disk.h"
#include "xb_error.h"
#include "xb_indx.h"

// Holds an index file's lock for a scope and gives it back on every way out.
class IndexLockGuard {
  public:
    explicit IndexLockGuard(GSobjIndexFile& file) : file_(file) { file_.LockIndexFile(); }
    ~IndexLockGuard() {
        try {
            file_.UnlockIndexFile();
        } catch (...) {
        }
    }
    IndexLockGuard(const IndexLockGuard&) = delete;
    IndexLockGuard& operator=(const IndexLockGuard&) = delete;

  private:
    GSobjIndexFile& file_;
};

// Holds the lock on a whole file (for rebuilding it) for a scope.
class WholeFileLock {
  public:
    explicit WholeFileLock(GSO_DiskFile& disk) : disk_(disk) {
        if (!disk_.LockWholeFile()) throw EXbError(XbMsg::CanNotLock, {disk_.FileName()});
    }
    ~WholeFileLock() {
        try {
            disk_.ReleaseLock();
        } catch (...) {
        }
    }
    WholeFileLock(const WholeFileLock&) = delete;
    WholeFileLock& operator=(const WholeFileLock&) = delete;

  private:
    GSO_DiskFile& disk_;
};
