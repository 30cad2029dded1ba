#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xb_cdx_node.h"
#include "xb_indx.h"
#include "xb_sort.h"

class GSobjCDXFile;

// One tag of a compound index file (also its tag directory, the tag at offset 0 whose keys are
// the other tags' names and whose record numbers are their header offsets).
class GSobjCDXTag : public GSobjIndexTag {
    friend class GSobjCDXFile;
    friend class GSobjSortCDX;

  public:
    // Header offset of a tag whose pages are taken only when it is built.
    static constexpr int32_t kUnplaced = -2;

    // `headerOffset` -1 makes a new tag: two pages are taken for its header; kUnplaced takes
    // them when the tag is built.
    GSobjCDXTag(GSobjCDXFile* file, int32_t headerOffset, const std::string& name);

    void EncodeKey(GSobjIndexKeyData& key, bool trim) override;
    bool DefineTag(const std::string& name, const std::string& keyExpr, const std::string& forExpr,
                   bool ascending, bool unique) override;
    bool InsertKey(const GSobjIndexKeyData& key) override;
    int32_t RootPage() override;
    bool ReadNode(int32_t page, GSobjIndexKey& node) override;
    bool WriteNode(GSobjIndexKey& node) override;
    bool ReadTagHeader() override;
    bool WriteTagHeader() override;

    bool IsDirectory() const { return (options_ & cdx::kOptDirectory) != 0; }
    bool KeysNameRecords() const override { return headerOffset_ != 0; }
    cdx::KeyForm KeyForm() const;

    // The definition without building: texts, flags, compiled expressions, key type and
    // length. Raises when an expression does not compile or gives no usable key; the file is
    // not touched.
    void PrepareDefinition(const std::string& name, const std::string& keyExpr,
                           const std::string& forExpr, bool ascending, bool unique);
    // Every key of the table for this tag, sorted (evaluates every record; writes nothing).
    std::unique_ptr<class GSobjSortCDX> CollectKeys();
    // Takes header pages when the tag has none, writes the tree from the sorted keys and the
    // header.
    void BuildFromKeys(GSobjSortCDX* keys);
    // A root leaf without keys.
    void EmptyRootLeaf();

    // The order character keys are built in (another writer's tags may use another).
    void SetCollation(int code) { collationCode_ = code; }
    // The directory's change counter as last read or written.
    int32_t ChangeCounter() const { return changeCounter_; }

  private:
    uint8_t options_ = cdx::kTagOptions;
    int collationCode_ = cdx::kCollationMachine;
    int32_t changeCounter_ = 0;

    GSobjCDXFile* cdxFile() const;
    // The highest record number a leaf must hold: the table's count (a directory: past the
    // file's end) or a higher one among its keys.
    uint32_t highestRecord(uint32_t highestLink) const;
    void writeLeafNode(GSobjIndexKey& node, uint8_t* page);
    // Writes a leaf that took one key since it was packed into its page by rewriting that page
    // from the key on; false (nothing written) when it cannot be done so.
    bool writeInsertedKey(GSobjIndexKey& node, uint8_t* page);
    void writeInteriorNode(GSobjIndexKey& node, uint8_t* page);
    // Lays out a node page (its header, then `keys` puts the keys) and writes it at `at`.
    void writeNodePage(int32_t at, uint16_t attributes, int32_t left, int32_t right, uint8_t* page,
                       const std::function<void(uint8_t*)>& keys);
    // The keys up to entry `last` (laid out by `keys`) go to a new page on the node's left.
    void splitOffLeft(GSobjIndexKey& node, int last, uint8_t attributes, uint8_t* page,
                      const std::function<void(uint8_t*)>& keys);
    // Points the right link of the node at `left` to `page`.
    void relinkRight(int32_t left, int32_t page);
};

// Builds a tag bottom-up from its sorted keys: one node per tree level is filled at a time and
// written when full; the last node of every level is written when the keys run out.
class GSobjSortCDX : public TxbSort {
  public:
    GSobjSortCDX(GSobjCDXTag* tag, int32_t recordCount);
    // Writes the whole tree; gives the root page, or 0 when there was no key.
    int32_t BuildFromSorter();

  private:
    // The node being filled on one level; its vectors keep their room from node to node.
    struct Item {
        uint32_t offset;  // of the key in Level::bytes
        int length;
        int32_t recordNumber, child;
    };
    struct Level {
        std::vector<uint8_t> bytes;  // the keys, one after another
        std::vector<Item> keys;
        int free = 0;
        int32_t page = 0, left = -1;
        bool full = false;
    };

    void addKeyToLevel(size_t level, int32_t child, const uint8_t* key, int length, int32_t record);
    void writeLevelNode(Level& level, size_t index, int32_t right, bool root);

    GSobjCDXTag* tag_;
    cdx::KeyForm form_;
    cdx::LeafLayout layout_;
    std::vector<Level> levels_;
    std::vector<cdx::KeyRef> refs_;
};

// A compound index file (.cdx): its tag directory and its tags.
class GSobjCDXFile : public GSobjIndexFile {
    friend class GSobjCDXTag;

  public:
    // Opens or creates the file; a damaged file is marked corrupted (see Opened/Corrupt), a
    // missing one leaves no disk file.
    GSobjCDXFile(IndexedTable* table, const std::string& fileName, bool replace, bool create,
                 bool shared, bool readWrite);
    ~GSobjCDXFile() override;

    bool AddTag(const std::string& name, const std::string& keyExpr, const std::string& forExpr,
                bool ascending, bool unique) override;
    bool DeleteTag(const std::string& name) override;
    int32_t AllocatePage() override;
    int32_t ResetPageEnd() override;
    void Reindex() override;
    bool UpdateTags(int32_t recordNumber, bool appended) override;
    bool ChangedOnDisk() override;
    void FlushChanges() override;

    GSobjCDXTag* Directory() const { return directory_.get(); }

  protected:
    bool ReadDiskCounter(int64_t& counter, std::vector<uint8_t>& page,
                         int32_t& pageOffset) override;

  private:
    void openExisting();
    void makeDirectory();
    void removeDirectoryEntry(GSobjIndexTag* tag);
    void addDirectoryEntry(GSobjCDXTag* tag);
    void writeChangeCounter(int32_t changes);

    std::unique_ptr<GSobjCDXTag> directory_;
    bool opening_ = false;
    // Updates not yet counted in the file's change counter: they are counted when their
    // nodes have been written (on a shared file before its lock is given back), so that a
    // workstation that sees the new counter never caches a page older than it.
    int32_t pendingChanges_ = 0;
};
