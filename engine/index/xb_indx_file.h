#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_disk.h"
#include "xb_indx_tag.h"
#include "xb_lock_layout.h"
#include "xb_page_cache.h"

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
    // The bytes of a cached page that may be served now, or nullptr (then ReadPage reads it).
    const uint8_t* CachedPage(int32_t offset);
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
    // No other object can write the file: its pages are kept after their first read, and
    // what this object wrote there is what the file holds.
    bool WrittenAlone() const { return disk_ && !disk_->IsShared(); }
    IndexedTable* Table() const { return table_; }
    [[noreturn]] void Corrupted() const;
    // Decoded nodes, handed from a released node to the next node made for the same page
    // instead of decoding the page again (only for formats whose nodes decode the same
    // whatever path leads to them; on a shared file under the rules of cacheUsable).
    bool TakeDecoded(int32_t page, GSobjIndexKey& node);
    void KeepDecoded(GSobjIndexKey& node);
    // Asks the processor early for what a node made for `page` will read: its slot, or with
    // `deep` (the slot asked for a while before) its decoded keys or cached page bytes. Only a
    // hint: nothing is read from the file and nothing changes; a shared file is left alone.
    void PrefetchNode(int32_t page, bool deep) const;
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

    // Puts a tag built outside AddTag (its pages already written) at the end of the list.
    void TakeTag(std::unique_ptr<GSobjIndexTag> tag) { tags_.push_back(std::move(tag)); }
    // The file was opened or made; a damaged one is not opened and marked corrupted.
    bool IsOpened() const { return opened_; }
    bool IsCorrupted() const { return corrupted_; }
    // Equal keys stand in record-number order.
    bool RecordOrdered() const { return recordOrdered_; }

    // Forgets every cached page and decoded node and gives their memory back (before a
    // rebuild or a replacement makes them useless).
    void ReleaseCaches() {
        forgetCache();
        cache_.Release();
    }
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
    // Tags read and place their pages through the file's state.
    friend class GSobjIndexTag;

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
    // At the start of a rebuild: pending changes written, and what the old tags kept in
    // memory given back, as it is of no use to the new ones.
    void startRebuild() {
        FlushChanges();
        ReleaseCaches();
    }
    void forgetCache() {
        cache_.clear();
        decoded_.clear();
        decodedNodes_ = 0;
        knownSize_ = -1;
        ++generation_;
    }

  private:
    void writeThrough(int32_t offset, const uint8_t* bytes, int length);
    // Reads the block around the page at `offset` into the cache (pages cached already kept)
    // and the page into `buffer`; false when the block cannot be read whole.
    bool readAhead(int32_t offset, void* buffer);
    // The cache's room for page `slot` (a page cached already, or a new one while the cache
    // has room), or nullptr.
    uint8_t* cachePut(size_t slot, uint32_t valid);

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
    // Pages by offset / 512 (pages at other offsets are not kept).
    XbPageCache cache_{512};
    struct DecodedNode {
        GSobjKeyVector keys;
        int32_t left = -1, right = -1;
        uint8_t nodeType = 0;
        GSobjLeafPacking packing;
        uint16_t foreignAttributes = 0;
        bool present = false;  // false while a node holds the keys (or after a write)
        bool used = false;     // counted in decodedNodes_
    };
    // Decoded nodes by page slot (byte offset / 512), held in the slot itself: a seek looks one
    // up at every level, and each pointer on the way would be one more cache miss.
    std::vector<DecodedNode> decoded_;
    size_t decodedNodes_ = 0;
    DecodedNode* decodedAt(int32_t offset);
};

inline IndexOperation::IndexOperation(GSobjIndexFile* file) : file_(file) {
    file_->BeginOperation();
}

inline IndexOperation::~IndexOperation() { file_->EndOperation(); }
