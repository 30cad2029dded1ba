#pragma once

#include <cstdint>

// The byte-range lock layouts a table can follow; each fixes where record, header and table
// locks sit, so that every program on the table agrees on them.
enum class TxbLokProtocol : int { Default = 0, DB4Lock = 1, ClipLock = 2, FoxLock = 3 };

// The byte offsets of one lock protocol, for the table, its memo file and its index files.
// This is the one place they are spelled out.
struct XbLockLayout {
    bool valid = false;
    uint32_t recordLockBase = 0;
    uint32_t headerLockOffset = 0;
    uint32_t tableLockLength = 0;
    // Memo and index files both lock this range for every change.
    uint32_t fileLockOffset = 0;
    uint32_t fileLockLength = 0;

    // The lock of record n of a table whose records are `recordLength` bytes behind a header
    // of `headerLength` bytes; `indexed`: the table has open index files.
    uint64_t RecordLockOffset(TxbLokProtocol protocol, int32_t n, bool indexed,
                              uint32_t headerLength, uint32_t recordLength) const;
};

// The layout of `protocol`; not valid for a value that names no protocol.
XbLockLayout xbLockLayoutOf(TxbLokProtocol protocol);
