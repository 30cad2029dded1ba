#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "xb_big_block.h"

// Pages of one file kept in memory, found by page number. A lookup is one access to a flat
// table of slots and one to the page's bytes: a file read at random across megabytes would
// otherwise pay a hash bucket, a node and a separate block per page, each a cold cache line.
// The bytes lie in blocks mapped as pages are added; memory is committed only where pages are
// written, and a cache that has filled a whole block gets huge pages for the blocks after it.
class XbPageCache {
  public:
    // `pageBytes`: a power of two, at most 4096.
    explicit XbPageCache(uint32_t pageBytes);
    ~XbPageCache();
    XbPageCache(const XbPageCache&) = delete;
    XbPageCache& operator=(const XbPageCache&) = delete;

    // The bytes of page `n` and how many of them hold the file's bytes, or nullptr.
    const uint8_t* Find(size_t n, uint32_t& valid) const {
        if (n >= slots_.size() || slots_[n].place == 0) return nullptr;
        valid = slots_[n].valid;
        return bytesAt(slots_[n].place - 1);
    }
    uint8_t* Find(size_t n) {
        uint32_t valid;
        return const_cast<uint8_t*>(static_cast<const XbPageCache*>(this)->Find(n, valid));
    }
    // The bytes of page `n`, taken for it when it is not cached (their content is then the
    // caller's to write), with `valid` bytes of the file; nullptr when no memory is to be had.
    uint8_t* Put(size_t n, uint32_t valid);
    void Erase(size_t n);
    // Forgets every page; the memory stays for the pages cached next.
    void clear();
    // Forgets every page and gives the memory back.
    void Release();
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

  private:
    // Blocks are mapped at this size and alignment, that of a huge page.
    static constexpr size_t kBlockBytes = xbmem::kHugePageBytes;
    struct Slot {
        uint32_t place = 0;  // 1 + where the bytes lie; 0 when not cached
        uint32_t valid = 0;
    };
    const uint8_t* bytesAt(uint32_t place) const {
        return blocks_[place >> blockShift_] + ((size_t{place} & blockMask_) << pageShift_);
    }

    uint32_t pageShift_;
    uint32_t blockShift_;  // places per block, as a power of two
    uint32_t blockMask_;
    std::vector<Slot> slots_;       // by page number
    std::vector<uint8_t*> blocks_;  // mapped blocks
    std::vector<uint32_t> owners_;  // page number at each place handed out
    std::vector<uint32_t> free_;    // places given back, taken again first
    uint32_t nextPlace_ = 0;        // places below it were handed out
    size_t count_ = 0;
};
