#pragma once

#include <cstddef>
#include <cstdint>

// Asks the processor early for every cache line of [from, from + bytes): a hint that changes
// nothing, so that misses on reads soon to come overlap instead of queueing.
inline void XbPrefetchBytes(const void* from, size_t bytes) {
    if (bytes == 0) return;
    constexpr uintptr_t kLine = 64;
    const auto start = reinterpret_cast<uintptr_t>(from);
    for (uintptr_t line = start & ~(kLine - 1); line < start + bytes; line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
