#pragma once

#include <cstdint>

// Constants that several layers of the engine share.
namespace xb {

inline constexpr const char* kTrueChars = "TtYyJj";
inline constexpr const char* kFalseChars = "FfNn";
inline constexpr uint8_t kRecordEndMark = 0x1A;

// Memo and index file locks are retried every 50 ms, at most 100 times.
inline constexpr int kLockWaitStepMs = 50;
inline constexpr int kLockAttempts = 100;

// Every open also locks this one byte, above every lock protocol's range: a read lock for a
// shared open, a write lock for an exclusive one. It makes exclusive opens exclusive.
inline constexpr uint64_t kOpenSentinelOffset = 0x100000000ULL;

// The whole-file range of LockWholeFile.
inline constexpr uint64_t kWholeFileLength = 0x7FFFFFFF;

}  // namespace xb
