#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xb_big_block.h"
#include "xb_variant.h"

// The text a key value stands for: characters as they are, a logical as "T" or "F", anything
// else its text form.
std::string IndexKeyText(const TxbVariant& v);

// One key of an index with its numbers: in leaves `link` is the record number again, in
// interior entries the page of the child whose last key this is.
class GSobjIndexKeyData : public TxbVariant {
  public:
    GSobjIndexKeyData() = default;
    int32_t recordNumber_ = 0;
    int32_t link_ = 0;

    // Copies value and numbers, reusing this key's buffer.
    void CloneFrom(const GSobjIndexKeyData& other);
};

// A node's keys. Decoded nodes are kept by the thousand and searched at random: their keys
// come from huge-page blocks.
using GSobjKeyVector = std::vector<GSobjIndexKeyData, XbPoolAllocator<GSobjIndexKeyData>>;

// Leaf packing parameters as read from or written to a node (formats with compact leaves).
struct GSobjLeafPacking {
    int16_t free = 0;
    uint32_t recnoMask = 0;
    uint8_t dupMask = 0, trailMask = 0, recnoBits = 0, dupBits = 0, trailBits = 0,
            bytesPerEntry = 0;
};
