#pragma once

#include <cstdint>
#include <functional>

class DataFolderFixture;
class TMyDataModule;

// Runs `work` on a data module of the workstation's own, in a child process that is killed just
// before the n-th file write of the work. True when the child ran the work to its end, and then
// `writes`, when given, holds the number of file writes it made (its module's close among
// them); a work that failed fails the calling test.
bool RunKilledAtWrite(const DataFolderFixture& ws, int64_t n,
                      const std::function<void(TMyDataModule&)>& work, int64_t* writes = nullptr);
