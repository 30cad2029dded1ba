#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "xb_indx_key.h"

class GSobjIndexTag;
class TxbSort;

// Builds a tree bottom-up from keys given in order (links: record numbers), for formats whose
// interior entries are copies of their child's last key: each level fills one node at a time;
// a full node is written and its last key goes up with the node's page.
class GSobjLevelBuilder {
  public:
    // Writes a node of `level` (0: leaves) holding `keys`; gives its page.
    using WriteLevel =
        std::function<int32_t(size_t level, const std::vector<GSobjIndexKeyData>& keys)>;
    GSobjLevelBuilder(GSobjIndexTag* tag, int capacity, WriteLevel write);
    void Add(const GSobjIndexKeyData& key) { add(0, key); }
    // Writes the last node of every level; gives the root page, or 0 when no key came.
    int32_t Finish();
    // Adds every key of `sorted` in its order (`numbers` sets a key's numbers from its record
    // number), reporting a build's second phase, and finishes.
    int32_t BuildFrom(TxbSort& sorted,
                      const std::function<void(GSobjIndexKeyData&, int32_t)>& numbers);

  private:
    void add(size_t level, const GSobjIndexKeyData& key);

    GSobjIndexTag* tag_;
    int capacity_;
    WriteLevel write_;
    std::vector<std::vector<GSobjIndexKeyData>> levels_;
};
