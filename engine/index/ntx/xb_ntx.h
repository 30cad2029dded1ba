#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_indx.h"
#include "xb_sort.h"

// Byte layout of single-order index files of 1024-byte pages: a header page at offset 0, then
// nodes whose entries (child offset, record number, blank-padded key text) are reached through
// an offset table. Every key is stored once, in a leaf or in an interior node. Integers are
// little-endian; page addresses are byte offsets.
namespace ntx {

inline constexpr int kPageSize = 1024;
inline constexpr int kSignature = 6;
inline constexpr int kSignatureFor = 7;
inline constexpr int kKeyExprAt = 22;
inline constexpr int kKeyExprArea = 256;
inline constexpr int kUniqueAt = 278;
inline constexpr int kDescendingAt = 279;
// Where other software keeps the descending flag; read and written as well.
inline constexpr int kPeerDescendingAt = 280;
inline constexpr int kForExprAt = 282;
inline constexpr int kForExprArea = kPageSize - kForExprAt;
inline constexpr int kMaxKeyLength = 239;
inline constexpr int kCounterLimit = 32767;

// Half-page figure h for a key length; a node holds at most 2h keys.
inline int HalfPage(int keyLength) { return (1020 / (keyLength + 10) - 1) / 2; }
// Offset of entry i in a page laid out by the engine.
inline int EntryOffset(int maxKeys, int entrySize, int i) {
    return (maxKeys + 2) * 2 + i * entrySize;
}

// The key text of a number: its absolute value in `length` characters with `decimals`,
// leading zeros; for a negative value every digit d becomes the character 92 - d. A value too
// wide for the length gives its largest text (every digit 9).
std::string NumberKeyText(double x, int length, int decimals);
// The number a key text stands for.
double NumberOfKeyText(const uint8_t* text, int length);

}  // namespace ntx

class GSobjNTXFile;

// The one order of a single-order index file.
class GSobjNTXTag : public GSobjIndexTag {
    friend class GSobjNTXFile;
    friend class GSobjSortNTX;

  public:
    GSobjNTXTag(GSobjNTXFile* file, const std::string& name);

    void EncodeKey(GSobjIndexKeyData& key, bool trim) override;
    bool DefineTag(const std::string& name, const std::string& keyExpr, const std::string& forExpr,
                   bool ascending, bool unique) override;
    int32_t RootPage() override;
    bool ReadNode(int32_t page, GSobjIndexKey& node) override;
    bool WriteNode(GSobjIndexKey& node) override;
    bool ReadTagHeader() override;
    bool WriteTagHeader() override;
    void LastEntryRemoved(GSobjIndexKey& node) override;
    void DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const override;

    // The definition without building: texts, flags, compiled expressions, key type, length
    // and decimals. False when the key expression gives no value; raises for an expression
    // that does not compile or a key that does not fit. The file is not touched.
    bool PrepareDefinition(const std::string& name, const std::string& keyExpr,
                           const std::string& forExpr, bool ascending, bool unique);
    // Every key of the table for this tag, sorted (evaluates every record; writes nothing).
    std::unique_ptr<class GSobjSortNTX> CollectKeys();
    // Writes the tree from the sorted keys, then the header.
    void BuildFromKeys(GSobjSortNTX* keys);
    // A node page without keys at a new page; gives its offset.
    int32_t WriteEmptyNode();
    // Keys that left the tree while a rightmost node gave up its last entry; they go back in
    // once the update is over.
    std::vector<GSobjIndexKeyData> TakeDisplaced();

    // Lays out a page: count, offset table and the given entries (child, record, key text);
    // `lastChild` (interior nodes) goes into the uncounted entry after them.
    struct Entry {
        int32_t child = 0, record = 0;
        const uint8_t* key = nullptr;
        int length = 0;
    };
    void LayoutPage(uint8_t* page, const Entry* entries, int count, int32_t lastChild) const;

  private:
    int16_t decimals_ = 0;
    int16_t maxKeys_ = 0, halfPage_ = 0, entrySize_ = 0;

    GSobjNTXFile* ntxFile() const;
    void setLayout(int keyLength);
    bool readBlock(int32_t offset, uint8_t* bytes);
    // Every node above `node` on the path stands on (or leads down through) its last entry.
    static bool lastAlongPath(const GSobjIndexKey& node, bool byCurrent);
    void writeEntries(GSobjIndexKey& node, int first, int count, int32_t page, int counted);
    // The bounding key that closes the rightmost interior nodes.
    void setBound(GSobjIndexKeyData& key) const;

    std::vector<GSobjIndexKeyData> displaced_;
};

// Builds a tag bottom-up from its sorted keys, filling every node with the same number of keys;
// each key that closes a full leaf goes up into an interior node instead.
class GSobjSortNTX : public TxbSort {
  public:
    explicit GSobjSortNTX(GSobjNTXTag* tag);
    void Add(const GSobjIndexKeyData& key, int32_t recordNumber);
    // Writes the whole tree; gives the root offset, or 0 when there was no key.
    int32_t BuildFromSorter();

  private:
    struct Item {
        int32_t child = 0, record = 0;
        std::string key;
    };
    struct Level {
        std::vector<Item> items;
    };
    bool next(Item& item);
    void addKeyToLevel(size_t level, Item item, int fill);
    int32_t writeLevel(size_t level);

    GSobjNTXTag* tag_;
    std::vector<Level> levels_;
};

// A single-order index file (.ntx).
class GSobjNTXFile : public GSobjIndexFile {
    friend class GSobjNTXTag;

  public:
    // Opens the file and reads its tag, or creates it (the tag follows with AddTag). A damaged
    // file is marked corrupted; a missing one leaves no disk file.
    GSobjNTXFile(IndexedTable* table, const std::string& fileName, bool replace, bool create,
                 bool shared, bool readWrite);
    ~GSobjNTXFile() override;

    bool AddTag(const std::string& name, const std::string& keyExpr, const std::string& forExpr,
                bool ascending, bool unique) override;
    int32_t AllocatePage() override;
    int32_t ResetPageEnd() override;
    void Reindex() override;
    bool UpdateTags(int32_t recordNumber, bool appended) override;
    bool ChangedOnDisk() override;
    // Empties the tag: a header and an empty root node at 1024.
    void ClearIndexFile();

    GSobjNTXTag* Tag() const;

  private:
    int16_t changeCounter_ = 1;
};
