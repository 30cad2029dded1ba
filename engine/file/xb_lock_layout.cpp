/*
 * Maps each lock protocol to its set of lock offsets and lengths, and works out where one record's
 * lock sits from the record number, the table's shape and whether index files are open.
 */
#include "xb_lock_layout.h"

XbLockLayout xbLockLayoutOf(TxbLokProtocol protocol) {
    // Stays default-built for a value that matches no case, so such a protocol yields a layout
    // whose valid is false.
    XbLockLayout l;
    switch (protocol) {
        case TxbLokProtocol::Default:
        case TxbLokProtocol::FoxLock:
            l = {true, 0x40000000u, 0x7FFFFFFEu, 0x3FFFFFFFu, 0x7FFFFFFDu, 1};
            break;
        case TxbLokProtocol::DB4Lock:
            l = {true, 0x40000000u, 0xEFFFFFFFu, 0xB0000000u, 0xEFFFFFFFu - 1, 2};
            break;
        case TxbLokProtocol::ClipLock:
            l = {true, 1000000000u, 1000000000u, 1000000000u, 1000000000u, 1};
            break;
    }
    return l;
}

uint64_t XbLockLayout::RecordLockOffset(TxbLokProtocol protocol, int32_t n, bool indexed,
                                        uint32_t headerLength, uint32_t recordLength) const {
    switch (protocol) {
        case TxbLokProtocol::Default:
        case TxbLokProtocol::FoxLock:
            // With index files open, records count down from the header lock, so record 1 under
            // FoxLock locks 0x7FFFFFFD. Without them, record 3 of 10-byte records behind a 66-byte
            // header locks recordLockBase + 66 + 20.
            if (indexed) return uint64_t{headerLockOffset} - static_cast<uint64_t>(n);
            return uint64_t{recordLockBase} + headerLength +
                   static_cast<uint64_t>(n - 1) * recordLength;
        case TxbLokProtocol::DB4Lock:
            return uint64_t{headerLockOffset} - static_cast<uint64_t>(n) - 1;
        case TxbLokProtocol::ClipLock:
            return uint64_t{recordLockBase} + static_cast<uint64_t>(n);
    }
    return 0;
}
