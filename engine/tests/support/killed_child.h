#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "xb_fault.h"

class GSO_dBHandler;

// The child's status when its work ran to its end without being killed.
inline constexpr int kChildFinished = 10;
// Every kind of file operation a plan counts.
inline constexpr unsigned kEveryFileOperation =
    xbfault::kWrite | xbfault::kSync | xbfault::kRename | xbfault::kTruncate | xbfault::kRemove;

// Every record (deletion mark, fields and memos), the memo file's header and length, and every
// tag's walk of the table's index (none when `cdx` is empty).
std::string DumpTableState(const std::string& dbf, const std::string& cdx);
// The names in a folder.
std::set<std::string> FolderNames(const std::string& dir);
// Runs `work` in a child on its own open of the table (with the index file unless empty), where the
// n-th file operation of the kinds `ops` is a kill (before or after it); the child's exit status,
// or the negated signal that ended it.
int RunKilledAt(const std::string& dbf, const std::string& cdx, bool shared, unsigned ops,
                xbfault::Action action, int64_t n, const std::function<void(GSO_dBHandler&)>& work);
// The same for `work` that opens what it needs itself; what it throws is written to stderr.
int RunKilledAt(unsigned ops, xbfault::Action action, int64_t n, const std::function<void()>& work);
