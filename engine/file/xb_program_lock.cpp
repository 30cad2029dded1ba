#include "xb_program_lock.h"

#include "xb_constants.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_file_calls.h"

bool xbLockProgramByte(GSO_DiskFile& file, uint64_t offset) {
    // A file object for writing holds a handle opened for writing (or its open failed).
    if (file.IsClosed() || !file.IsReadWrite() || offset <= xb::kOpenSentinelOffset) return false;
    return xbLockHandle(file.Handle(), offset, 1, true);
}

void xbUnlockProgramByte(GSO_DiskFile& file, uint64_t offset) {
    if (file.IsClosed() || offset <= xb::kOpenSentinelOffset) return;
    if (!xbUnlockHandle(file.Handle(), offset, 1))
        throw EXbError(XbMsg::UnlockError, {file.FileName()});
}
