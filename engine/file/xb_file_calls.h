#pragma once

#include <cstdint>
#include <string>

// Thin system calls of the engine on open file handles: each does one system call.
bool xbFlushHandle(int handle);
int xbTruncateHandle(int handle, uint64_t size);  // 0 on success, -1 on failure
// Open-file-description byte-range locks that never wait. `exclusive` false takes a read lock.
bool xbLockHandle(int handle, uint64_t offset, uint64_t length, bool exclusive = true);
bool xbUnlockHandle(int handle, uint64_t offset, uint64_t length);
// True when another open file holds a lock on the range that a write lock (or with `exclusive`
// false, a read lock) would meet.
bool xbLockConflicts(int handle, uint64_t offset, uint64_t length, bool exclusive = true);
void xbPause(int milliseconds);
// The stand-in for the Windows folder (the user's configuration folder).
std::string xbWindowsFolder();
