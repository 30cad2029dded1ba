#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "xb_disk.h"
#include "xb_lock_layout.h"
#include "xb_variant.h"

class GSobjIndexTag;
class GSobjIndexFile;

// A compiled key or FOR expression of an index tag, evaluated on the table's current record.
class IndexExpression {
  public:
    virtual ~IndexExpression() = default;
    // The value on the current record: character, numeric, date or logical. False when the
    // expression cannot give a value.
    virtual bool Evaluate(TxbVariant& out) = 0;
};

// What the index layer needs of the table its files belong to. The table handler provides it;
// an index file without a table can still be read and walked.
class IndexedTable {
  public:
    virtual ~IndexedTable() = default;
    virtual std::string TablePath() const = 0;
    virtual int32_t RecordCount() = 0;
    // Whether the table holds record n; a table that others may append to looks again before
    // it says no.
    virtual bool HoldsRecord(int32_t n) { return n >= 1 && n <= RecordCount(); }
    virtual int32_t CurrentRecordNumber() const = 0;
    // Seeks compare exactly (no key prefix matches).
    virtual bool ExactSetting() const = 0;
    // Compiles against the table's fields; `strWidth` is the width of STR() without one.
    // Raises the expression error for a text that does not compile.
    virtual std::unique_ptr<IndexExpression> CompileIndexExpression(const std::string& text,
                                                                    int strWidth) = 0;
    // Makes record n the current record for a build (deleted records included); the build
    // ends with FinishBuildScan.
    virtual void LoadRecordForBuild(int32_t n) = 0;
    virtual void FinishBuildScan() {}
    // The record as last read or written exists; the record buffer was changed since.
    virtual bool HasSavedRecord() const = 0;
    virtual bool RecordModified() const = 0;
    // Runs `work` with the saved (old) record as the current record.
    virtual void WithSavedRecord(const std::function<void()>& work) = 0;
    // Header byte 28 bit 0: the table has a production index.
    virtual bool HasProductionIndexFlag() const = 0;
    virtual void SetProductionIndexFlag() = 0;
    virtual void ReportProgress(int /*kind*/, int /*position*/, int /*total*/) {}
    // Width and decimals of the table's field `name` (any letter case); false when the table
    // has no such field.
    virtual bool FieldLayout(const std::string& /*name*/, int& /*width*/, int& /*decimals*/) const {
        return false;
    }
    // The table cipher, applied to index pages block by block (512 bytes, the last shorter).
    virtual bool IsEnciphered() const { return false; }
    virtual void DecipherBlock(uint8_t* /*bytes*/, int /*count*/) {}
    virtual void EncipherBlock(uint8_t* /*bytes*/, int /*count*/) {}
};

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

// Leaf packing parameters as read from or written to a node (formats with compact leaves).
struct GSobjLeafPacking {
    int16_t free = 0;
    uint32_t recnoMask = 0;
    uint8_t dupMask = 0, trailMask = 0, recnoBits = 0, dupBits = 0, trailBits = 0,
            bytesPerEntry = 0;
};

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

    std::vector<GSobjIndexKeyData> keys_;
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
};

// Holds one operation of an index file for a scope (see GSobjIndexFile::BeginOperation).
class IndexOperation {
  public:
    explicit IndexOperation(GSobjIndexFile* file);
    inline ~IndexOperation();
    IndexOperation(const IndexOperation&) = delete;
    IndexOperation& operator=(const IndexOperation&) = delete;

  private:
    GSobjIndexFile* file_;
};

// One index order: its expressions and flags, its range and current position, search,
// navigation, insertion, deletion and the upkeep of its keys when a record is written.
class GSobjIndexTag {
  public:
    static constexpr int32_t kPastEqualKeys = 0x7FFFFFFF;

    GSobjIndexTag(GSobjIndexFile* file, int32_t headerOffset, const std::string& name);
    GSobjIndexTag(const GSobjIndexTag&) = delete;
    GSobjIndexTag& operator=(const GSobjIndexTag&) = delete;
    // Releases the chain without writing: the owner writes explicitly (ReleaseNodes) first.
    virtual ~GSobjIndexTag();

    // Format operations.
    virtual void EncodeKey(GSobjIndexKeyData& key, bool trim);
    virtual bool DefineTag(const std::string& name, const std::string& keyExpr,
                           const std::string& forExpr, bool ascending, bool unique);
    virtual bool InsertKey(const GSobjIndexKeyData& key);
    virtual int32_t RootPage();
    virtual bool ReadNode(int32_t page, GSobjIndexKey& node);
    virtual bool WriteNode(GSobjIndexKey& node);
    virtual bool ReadTagHeader();
    virtual bool WriteTagHeader();
    virtual void CompileKeyExpr();
    virtual void CompileForExpr();
    virtual bool EvaluateKey(GSobjIndexKeyData& key);
    virtual bool EvaluateFor();
    // The value a stored key stands for: its text, number or day number (a date tag's empty
    // date gives 0). The base reads the sortable double form of numeric and date keys.
    virtual void DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const;
    // Key forms of formats that keep texts as they are and numbers and dates as numbers (a date
    // as its day number, an empty one as kEmptyDayKey so that it sorts after every other):
    // texts lose trailing blanks with `trim` and are cut to the key length.
    void EncodePlainKey(GSobjIndexKeyData& key, bool trim);
    void DecodePlainKey(const GSobjIndexKeyData& key, TxbVariant& value) const;
    static constexpr double kEmptyDayKey = 1.0E100;
    // Called when an interior node lost its last entry and still has entries, before its new
    // last key becomes the separator above it.
    virtual void LastEntryRemoved(GSobjIndexKey& /*node*/) {}

    // Record number of the first key equal to `key` (its link -1: any record), or 0.
    int32_t SeekKey(const GSobjIndexKeyData& key);
    // SeekKey without moving the tag's position.
    int32_t FindKeyInPlace(const GSobjIndexKeyData& key);
    // -1 next, -2 prior, -3 first, -4 last, -5 the current key again; the record number under
    // the cursor or 0.
    int32_t Navigate(int code);
    int32_t SyncToRecord(int32_t recordNumber);
    bool SetRange(const GSobjIndexKeyData* low, bool lowInclusive, const GSobjIndexKeyData* high,
                  bool highCheck, bool highPartial);
    void ClearRange();
    bool RangeActive() const;
    int RangeCheck();
    bool UpdateTagForRecord(int32_t recordNumber, bool appended);
    void ResetPosition(int mode);
    // Writes every changed node and the changed header and drops the path.
    void ReleaseNodes();
    const std::string& KeyExprText() const { return keyExpr_; }
    // The key type and length from the key's value: 'N' with `numericLength`, 'D' with
    // `dateLength`, else 'C' with the length of its text. Raises the key sorter's message for a
    // length outside 1 to `maxLength`.
    int TypeKeyFrom(const TxbVariant& v, int numericLength, int dateLength, int maxLength);
    // Raises unless the FOR expression, when there is one, gives a logical value.
    void RequireLogicalFor();
    // Walks the table in physical order, deleted records included, and hands every record that
    // passes the FOR expression to `add` with its encoded key; reports a build's scan progress.
    void ScanTableKeys(const std::function<void(const GSobjIndexKeyData&, int32_t)>& add);
    // Compiles the expressions of a tag read from a file; the key's value on the current record
    // tells a numeric or date key (any other key keeps its type).
    void CompileReadExpressions();
    bool HasChain() const { return root_ != nullptr; }
    // The chain can stand for the file as it is: nothing in it changed or split, and every
    // node was read in the file's present cache generation.
    bool ChainCurrent() const;

    // Node operations used by formats and by the tag itself.
    int SearchKey(GSobjIndexKey* node, int32_t r, const GSobjIndexKeyData& key, int partial);
    bool FirstKey(GSobjIndexKey* node);
    bool LastKey(GSobjIndexKey* node);
    bool CurrentKey(GSobjIndexKey* node);
    bool NextKey(GSobjIndexKey* node);
    bool PriorKey(GSobjIndexKey* node);
    void KeyAndEdges(GSobjIndexKey* node);
    void InsertAt(GSobjIndexKey* node, const GSobjIndexKeyData& key, bool after);
    void DeleteCurrent(GSobjIndexKey* node);
    void UnlinkFromParent(GSobjIndexKey* node);
    void ReplaceSeparator(GSobjIndexKey* node, const GSobjIndexKeyData& key);
    // Called by a format's WriteNode after it wrote the left part of a split at `key.link_`.
    void InsertSeparator(GSobjIndexKey* node, const GSobjIndexKeyData& key);
    void GrowRoot(GSobjIndexKey* node);
    GSobjIndexKey* Deepest() const;
    // Key comparison of this tag (negated for stored-descending formats).
    int CompareKeys(const GSobjIndexKeyData& a, const GSobjIndexKeyData& b, int partial) const;

    // Raises "Index file %s is corrupted" for this tag's file.
    [[noreturn]] void Corrupted() const;
    // False for a tag whose entries name something else than records (a tag directory).
    virtual bool KeysNameRecords() const { return true; }
    // `r`, after checking that a record number read from the file names a record of the
    // table (0, no record, passes); else the file is corrupted.
    int32_t CheckedRecord(int32_t r) const;

    std::string formatName_ = "UNK";
    std::string name_;
    std::string keyExpr_, forExpr_;
    int16_t keyLength_ = 0;
    int16_t strWidth_ = 10;
    uint16_t interiorEntryLength_ = 0, interiorCapacity_ = 0;
    GSobjIndexKeyData rangeLow_, rangeHigh_;
    int32_t rangePartial_ = -1;
    bool lowInclusive_ = true, highCheck_ = true;
    GSobjIndexFile* file_;
    int32_t headerOffset_;
    int32_t rootPage_ = 0;
    std::unique_ptr<GSobjIndexKey> root_;
    bool headerChanged_ = false;
    bool ascending_ = true, unique_ = false, hasFor_ = false;
    char keyType_ = 'C';
    GSobjIndexKeyData currentKey_;
    bool BOF_ = false, EOF_ = false;
    bool updated_ = false;
    bool storedDescending_ = false;
    bool descendingView_ = false;
    bool working_ = false;
    std::unique_ptr<IndexExpression> keyHandler_, forHandler_;

  private:
    // Writes out and drops the chain, then reads the root again.
    void rebuildChain();
    int32_t rangeStep();
    void dropChain();
    // Puts the path back on the current key after the chain was written out.
    bool resumePosition();
    GSobjIndexKeyData resumeKey_;
};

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
    int32_t BuildFrom(class TxbSort& sorted,
                      const std::function<void(GSobjIndexKeyData&, int32_t)>& numbers);

  private:
    void add(size_t level, const GSobjIndexKeyData& key);

    GSobjIndexTag* tag_;
    int capacity_;
    WriteLevel write_;
    std::vector<std::vector<GSobjIndexKeyData>> levels_;
};

// One index file: its tags, page input and output, its lock and lock protocol.
class GSobjIndexFile {
  public:
    GSobjIndexFile(IndexedTable* table);
    GSobjIndexFile(const GSobjIndexFile&) = delete;
    GSobjIndexFile& operator=(const GSobjIndexFile&) = delete;
    virtual ~GSobjIndexFile();

    virtual bool AddTag(const std::string& name, const std::string& keyExpr,
                        const std::string& forExpr, bool ascending, bool unique);
    virtual bool DeleteTag(const std::string& name);
    virtual int32_t AllocatePage();
    virtual int32_t ResetPageEnd();
    virtual bool ReadPage(int32_t offset, void* buffer, int length);
    virtual bool WritePage(int32_t offset, const void* buffer, int length);
    virtual void Reindex();
    virtual void RenameIndexFile(const std::string& newName);
    virtual bool UpdateTags(int32_t recordNumber, bool appended);
    virtual bool ChangedOnDisk();
    virtual void SetLockProtocol(TxbLokProtocol protocol);
    // Writes this file re-enciphered into the new file `target`: every 512-byte block (the
    // last one shorter) deciphered with the table's read key and enciphered with its write
    // key, the blocks in which every page is read and written. This file stays as it is.
    virtual void Reencipher(const std::string& target);

    // Opens (or creates) the disk file; see the rules of the table's folder and extension.
    void OpenIndexDisk(const std::string& name, bool replace, bool create, bool shared,
                       bool readWrite, const std::string& defaultExtension);
    // Takes the file's lock (retried every 50 ms, 100 times) or raises "Can not Lock file".
    bool LockIndexFile();
    // Writes every changed node and header, then gives the lock back.
    void UnlockIndexFile();
    // Writes every tag's changed nodes and header.
    virtual void FlushChanges();
    // An index file named like its table is the table's production index: sets the table's
    // flag for it when it is not set yet.
    void MarkProductionIndex();
    bool SameIndexFile(const std::string& path) const;
    int TagCount() const { return static_cast<int>(tags_.size()); }
    GSobjIndexTag* TagByName(const std::string& name) const;
    GSobjIndexTag* TagByIndex(int n) const;
    // Takes the tag out of the file's list and frees it.
    void RemoveTag(GSobjIndexTag* tag);
    const std::string& FileName() const { return fileName_; }
    std::string FilePath() const { return disk_ ? disk_->FileName() : fileName_; }
    GSO_DiskFile* Disk() const { return disk_.get(); }
    IndexedTable* Table() const { return table_; }
    [[noreturn]] void Corrupted() const;
    // Decoded nodes, handed from a released node to the next node made for the same page
    // instead of decoding the page again (only for formats whose nodes decode the same
    // whatever path leads to them; on a shared file under the rules of cacheUsable).
    bool TakeDecoded(int32_t page, GSobjIndexKey& node);
    void KeepDecoded(GSobjIndexKey& node);
    // The generation a node read now belongs to (-1 when it may not be kept).
    int64_t ReadGeneration() { return cacheUsable() ? generation_ : -1; }
    int64_t CacheGeneration() const { return generation_; }

    // Size of the file: for a file no one else writes, as this object wrote it; else asked
    // from the system.
    uint32_t KnownSize();
    // The bytes lie inside the file (its size is asked again before saying no).
    bool WithinFile(int64_t offset, int64_t length);
    // Between these two, pages written are collected and reach the file in as few writes as
    // they allow (a bottom-up build writes thousands of neighbouring pages).
    void BeginWriteBatch();
    void EndWriteBatch();

    std::string fileName_;
    std::vector<std::unique_ptr<GSobjIndexTag>> tags_;
    IndexedTable* table_;
    std::unique_ptr<GSO_DiskFile> disk_;
    bool recordOrdered_ = false;
    int32_t nextPage_ = -1;
    bool exact_ = false;
    bool opened_ = false;
    bool corrupted_ = false;
    XbLockLayout lockLayout_ = xbLockLayoutOf(TxbLokProtocol::Default);

    // Writes what is pending and closes the disk file; errors go up (the destructor only
    // tries the same quietly).
    void Close();
    // Closes the disk file without writing anything held in memory (after a failed write
    // was taken back on disk).
    virtual void Abandon() noexcept;

    // One operation on the file's tags (a seek, a move, a key update): on a shared file the
    // cached pages are checked against the file's change counter once, at the operation's
    // first read, and dropped when another workstation changed the file.
    void BeginOperation() {
        if (opDepth_++ == 0 && lockDepth_ == 0) validated_ = false;
    }
    void EndOperation() { --opDepth_; }

  protected:
    // Pages of a file that no other object can write are kept after their first read.
    bool cacheable() const { return disk_ && !disk_->IsShared(); }
    // Pages may come from the cache now: always on a file no one else writes; on a shared
    // file inside an operation or under the file's lock, once the change counter says that
    // nobody changed the file since they were read.
    bool cacheUsable();
    // The change counter of the file as it is on disk; false for a format without one (its
    // shared pages are then never cached).
    // `page` gets the bytes the counter was read from, at `pageOffset` (kept in the cache).
    virtual bool ReadDiskCounter(int64_t& /*counter*/, std::vector<uint8_t>& /*page*/,
                                 int32_t& /*pageOffset*/) {
        return false;
    }
    // Reads through to the disk (deciphered), bypassing every cache.
    bool readFromDisk(int32_t offset, void* buffer, int length);
    // This object changed the counter to `counter` itself: its cache stays valid.
    void counterWritten(int64_t counter) { seenCounter_ = counter; }
    // A node's keys depend only on its page, not on the path that reached it.
    bool nodesStandAlone_ = true;
    // Where a node's page lies in the file (formats that number their pages say so), so that a
    // write there forgets the node's decoded keys.
    virtual int32_t ByteOffsetOf(int32_t page) const { return page; }
    void forgetCache() {
        cache_.clear();
        decoded_.clear();
        knownSize_ = -1;
        ++generation_;
    }

  private:
    void writeThrough(int32_t offset, const uint8_t* bytes, int length);

    bool batching_ = false;
    // Pages from batchStart_ on, in one block; a page never written stays zero.
    int32_t batchStart_ = 0;
    std::vector<uint8_t> batch_;
    int lockDepth_ = 0;
    int opDepth_ = 0;
    bool validated_ = false;
    int64_t seenCounter_ = -1;
    // Counts the times the cache was dropped; a node read in an older generation is not kept.
    int64_t generation_ = 0;
    int64_t knownSize_ = -1;
    bool lockTaken_ = false;
    std::unordered_map<int32_t, std::vector<uint8_t>> cache_;
    struct DecodedNode {
        std::vector<GSobjIndexKeyData> keys;
        int32_t left = -1, right = -1;
        uint8_t nodeType = 0;
        GSobjLeafPacking packing;
        uint16_t foreignAttributes = 0;
        bool present = false;  // false while a node holds the keys
    };
    std::unordered_map<int32_t, DecodedNode> decoded_;
};

inline IndexOperation::IndexOperation(GSobjIndexFile* file) : file_(file) {
    file_->BeginOperation();
}

inline IndexOperation::~IndexOperation() { file_->EndOperation(); }
