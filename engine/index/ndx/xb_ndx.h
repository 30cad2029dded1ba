#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_indx.h"
#include "xb_sort.h"

// Byte layout of single-order index files of 512-byte pages addressed by page number: the
// header at page 0, then nodes of fixed-size entries (child page, record number, key bytes).
// Every key stands in a leaf; interior keys are copies. Integers are little-endian.
namespace ndx {

inline constexpr int kPageSize = 512;
inline constexpr int kNodeArea = 504;
inline constexpr int kEntriesAt = 4;
inline constexpr int kKeyExprAt = 24;
inline constexpr int kUniqueAt = 23;
// Numeric keys are laid out as if 12 bytes long; the header says 8.
inline constexpr int kNumericLayoutLength = 12;
inline constexpr int kDoubleLength = 8;
inline constexpr int kMaxKeyLength = 239;
// Stands for an empty date, so that empty dates sort after all others.
inline constexpr double kEmptyDate = GSobjIndexTag::kEmptyDayKey;

// Entry size for a key length: the smallest multiple of 4 not below length + 8.
inline int EntrySize(int keyLength) { return (keyLength + 8 + 3) / 4 * 4; }

}  // namespace ndx

class GSobjNDXFile;

// The one order of a dBase III single-order index file.
class GSobjNDXTag : public GSobjIndexTag {
    friend class GSobjNDXFile;
    friend class GSobjSortNdx;

  public:
    GSobjNDXTag(GSobjNDXFile* file, const std::string& name);

    void EncodeKey(GSobjIndexKeyData& key, bool trim) override;
    bool InsertKey(const GSobjIndexKeyData& key) override;
    int32_t RootPage() override;
    bool ReadNode(int32_t page, GSobjIndexKey& node) override;
    bool WriteNode(GSobjIndexKey& node) override;
    bool ReadTagHeader() override;
    bool WriteTagHeader() override;
    bool DefineTag(const std::string& name, const std::string& keyExpr, const std::string& forExpr,
                   bool ascending, bool unique) override;
    void DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const override;

    // The definition without building; false when the key expression gives no value, raises
    // for one that does not compile or a key that does not fit. The file is not touched.
    bool PrepareDefinition(const std::string& name, const std::string& keyExpr, bool unique);
    std::unique_ptr<class GSobjSortNdx> CollectKeys();
    // Writes the tree from the sorted keys (an empty leaf when there is none), then the header.
    void BuildFromKeys(GSobjSortNdx* keys);
    // The key bytes of an entry: a text blank-padded to the key length, or a double.
    void PutKey(uint8_t* at, const GSobjIndexKeyData& key) const;
    // Lays out a node page; `interior` nodes count one entry less than they hold.
    void WriteEntries(int32_t page, const std::vector<const GSobjIndexKeyData*>& keys,
                      bool interior);

  private:
    int16_t maxKeys_ = 0, entrySize_ = 0;

    GSobjNDXFile* ndxFile() const;
    int storedKeyLength() const { return keyType_ == 'C' ? keyLength_ : ndx::kDoubleLength; }
};

// Builds a tag bottom-up from its sorted keys: full nodes of each level are written as they
// fill, the last node of every level when the keys run out.
class GSobjSortNdx : public TxbSort {
  public:
    explicit GSobjSortNdx(GSobjNDXTag* tag);
    // Writes the whole tree; gives the root page, or 0 when there was no key.
    int32_t BuildFromSorter();

  private:
    GSobjNDXTag* tag_;
};

// A dBase III single-order index file (.ndx).
class GSobjNDXFile : public GSobjIndexFile {
    friend class GSobjNDXTag;

  public:
    GSobjNDXFile(IndexedTable* table, const std::string& fileName, bool replace, bool create,
                 bool shared, bool readWrite);
    ~GSobjNDXFile() override;

    bool AddTag(const std::string& name, const std::string& keyExpr, const std::string& forExpr,
                bool ascending, bool unique) override;
    int32_t AllocatePage() override;
    int32_t ResetPageEnd() override;
    bool ReadPage(int32_t page, void* buffer, int length) override;
    bool WritePage(int32_t page, const void* buffer, int length) override;
    void Reindex() override;
    // Empties the tag: the header and an empty leaf at page 1 as root.
    void ClearIndexFile();

    GSobjNDXTag* Tag() const;

  protected:
    int32_t ByteOffsetOf(int32_t page) const override {
        // A page read from a damaged file may lie past any offset; it has no decoded node.
        return page >= 0 && page <= INT32_MAX / ndx::kPageSize ? page * ndx::kPageSize : -1;
    }
};
