#pragma once

#include <cstdint>

class GSO_DiskFile;

// The program's own locks between workstations sit above the sentinel byte of the opens, where
// no lock protocol reaches (GSO_DiskFile::LockRange refuses that range on purpose): a write lock
// on the one byte at `offset` (above xb::kOpenSentinelOffset) of an open file object, tried
// once, held until it is unlocked or the file closes. False when another open holds it, for an
// offset at or below the sentinel, or for a file object not opened for writing.
bool xbLockProgramByte(GSO_DiskFile& file, uint64_t offset);
void xbUnlockProgramByte(GSO_DiskFile& file, uint64_t offset);
