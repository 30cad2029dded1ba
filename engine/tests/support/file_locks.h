#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the system says about the byte-range locks on a file, for tests that check which locks
// the engine takes and that none is left behind.

struct ListedLock {
    std::string kind;  // OFDLCK, POSIX, FLOCK
    std::string mode;  // READ, WRITE
    uint64_t start;
    uint64_t end;  // ~0 for "to the end of the file"
    bool operator==(const ListedLock&) const = default;
};

// The locks that /proc/locks lists on the file (by device and inode), waiters left out, in the
// order of their offsets. The list is produced in pieces while other processes take and release
// locks, so one read can skip or repeat a line at a seam between pieces: it is read whole, with
// the seams in other places each time, until three reads in a row agree. A line of another
// file that the listing shows under the same device and inode is left out: only ranges that the
// file itself holds locked are kept.
std::vector<ListedLock> ListedLocksOn(const std::string& path);

// Whether any lock lies anywhere on the file, held by any process or open: another open of the
// file asks the system which lock a write lock over all of it would meet. One system call, so
// no line of a listing can be missed.
bool AnyLockOn(const std::string& path);
