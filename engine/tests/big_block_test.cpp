#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "xb_big_block.h"

namespace big_block_test {

// Pooled arrays are carved from shared blocks and handed out again after they are freed: an
// array handed out twice, or a class that gives fewer bytes than asked, would show one
// array's bytes in another.

namespace {

struct Held {
    uint8_t* bytes;
    size_t size;
    uint8_t fill;
};

bool Intact(const Held& h) {
    for (size_t i = 0; i < h.size; ++i)
        if (h.bytes[i] != h.fill) return false;
    return true;
}

}  // namespace

TEST(BigBlock, PooledArraysKeepTheirBytesThroughAllocationAndReuse) {
    std::mt19937 random(7);
    // Sizes at the class edges, past the largest class, and across several blocks in all.
    const size_t sizes[] = {1,
                            63,
                            64,
                            65,
                            127,
                            128,
                            1000,
                            4095,
                            4096,
                            4097,
                            16384,
                            32767,
                            xbmem::kPoolMostBytes,
                            xbmem::kPoolMostBytes + 1,
                            100000};
    std::vector<Held> held;
    uint8_t fill = 1;
    for (int round = 0; round < 4000; ++round) {
        if (!held.empty() && random() % 3 == 0) {
            const size_t at = random() % held.size();
            ASSERT_TRUE(Intact(held[at])) << "size " << held[at].size;
            xbmem::PoolFree(held[at].bytes, held[at].size);
            held[at] = held.back();
            held.pop_back();
            continue;
        }
        const size_t size = sizes[random() % std::size(sizes)];
        auto* bytes = static_cast<uint8_t*>(xbmem::PoolAllocate(size));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(bytes) % alignof(std::max_align_t), 0u);
        std::memset(bytes, fill, size);
        held.push_back({bytes, size, fill});
        fill = static_cast<uint8_t>(fill % 250 + 1);
    }
    for (const Held& h : held) {
        EXPECT_TRUE(Intact(h)) << "size " << h.size;
        xbmem::PoolFree(h.bytes, h.size);
    }
}

TEST(BigBlock, MappedBlocksAndBigVectorsHoldWhatIsWritten) {
    for (size_t bytes : {size_t{1}, xbmem::kHugePageBytes, xbmem::kHugePageBytes + 1}) {
        auto* block = static_cast<uint8_t*>(xbmem::MapBlock(bytes, true));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % xbmem::kHugePageBytes, 0u);
        std::memset(block, 0x5A, bytes);
        EXPECT_EQ(block[bytes - 1], 0x5A);
        xbmem::UnmapBlock(block, bytes);
    }
    // Growing across the huge-page size moves the elements from the heap to a block of
    // their own and back.
    std::vector<uint32_t, XbBigAllocator<uint32_t>> values;
    for (uint32_t i = 0; i < 2'000'000; ++i) values.push_back(i * 2654435761u);
    for (uint32_t i = 0; i < values.size(); i += 997) ASSERT_EQ(values[i], i * 2654435761u);
    values.resize(10);
    values.shrink_to_fit();
    EXPECT_EQ(values[9], 9u * 2654435761u);
}

// Nodes are decoded by the thousand during index work: once no pooled array is in use, the
// pool's memory goes back, so that a process does not keep its largest working set for good.
TEST(BigBlock, PooledMemoryGoesBackOnceNoArrayIsInUse) {
    const auto resident = [] {
        std::ifstream statm("/proc/self/statm");
        size_t pages = 0, residentPages = 0;
        statm >> pages >> residentPages;
        return residentPages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    };
    constexpr size_t kArray = 4096, kAll = size_t{64} << 20;
    std::vector<void*> arrays;
    for (size_t n = 0; n < kAll / kArray; ++n) {
        arrays.push_back(xbmem::PoolAllocate(kArray));
        std::memset(arrays.back(), 1, kArray);
    }
    const size_t inUse = resident();
    for (void* array : arrays) xbmem::PoolFree(array, kArray);
    EXPECT_LT(resident() + kAll * 3 / 4, inUse);
    // The pool serves again from where it started.
    void* again = xbmem::PoolAllocate(kArray);
    std::memset(again, 2, kArray);
    xbmem::PoolFree(again, kArray);
}

}  // namespace big_block_test
