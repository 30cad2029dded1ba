#include "xb_big_block.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <vector>

namespace xbmem {

namespace {

size_t roundUp(size_t bytes) { return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

// Pool size classes are powers of two from 64 bytes up to kPoolMostBytes.
constexpr int kFirstClassShift = 6;
constexpr int kClasses = std::countr_zero(kPoolMostBytes) - kFirstClassShift + 1;

int classOf(size_t bytes) {
    const int shift = bytes <= (size_t{1} << kFirstClassShift)
                          ? kFirstClassShift
                          : static_cast<int>(std::bit_width(bytes - 1));
    return shift - kFirstClassShift;
}

struct FreeArray {
    FreeArray* next;
};

struct Pool {
    std::mutex lock;
    FreeArray* free[kClasses] = {};
    uint8_t* next = nullptr;  // the unused part of the newest block
    uint8_t* end = nullptr;
    std::vector<uint8_t*> blocks;  // the newest last
    size_t live = 0;               // arrays handed out and not freed

    void push(int c, void* array) {
        auto* f = static_cast<FreeArray*>(array);
        f->next = free[c];
        free[c] = f;
    }
};

Pool& pool() {
    static Pool* p = new Pool;  // never destroyed: arrays may still be freed during exit
    return *p;
}

}  // namespace

void* MapBlock(size_t bytes, bool hugePages) {
    const size_t size = roundUp(bytes);
    if (size == 0 || size < bytes) return nullptr;
    // Mapped one huge page larger, then cut to the aligned part.
    void* raw = ::mmap(nullptr, size + kHugePageBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePageBytes - 1) & ~(uintptr_t{kHugePageBytes} - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const uintptr_t end = start + size + kHugePageBytes;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    if (hugePages) ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void UnmapBlock(void* block, size_t bytes) {
    if (block != nullptr) ::munmap(block, roundUp(bytes));
}

void* PoolAllocate(size_t bytes) {
    if (bytes > kPoolMostBytes) return ::operator new(bytes);
    const int c = classOf(bytes);
    const size_t size = size_t{1} << (c + kFirstClassShift);
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    if (FreeArray* f = p.free[c]) {
        p.free[c] = f->next;
        ++p.live;
        return f;
    }
    if (static_cast<size_t>(p.end - p.next) < size) {
        // What is left of the old block goes to the smaller classes.
        size_t left = static_cast<size_t>(p.end - p.next);
        while (left >= (size_t{1} << kFirstClassShift)) {
            const int rest = static_cast<int>(std::bit_width(left)) - 1 - kFirstClassShift;
            p.push(rest, p.next);
            p.next += size_t{1} << (rest + kFirstClassShift);
            left = static_cast<size_t>(p.end - p.next);
        }
        p.blocks.reserve(p.blocks.size() + 1);
        void* block = MapBlock(kHugePageBytes, true);
        if (block == nullptr) throw std::bad_alloc();
        p.blocks.push_back(static_cast<uint8_t*>(block));
        p.next = static_cast<uint8_t*>(block);
        p.end = p.next + kHugePageBytes;
    }
    ++p.live;
    void* out = p.next;
    p.next += size;
    return out;
}

void PoolFree(void* array, size_t bytes) noexcept {
    if (array == nullptr) return;
    if (bytes > kPoolMostBytes) {
        ::operator delete(array);
        return;
    }
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    if (--p.live > 0) {
        p.push(classOf(bytes), array);
        return;
    }
    // Nothing is in use: the blocks go back to the system but the newest, which starts over
    // (nodes decoded and dropped one at a time must not map a block each).
    if (p.blocks.empty()) return;
    for (size_t i = 0; i + 1 < p.blocks.size(); ++i) UnmapBlock(p.blocks[i], kHugePageBytes);
    p.blocks.erase(p.blocks.begin(), p.blocks.end() - 1);
    std::fill(std::begin(p.free), std::end(p.free), nullptr);
    p.next = p.blocks.back();
    p.end = p.next + kHugePageBytes;
}

}  // namespace xbmem
