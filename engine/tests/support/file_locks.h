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

// The locks taken through this process's own opens of the file, in the order of their offsets:
// the system lists each open's locks with the open itself, so no lock of another file (a file of
// another volume shown under the same device and inode) can be counted, and nothing is missed
// while other processes take and release locks. Locks of other processes: AnyLockOn.
std::vector<ListedLock> ListedLocksOn(const std::string& path);

// Whether any lock lies anywhere on the file, held by any process or open: another open of the
// file asks the system which lock a write lock over all of it would meet. One system call, so
// no line of a listing can be missed.
bool AnyLockOn(const std::string& path);
