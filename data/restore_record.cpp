/*
 * Builds the path of the restore's swap record inside the data folder and has the swap engine
 * settle it when one is pending.
 */
#include "data/restore_record.h"

#include <filesystem>

#include "xb_swap.h"

std::string restoreSwapTable(const std::string& folder) {
    return (std::filesystem::path(folder) / ".restore.dbf").string();
}

void settleRestore(const std::string& folder) {
    const std::string table = restoreSwapTable(folder);
    if (xbSwapPending(table)) xbSettleSwap(table);
}
