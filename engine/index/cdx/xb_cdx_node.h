#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xb_cdx_format.h"

// Encoding and decoding of the two node kinds of compound index files. Keys are handled in their
// in-memory form: character keys without trailing blanks, numeric and date keys without
// trailing zero bytes.
namespace cdx {

// Bit packing of one leaf's entries.
struct LeafLayout {
    int bytesPerEntry = 3;
    int recnoBits = 0, dupBits = 0, trailBits = 0;
    uint32_t recnoMask = 0;
    uint8_t dupMask = 0, trailMask = 0;

    // The layout for keys of `keyLength` bytes whose record numbers go up to `highest`: entries
    // start at 3 bytes for a build or an empty root leaf, 2 for a node rewritten by an update,
    // and grow until the record-number bits hold `highest`.
    static LeafLayout For(int keyLength, uint32_t highest, bool build);
};

// The 12-byte head of every node.
struct NodeHeader {
    int attributes = 0;  // 0 interior, 1 interior root, 2 leaf, 3 leaf root, plus foreign bits
    int count = 0;
    int32_t left = -1, right = -1;
    bool IsLeaf() const { return (attributes & kAttrLeaf) != 0; }
};

NodeHeader DecodeNodeHeader(const uint8_t* page);
void EncodeNodeHeader(const NodeHeader& header, uint8_t* page);

// Decoded keys of one node, in one flat buffer.
struct NodeKeys {
    struct Item {
        uint32_t offset;
        int length;
        int32_t recordNumber;
        int32_t child;  // interior entries; the record number again in leaves
    };
    std::string bytes;
    std::vector<Item> items;
    LeafLayout layout;  // as read from a leaf

    void Clear() {
        bytes.clear();
        items.clear();
    }
    const uint8_t* KeyAt(size_t i) const {
        return reinterpret_cast<const uint8_t*>(bytes.data()) + items[i].offset;
    }
};

// A key to be packed.
struct KeyRef {
    const uint8_t* bytes;
    int length;
    int32_t recordNumber;
    int32_t child;
};

// How a tag's keys look in its nodes.
struct KeyForm {
    int keyLength = 0;
    bool character = true;  // blanks pad character keys, zero bytes numeric and date keys
    bool general = false;   // GENERAL collation marks are stripped when stored
};

// Decode a whole node (its header already read). False when the node's bytes are inconsistent:
// counts, bit widths or key positions that do not fit the page.
bool DecodeLeaf(const uint8_t* page, const NodeHeader& header, const KeyForm& form, NodeKeys& out);
bool DecodeInterior(const uint8_t* page, const NodeHeader& header, const KeyForm& form,
                    NodeKeys& out);
// The free byte count a leaf page states.
int LeafFreeBytes(const uint8_t* page);

// Bytes one key takes in a leaf's key area when it shares `dup` leading bytes with the key
// before it.
int LeafEntryBytes(const LeafLayout& layout, const KeyForm& form, const KeyRef& key, int dup);
// Bytes that `count` keys take in a leaf's key area (entries and stored key bytes).
int LeafBytesNeeded(const LeafLayout& layout, const KeyForm& form, const KeyRef* keys, int count);
// The leading bytes each key shares with the key before it, as a leaf stores them (the first
// key: 0).
void LeafDuplicates(const KeyForm& form, const KeyRef* keys, int count, uint16_t* dups);
// Packs the keys into the leaf area of `page` (header fields from 12 on, entries, key bytes) and
// sets the key count; gives the free byte count. The keys must fit. `dups`, when given, holds
// what LeafDuplicates gives for keys[1] on at dups[1] on.
int EncodeLeaf(uint8_t* page, const LeafLayout& layout, const KeyForm& form, const KeyRef* keys,
               int count, const uint16_t* dups = nullptr);
// EncodeLeaf's page for keys[0, count) made from a page that EncodeLeaf packed with this layout
// and the same keys before `first` (those stay where they lie). Gives the free byte count, or -1
// with the page untouched when the page has another layout or the keys do not fit. Only
// keys[first - 1] on are read.
int EncodeLeafFrom(uint8_t* page, const LeafLayout& layout, const KeyForm& form, const KeyRef* keys,
                   int count, int first);
// Packs interior entries and sets the key count; at most InteriorCapacity keys.
void EncodeInterior(uint8_t* page, const KeyForm& form, const KeyRef* keys, int count);
inline int InteriorCapacity(int keyLength) { return kInteriorArea / (keyLength + 8); }

// Leading bytes two keys share.
int CommonPrefixLength(const uint8_t* a, int la, const uint8_t* b, int lb);

}  // namespace cdx
