#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_indx.h"
#include "xb_sort.h"

// Byte layout of multiple-index files: a file header that lists up to 47 tags by name, then tag
// headers and nodes of fixed-size entries (child page or record number, key bytes), one block
// each. Pages count in 512-byte units; a block is two of them. Every key stands in a leaf;
// interior keys are copies. Integers are little-endian.
namespace mdx {

inline constexpr int kUnit = 512;
inline constexpr int kBlockSize = 1024;
inline constexpr int kUnitsPerBlock = kBlockSize / kUnit;
inline constexpr int kHeaderSize = 2048;
inline constexpr int kEntrySlots = 48;
inline constexpr int kTagEntrySize = 32;
// Tag entry i (from 1) stands at kTagEntriesAt + 32 × i; the bytes in front hold only the link
// to entry 1 at their offset 17.
inline constexpr int kTagEntriesAt = 512;
inline constexpr int kMaxTags = 47;
inline constexpr int kMaxTagName = 10;

// File header fields.
inline constexpr int kChangeDateAt = 1;
inline constexpr int kTableNameAt = 4;
inline constexpr int kTableNameLength = 8;
inline constexpr int kUnitsAt = 20;
inline constexpr int kBlockBytesAt = 22;
inline constexpr int kEntrySizeAt = 26;
inline constexpr int kTagCountAt = 28;
inline constexpr int kNextFreeAt = 32;
inline constexpr int kCreationDateAt = 44;

// Tag header fields.
inline constexpr int kOptionsAt = 8;
inline constexpr int kKeyTypeAt = 9;
inline constexpr int kKeyLengthAt = 12;
inline constexpr int kMaxKeysAt = 14;
inline constexpr int kEntryLengthAt = 18;
inline constexpr int kUniqueAt = 23;
inline constexpr int kKeyExprAt = 24;
inline constexpr int kKeyExprArea = 221;
inline constexpr int kHasForAt = 245;
inline constexpr int kFirstPageAt = 248;
inline constexpr int kLastPageAt = 252;
inline constexpr int kForExprAt = 762;
inline constexpr uint8_t kOptionBase = 0x10, kOptionUnique = 0x40, kOptionDescending = 0x08;

inline constexpr int kEntriesAt = 8;
inline constexpr int kNumericLength = 12;
inline constexpr int kDateLength = 8;
inline constexpr int kMaxKeyLength = 239;

// Entry size for a key length: the smallest multiple of 4 not below length + 4.
inline int EntrySize(int keyLength) { return (keyLength + 4 + 3) / 4 * 4; }
// Keys a node holds at most (its entries leave room for one more child).
inline int MaxKeys(int blockSize, int entrySize) { return (blockSize - 8) / entrySize - 1; }

// The 12-byte decimal form of a number: exponent, digit count and sign, packed digits. At most
// 15 significant digits; 10^15 and beyond become fifteen 9s.
void EncodeBcdNumber(double x, uint8_t* out);
double DecodeBcdNumber(const uint8_t* bytes);

}  // namespace mdx

class GSobjMDXFile;
class GSobjSortMDX;

// One tag of a multiple-index file.
class GSobjMDXTag : public GSobjIndexTag {
    friend class GSobjMDXFile;
    friend class GSobjSortMDX;

  public:
    // A tag whose header block the file places when it adds the tag.
    static constexpr int32_t kNewTag = -1;

    // `headerPage` kNewTag makes a new tag; any other page is read (a damaged header marks the
    // file corrupted).
    GSobjMDXTag(GSobjMDXFile* file, int32_t headerPage, const std::string& name);

    void EncodeKey(GSobjIndexKeyData& key, bool trim) override;
    bool DefineTag(const std::string& name, const std::string& keyExpr, const std::string& forExpr,
                   bool ascending, bool unique) override;
    int32_t RootPage() override;
    bool ReadNode(int32_t page, GSobjIndexKey& node) override;
    bool WriteNode(GSobjIndexKey& node) override;
    bool ReadTagHeader() override;
    bool WriteTagHeader() override;
    void DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const override;

    // The definition without building: texts, flags, compiled expressions, key type and
    // layout. False when the key expression gives no value; raises for an expression that does
    // not compile or a key that does not fit. The file is not touched.
    bool PrepareDefinition(const std::string& name, const std::string& keyExpr,
                           const std::string& forExpr, bool ascending, bool unique);
    // Every key of the table for this tag, sorted (evaluates every record; writes nothing).
    std::unique_ptr<GSobjSortMDX> CollectKeys();
    // Writes a zeroed header block, the tree from the sorted keys (an empty leaf when there is
    // none) and the header.
    void BuildFromKeys(GSobjSortMDX* keys);
    // Takes a block for a node: the tag's first page when it has none, always its last page.
    int32_t TakeNodePage();
    // Lays out and writes a node block: `keys` in order, of which `counted` are counted (an
    // interior node's last entry only carries its last child), and the left link.
    void WriteBlock(int32_t page, const std::vector<const GSobjIndexKeyData*>& keys, int counted,
                    int32_t leftLink);

  private:
    int16_t maxKeys_ = 0, entrySize_ = 0;
    int32_t firstPage_ = 0, lastPage_ = 0;

    GSobjMDXFile* mdxFile() const;
    void putKey(uint8_t* at, const GSobjIndexKeyData& key) const;
    // The key that closes an interior node's last entry, whose bytes are never read.
    void setBound(GSobjIndexKeyData& key) const;
};

// Builds a tag bottom-up from its sorted keys: one block per level fills at a time and is
// written when full; the last block of every level when the keys run out.
class GSobjSortMDX : public TxbSort {
  public:
    explicit GSobjSortMDX(GSobjMDXTag* tag);
    void Add(const GSobjIndexKeyData& key, int32_t recordNumber);
    // Writes the whole tree; gives the root page, or 0 when there was no key.
    int32_t BuildFromSorter();

  private:
    GSobjMDXTag* tag_;
};

// A multiple-index file (.mdx): its header with the tag table and its tags.
class GSobjMDXFile : public GSobjIndexFile {
    friend class GSobjMDXTag;

  public:
    // Opens the file and reads every tag, or creates it without tags. A damaged file is marked
    // corrupted; a missing one leaves no disk file.
    GSobjMDXFile(IndexedTable* table, const std::string& fileName, bool replace, bool create,
                 bool shared, bool readWrite);
    ~GSobjMDXFile() override;

    bool AddTag(const std::string& name, const std::string& keyExpr, const std::string& forExpr,
                bool ascending, bool unique) override;
    bool DeleteTag(const std::string& name) override;
    int32_t AllocatePage() override;
    int32_t ResetPageEnd() override;
    bool ReadPage(int32_t page, void* buffer, int length) override;
    bool WritePage(int32_t page, const void* buffer, int length) override;
    void Reindex() override;
    bool UpdateTags(int32_t recordNumber, bool appended) override;
    void RenameIndexFile(const std::string& newName) override;
    void FlushChanges() override;

    int BlockSize() const { return blockSize_; }
    // The page where the tags' blocks begin.
    int32_t FirstBlockPage() const { return headerSize_ / mdx::kUnit; }

  protected:
    int32_t ByteOffsetOf(int32_t page) const override {
        // A page read from a damaged file may lie past any offset; it has no decoded node.
        return page >= 0 && page <= INT32_MAX / mdx::kUnit ? page * mdx::kUnit : -1;
    }

  private:
    void openExisting();
    void createHeader();
    // Writes the tag table (names, header pages, links, key types) and the tag count.
    // `clearedEntry`, when past the new count, is an entry that fell out of the table.
    void rewriteTagTable(int clearedEntry);
    GSobjIndexTag* lastTagNamed(const std::string& name) const;
    // Writes the date of the last change, the tag count and the next free page.
    void writeFileHeader();

    bool fileChanged_ = false;
    int blockSize_ = mdx::kBlockSize;
    int headerSize_ = mdx::kHeaderSize;
    int entrySlots_ = mdx::kEntrySlots;
    int unitsPerBlock_ = mdx::kUnitsPerBlock;
};
