#pragma once

#include <sys/types.h>

#include <string>

// A restore replaces the files of many tables of one data folder at once, under one swap record
// in that folder. Every open of a table of the folder settles what a dead restore left before
// the table is read: the renames of a committed one are finished, the staged files of one that
// never committed are removed. Opens by the process that restores go on meanwhile.

// The table path whose swap record is the folder's restore record.
std::string xbRestoreRecordTable(const std::string& folder);
// Whether a restore record lies in the folder of the table at `tablePath`.
bool xbRestorePending(const std::string& tablePath);
// Finishes or rolls back a restore of the table's folder that a dead process left; nothing when
// none is there or this process is the one restoring. One at work in another process is waited
// for half a second, then "%s is in use by another program" names the table.
void xbSettleRestore(const std::string& tablePath);

// This process restores into `folder` while the object lives: the restore record there is its
// own, and its opens of the folder's tables (the staged ones it checks) leave it alone.
class XbOwnRestore {
  public:
    explicit XbOwnRestore(const std::string& folder);
    ~XbOwnRestore();
    XbOwnRestore(const XbOwnRestore&) = delete;
    XbOwnRestore& operator=(const XbOwnRestore&) = delete;

  private:
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
