#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "xb_indx_key.h"

class GSobjIndexTag;

// One node held in memory on a tag's path from the root to its current key.
class GSobjIndexKey {
  public:
    static constexpr uint8_t kInteriorRoot = 1;
    static constexpr uint8_t kLeaf = 3;

    GSobjIndexKey(GSobjIndexTag* tag, GSobjIndexKey* parent, int32_t page);
    GSobjIndexKey(const GSobjIndexKey&) = delete;
    GSobjIndexKey& operator=(const GSobjIndexKey&) = delete;
    ~GSobjIndexKey();

    bool IsLeaf() const { return NodeType_ == kLeaf; }
    int Count() const { return static_cast<int>(keys_.size()); }
    GSobjIndexKeyData& At(int i) { return keys_[static_cast<size_t>(i)]; }
    const GSobjIndexKeyData& At(int i) const { return keys_[static_cast<size_t>(i)]; }

    // Reads the node from its page.
    void LoadNode();
    // Becomes a fresh node for `page` under `parent`, as the constructor makes one (a member
    // added to the class is reset there too); its key storage is kept.
    void Reuse(GSobjIndexKey* parent, int32_t page);
    // Writes the node (taking a page first when it has none).
    void StoreNode();
    // Frees the child, writes this node when changed and detaches it from its parent.
    void Release();
    // Makes (or keeps) the child for the entry `entry`; `start` positions a fresh child:
    // 0 first entry, 1 last entry, -1 before the first, 2 past the last.
    GSobjIndexKey* DescendTo(int entry, int start);
    // Index of the entry whose link is `page`, or -1.
    int FindChildEntry(int32_t page) const;
    GSobjIndexKeyData* LastKey() { return keys_.empty() ? nullptr : &keys_.back(); }

    GSobjKeyVector keys_;
    int32_t page_ = 0;
    int32_t left_ = -1, right_ = -1;
    GSobjIndexKey* parent_ = nullptr;
    std::unique_ptr<GSobjIndexKey> child_;
    GSobjIndexTag* tag_;
    uint8_t NodeType_ = kLeaf;
    int current_ = -1;
    bool changed_ = false;
    bool splitDone_ = false;
    GSobjLeafPacking packing_;
    uint16_t foreignAttributes_ = 0;  // node bits of other writers, kept on rewrite
    bool atFirst_ = false, atLast_ = false;
    // The file's cache generation when the node was read (-1: read past the cache).
    int64_t generation_ = -1;
    // Set by a format's WriteNode when the page it wrote decodes to exactly these keys.
    bool mirrorsPage_ = false;

  private:
    // Raises "corrupted" for a chain deeper than any file holds (child links in a circle).
    void checkDepth() const;
};
