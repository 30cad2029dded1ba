#pragma once

#include <string>

// A restore replaces the files of many tables of the data folder at once. It keeps one swap
// record for all of them in the data folder, so that whoever opens the folder's tables next
// finishes a restore that died after its files were complete, or rolls back one that died
// before.

// The name the restore's swap record is kept under: a table path whose record lies in `folder`.
std::string restoreSwapTable(const std::string& folder);
// Finishes or rolls back a restore of `folder` that a dead process left; nothing when none is
// pending. Raises the engine's error when the record cannot be settled (another process still
// restores).
void settleRestore(const std::string& folder);
