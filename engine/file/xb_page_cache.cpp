/*
 * Keeps pages in fixed-size places cut from mapped blocks. slots_ maps a page number to 1 + its
 * place, and owners_ maps a place back to its page. free_ holds places that were given back, and
 * Put takes those before it hands out a new one. Erase and clear only recycle places; only Release
 * unmaps the blocks.
 */
#include "xb_page_cache.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "xb_big_block.h"

namespace {

constexpr uint32_t kNoPage = std::numeric_limits<uint32_t>::max();

}  // namespace

// A place's block is place >> blockShift_, and its byte offset inside that block is (place &
// blockMask_) << pageShift_. With 4096-byte pages, pageShift_ is 12.
XbPageCache::XbPageCache(uint32_t pageBytes)
    : pageShift_(static_cast<uint32_t>(std::countr_zero(pageBytes))),
      blockShift_(static_cast<uint32_t>(std::countr_zero(kBlockBytes)) - pageShift_),
      blockMask_((uint32_t{1} << blockShift_) - 1) {}

XbPageCache::~XbPageCache() { Release(); }

uint8_t* XbPageCache::Put(size_t n, uint32_t valid) {
    // A page that is already cached keeps its place and only gets the new valid count.
    if (n < slots_.size() && slots_[n].place != 0) {
        slots_[n].valid = valid;
        return const_cast<uint8_t*>(bytesAt(slots_[n].place - 1));
    }
    // kNoPage marks an unowned place in owners_, so it can never be a page number.
    if (n >= kNoPage) return nullptr;
    // Everything that may fail comes before the page is taken.
    if (n >= slots_.size()) slots_.resize(n + 1);
    uint32_t place;
    if (!free_.empty()) {
        place = free_.back();
        free_.pop_back();
    } else {
        // Keeps every place below kNoPage - 1, so place + 1 still fits in Slot.place.
        if (nextPlace_ == kNoPage - 1) return nullptr;
        if ((nextPlace_ >> blockShift_) >= blocks_.size()) {
            blocks_.reserve(blocks_.size() + 1);
            // Huge pages only for a cache that has filled a block already: a small file
            // costs only the pages it caches.
            void* block = xbmem::MapBlock(kBlockBytes, !blocks_.empty());
            if (block == nullptr) return nullptr;
            blocks_.push_back(static_cast<uint8_t*>(block));
        }
        // Room for every place to be given back without allocating.
        if (free_.capacity() <= nextPlace_) free_.reserve(2 * (size_t{nextPlace_} + 1));
        owners_.push_back(kNoPage);
        place = nextPlace_++;
    }
    owners_[place] = static_cast<uint32_t>(n);
    slots_[n] = Slot{place + 1, valid};
    ++count_;
    return const_cast<uint8_t*>(bytesAt(place));
}

void XbPageCache::Erase(size_t n) {
    if (n >= slots_.size() || slots_[n].place == 0) return;
    const uint32_t place = slots_[n].place - 1;
    slots_[n] = Slot{};
    owners_[place] = kNoPage;
    free_.push_back(place);
    --count_;
}

void XbPageCache::clear() {
    // Only places below nextPlace_ can own a page, so the loop clears just their slots rather than
    // walking all of slots_.
    for (uint32_t place = 0; place < nextPlace_; ++place)
        if (owners_[place] != kNoPage) slots_[owners_[place]] = Slot{};
    owners_.clear();
    free_.clear();
    nextPlace_ = 0;
    count_ = 0;
}

void XbPageCache::Release() {
    for (uint8_t* block : blocks_) xbmem::UnmapBlock(block, kBlockBytes);
    blocks_ = {};
    slots_ = {};
    owners_ = {};
    free_ = {};
    nextPlace_ = 0;
    count_ = 0;
}
