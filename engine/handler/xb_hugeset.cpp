/*
 * Keeps one bit per nonnegative number in chunks that are appended only as ChangeBit reaches them.
 * highest_ tracks the highest number ever changed, and TestBit answers false past it without
 * touching the chunks. ClearAll zeroes every bit but keeps the chunks.
 */
#include "xb_hugeset.h"

void TxbHugeSet::ClearAll() {
    for (auto& chunk : chunks_) chunk->fill(0);
    highest_ = -1;
}

void TxbHugeSet::ChangeBit(int64_t n, int operation) {
    if (n < 0) return;
    const auto chunk = static_cast<size_t>(n / kChunkBits);
    while (chunks_.size() <= chunk) {
        chunks_.push_back(std::make_unique<std::array<uint8_t, kChunkBytes>>());
        chunks_.back()->fill(0);
    }
    // Example: n = 131,075 falls in chunk 1 (131,072 bits each), at byte 0, bit 3.
    uint8_t& byte = (*chunks_[chunk])[static_cast<size_t>((n / 8) % kChunkBytes)];
    const auto mask = static_cast<uint8_t>(1u << (n % 8));
    switch (operation) {
        case ClearOp:
            byte = static_cast<uint8_t>(byte & ~mask);
            break;
        case SetOp:
            byte = static_cast<uint8_t>(byte | mask);
            break;
        case ToggleOp:
            byte = static_cast<uint8_t>(byte ^ mask);
            break;
        default:
            // An unknown operation changes no bit and leaves highest_ as it was, though the chunks
            // have already grown.
            return;
    }
    // This also rises on a clear, so highest_ is an upper bound and not the highest set bit.
    if (n > highest_) highest_ = n;
}

bool TxbHugeSet::TestBit(int64_t n) const {
    if (n < 0 || n > highest_) return false;
    const auto chunk = static_cast<size_t>(n / kChunkBits);
    if (chunk >= chunks_.size()) return false;
    return ((*chunks_[chunk])[static_cast<size_t>((n / 8) % kChunkBytes)] >> (n % 8)) & 1;
}
