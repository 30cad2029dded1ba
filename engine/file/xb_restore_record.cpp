// The data folder's restore record, settled by every open of one of its tables.
#include "xb_restore_record.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_journal.h"
#include "xb_swap.h"

namespace {

// The folders this process restores into, by device and inode.
std::vector<std::pair<dev_t, ino_t>>& ownRestores() {
    static std::vector<std::pair<dev_t, ino_t>> folders;
    return folders;
}

bool identify(const std::string& folder, dev_t& device, ino_t& inode) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

bool restoredHere(const std::string& folder) {
    if (ownRestores().empty()) return false;
    dev_t device;
    ino_t inode;
    return identify(folder, device, inode) &&
           std::find(ownRestores().begin(), ownRestores().end(), std::make_pair(device, inode)) !=
               ownRestores().end();
}

// A restore at work keeps its record open (and every table of the folder); a settle by another
// open holds it for a moment.
constexpr int kHeldAttempts = 10;

bool heldElsewhere(const std::string& recordTable) {
    const std::string record = xbJournalName(recordTable);
    try {
        GSO_DiskFile file(XbDataFolder::Of(record), xbNameOfPath(record), false, true);
        file.OpenExisting();
    } catch (const EXbError& e) {
        return e.Code() == XbMsg::AccessDenied;
    }
    return false;
}

// The folder of a table's path ("." for a bare name).
std::string folderOf(const std::string& tablePath) {
    const std::string folder = xbFolderOfPath(tablePath);
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

std::string xbRestoreRecordTable(const std::string& folder) {
    if (folder.empty()) return "./.restore.dbf";
    return folder + (folder.back() == '/' ? "" : "/") + ".restore.dbf";
}

bool xbRestorePending(const std::string& tablePath) {
    return xbSwapPending(xbRestoreRecordTable(folderOf(tablePath)));
}

void xbSettleRestore(const std::string& tablePath) {
    const std::string folder = folderOf(tablePath);
    const std::string record = xbRestoreRecordTable(folder);
    if (restoredHere(folder)) return;
    // Not the long wait of a table's own swap: a restore at work may wait on its user, and every
    // table of the folder is in use meanwhile.
    for (int attempt = 0; attempt < kHeldAttempts; ++attempt) {
        if (!xbSwapPending(record)) return;
        // A folder that cannot be written (a read-only disk, a user without the right) can
        // never be settled: that is its reason, not a restore at work.
        for (const std::string& path : {folder, xbJournalName(record)})
            if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT)
                throw EXbError(XbMsg::AccessDenied, {path}).WithSystemError(errno);
        if (!heldElsewhere(record)) {
            xbSettleSwap(record);
            return;
        }
        xbPause(xb::kLockWaitStepMs);
    }
    throw EXbError(XbMsg::InUseByOther, {tablePath});
}

XbOwnRestore::XbOwnRestore(const std::string& folder) {
    if (identify(folder, device_, inode_)) ownRestores().emplace_back(device_, inode_);
}

XbOwnRestore::~XbOwnRestore() {
    auto& folders = ownRestores();
    const auto at = std::find(folders.begin(), folders.end(), std::make_pair(device_, inode_));
    if (at != folders.end()) folders.erase(at);
}
