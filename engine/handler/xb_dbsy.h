#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "xb_field.h"
#include "xb_hugeset.h"
#include "xb_indx.h"
#include "xb_journal.h"

class TxbExpHandler;
class TxbExpUserLink;

// One open table with everything attached to it: its index files and active tag, navigation
// that follows the active tag past filtered and deleted records, the filter record set, key
// seeks and ranges, a read-ahead buffer for sequential reads, and the index locks around every
// append and rewrite with the upkeep of every tag and of the filter record set afterwards.
// The maintenance operations (reindex, pack, zap, copy, rename, a new key) work on the open
// table.
class GSO_dBHandler : public GSO_dBaseFld {
  public:
    static constexpr int kMaxIndexFiles = 63;
    static constexpr uint32_t kReadAheadBytes = 32768;
    // What an exclusive table keeps of the records it read at random. A walk in a tag's order
    // reads every page of the table many times over, far apart: a table up to this size is read
    // from the disk once, a larger one at one read per record beyond it.
    static constexpr size_t kReadCacheBytes = size_t{16} << 20;

    GSO_dBHandler(const std::string& fileName, bool shared, bool readWrite,
                  const std::string& password = "");
    ~GSO_dBHandler() override;

    // Inherited operations with the handler's behaviour added.
    uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count) override;
    void WriteAt(uint32_t offset, const void* buffer, uint32_t count) override;
    void RenameTo(const std::string& newName) override;
    void AppendRecord() override;
    bool RecordEvent(XbRecordEvent event, int32_t value) override;
    void GotoRecord(int32_t number) override;
    void UpdateRecord(int32_t number) override;
    void SetLockProtocol(TxbLokProtocol protocol) override;
    // The locks that come before a read for a write: a change that a dead writer left half done
    // is taken back first, so that nothing read under them is part of it.
    bool LockRecord() override;
    bool LockHeader() override;
    bool LockTable() override;
    bool LockEverything() override;
    bool HasIndexFiles() override { return indexes_[0] != nullptr; }
    // Raises what would refuse a write before any byte changes: a damaged open index file, an
    // open index file outside the table's folder (the journal that takes a change back after a
    // crash keeps only the folder's files), or a production index that the header names and
    // that cannot be found.
    void CheckWritable() override;

    // True when found; a failed seek leaves the table at its end with EOF set.
    virtual bool Seek(const std::string& key);
    // The record number of `key` in the named tag without moving anything; 0 when not found,
    // -1 when no open index file has the tag.
    virtual int32_t SeekInTag(const std::string& tagName, const std::string& key);
    // Moves `count` visible records (0 reads the current record again).
    virtual void Skip(int32_t count);
    // Whether the current record passes the owner's record test and the filter record set.
    bool PassesFilter();
    // Locks every open index file (each retried) or raises "Could not lock indexes for Table".
    virtual bool LockIndexes();
    void UnlockIndexes();
    // Whether the current record is visible: not hidden as deleted and passing the filter.
    bool RecordVisible();

    // Read-ahead: once forbidden it stays off for this handler's life. Switching it on while
    // it is on starts a new scan: what the buffer held is read again from the file.
    void AllowReadAhead(bool allowed);
    void SetReadAhead(bool on);
    bool ReadAheadOn() const { return readAheadOn_; }
    // Whether natural order (SelectTag without a tag) keeps read-ahead on between calls; a
    // dataset that others change reads each move from the file and reads ahead only in scans.
    void SetNaturalOrderReadAhead(bool on) { naturalReadAhead_ = on; }
    // An absolute goto that reads the record from the file, never from the read-ahead buffer
    // (an edit must see what other workstations wrote).
    void GotoRecordFromFile(int32_t number);

    // Hooks of the layer that owns the handler (a dataset): a record test on top of the filter
    // record set, and the progress of long operations (the numbers of an XbProgress report).
    // Empty: none.
    void SetRecordTest(std::function<bool()> accepts) { recordTest_ = std::move(accepts); }
    void SetProgressHook(std::function<void(int, int, int)> report) {
        progressHook_ = std::move(report);
    }
    void ReportProgress(XbProgress kind, int position, int total) {
        if (progressHook_) progressHook_(static_cast<int>(kind), position, total);
    }

    // Filter.
    void SetFilter(const std::string& text, bool caseInsensitive, bool partialCompare);
    void RebuildFilter();
    void EnableFilter(bool wanted);
    bool FilterInForce() const;
    const std::string& FilterText() const { return filterText_; }
    const TxbHugeSet* FilterSet() const { return filterSet_.get(); }

    // Index files and tags.
    int OpenIndexFile(const std::string& name);
    int CloseIndexFile(const std::string& name);
    void CloseAllIndexFiles();
    int OpenIndexList(const std::string& list, const std::string& tagName);
    int FindIndexFile(const std::string& name) const;
    std::string IndexFileName(const std::string& name) const;
    int AddIndexFile(std::unique_ptr<GSobjIndexFile> file);
    GSobjIndexFile* IndexFile(int slot) const;
    GSobjIndexTag* TagByNumber(int n) const;
    int SelectTag(const std::string& name, bool keep);
    GSobjIndexTag* ActiveTag() const { return activeTag_; }
    const std::string& ActiveTagName() const { return activeTagName_; }
    bool SetRange(const std::string& low, const std::string& high, bool lowInclusive,
                  bool highCheck, bool highPartial);
    void ClearRange();

    // Finds the first record whose named fields (";"-separated) show the given values: a seek
    // in a tag whose key begins with exactly these fields when one fits and `start` is 0, else
    // a physical scan over the visible records after `start`. Values only ever go into a
    // scratch record, never into an expression. When found the table stands on the record.
    // With `inOrder` a match that the active tag's FOR condition or range leaves out is passed
    // over, for a caller that must show the record in that order.
    bool FindByFields(const std::string& fields,
                      const std::vector<std::optional<std::string>>& values, int32_t start,
                      bool partial, bool caseInsensitive, bool inOrder);

    // Maintenance.
    void Reindex();
    void Pack();
    void Zap();
    void CopyTable(const std::string& target, const std::string& key);
    void CopyMemos(GSO_dBHandler& target);
    void CreateEmptyCopy(const std::string& target);
    // Re-enciphers table, memo file and every open index file under `key` (empty: plain).
    // Needs the table for itself; everything is written under new names first and swapped in
    // at the end, so a failure leaves the files as they were.
    void ChangePassword(const std::string& key);

    bool Found() const { return found_; }
    bool Landed() const { return landed_; }
    bool OutOfOrder() const { return outOfOrder_; }
    // Seeks compare exactly (no key prefix matches); the dataset's locate sets it.
    bool ExactSetting() const { return exact_; }
    void SetExact(bool on) { exact_ = on; }

    // The handler as the index layer sees its table.
    IndexedTable* IndexLink() { return &indexLink_; }

  protected:
    class TableLink : public IndexedTable {
      public:
        explicit TableLink(GSO_dBHandler& table) : table_(table) {}
        std::string TablePath() const override;
        std::shared_ptr<XbDataFolder> TableFolder() override { return table_.Folder(); }
        int32_t RecordCount() override;
        bool HoldsRecord(int32_t n) override;
        int32_t CurrentRecordNumber() const override;
        void PrefetchRecord(int32_t n) override { table_.PrefetchRecord(n); }
        bool ExactSetting() const override;
        std::unique_ptr<IndexExpression> CompileIndexExpression(const std::string& text,
                                                                int strWidth) override;
        void LoadRecordForBuild(int32_t n) override;
        void FinishBuildScan() override;
        bool CharacterFieldKey(const std::string& expression, int& offset, int& width,
                               int& recordLength) override;
        void ReadRecordsForBuild(int32_t first, int32_t count, uint8_t* out) override;
        bool HasSavedRecord() const override { return true; }
        bool RecordModified() const override;
        void WithSavedRecord(const std::function<void()>& work) override;
        bool HasProductionIndexFlag() const override;
        void SetProductionIndexFlag() override;
        void ReportProgress(XbProgress kind, int position, int total) override;
        bool FieldLayout(const std::string& name, int& width, int& decimals) const override;
        bool IsEnciphered() const override;
        void DecipherBlock(uint8_t* bytes, int count) override;
        void EncipherBlock(uint8_t* bytes, int count) override;

      private:
        GSO_dBHandler& table_;
        bool scanReadAhead_ = false;  // the build scan switched read-ahead on
    };

    // The expression link of this table (every open table has one).
    TxbExpUserLink* expressionLink();

  private:
    struct ReadAheadBuffer {
        std::vector<char> bytes;
        uint32_t size = 0;
        bool empty = true;
        uint32_t first = 0;  // file offset of the first byte
        uint32_t end = 0;    // file offset just past the last byte read
    };

    void readPhysical(int32_t number);
    bool seekKey(GSobjIndexKeyData& sought);
    bool soughtAtCursor(const GSobjIndexKeyData& sought);
    bool cutToFields(GSobjIndexTag& tag, const std::string& fieldList, GSobjIndexKeyData& key);
    bool stepTag(int32_t& n, XbMove step, int32_t& tagRecord);
    bool stepFilterSet(int32_t& n);
    void buildFilterSet(bool keepTag);
    void evaluateFilterBit();
    void unlockIndexesQuietly() noexcept;
    void restoreReadAhead(bool on);
    void closeIndexSlot(int slot);
    // Appends or rewrites under the index locks (and for an append the header lock), all or
    // nothing: a failure puts table and index files back as they were.
    void writeAfterIndexLocks(bool append, int32_t number);
    // An append to an exclusive table with no index file open and no memo text waiting: its
    // row is one write that nobody else sees before it lands, so no change is gathered; a
    // failed write is taken back off the file.
    bool appendsRowAlone() const;
    void appendRowAlone();
    // After a failed write: the record number, buffer and flags as before it, the header and
    // index files as the disk holds them.
    void putBackAfterFailedWrite(int32_t before, bool modified, const std::vector<char>& saved,
                                 const std::vector<char>& record) noexcept;
    // After a failed write was taken back: the index files as the disk holds them.
    void reloadIndexesAfterUndo() noexcept;
    // The rollback journal of this table's writes; none for a table made by a swap or a copy
    // (a kill there leaves the old files in use).
    XbJournal* journal();
    // Under the index locks of a shared table: a change that a dead writer left half done is
    // taken back before anything is read for this one.
    void settleDeadWriter();
    // Whether a record lies in the journal of this shared, journaled table (one read).
    bool deadWriterLeft();
    // Settles the journal and reads header and index files again as the settle left them.
    void settleJournal();
    // After a lock was taken outside a write: settleDeadWriter without index locks; the lock
    // goes again when the settle fails.
    bool settledUnderLock(bool locked);
    // Whether the change `undo` gathers writes to an index file.
    bool writesIndexPages(const XbUndoLog& undo);
    void writeEmptyLikeThis(const std::string& target, const std::string& key);
    void copyRecordsInto(GSO_dBHandler& target);
    void appendCurrentTo(GSO_dBHandler& target);
    // Rebuilds every tag of `files` in place, in the reindexing state.
    void rebuildIndexFiles(const std::vector<GSobjIndexFile*>& files);
    std::vector<GSobjIndexFile*> openIndexFiles() const;
    // An index file object of the format `format` (its extension) on this table.
    std::unique_ptr<GSobjIndexFile> openIndexObject(const std::string& path,
                                                    const std::string& format, bool shared);
    // Writes the new set beside the files in use and swaps it in all at once: with `withTable`
    // a new table (and memo file) under `key` that `fill` fills, and for every open index file
    // a copy rebuilt from the new table (or from this one), or re-enciphered; then table, memo
    // and index files are opened again.
    void replaceFiles(bool withTable, const std::string& key,
                      const std::function<void(GSO_dBHandler&)>& fill, bool reencipherIndexes);
    // Opens the table file again after it was replaced, waiting out an opener's brief look.
    void reopenAfterSwap();

    TableLink indexLink_;
    // Off for the new files of a swap and of a copy: their index files are made afterwards.
    bool productionIndexChecked_ = true;
    std::array<std::unique_ptr<GSobjIndexFile>, kMaxIndexFiles> indexes_;
    // Slots at or past this one were never filled: loops over the files stop there.
    size_t slotsInUse_ = 0;
    std::span<std::unique_ptr<GSobjIndexFile>> usedSlots() {
        return {indexes_.data(), slotsInUse_};
    }
    std::span<const std::unique_ptr<GSobjIndexFile>> usedSlots() const {
        return {indexes_.data(), slotsInUse_};
    }
    GSobjIndexTag* activeTag_ = nullptr;
    std::string activeTagName_;
    bool readAheadAllowed_ = true;
    bool readAheadOn_ = false;
    bool naturalReadAhead_ = true;
    bool bypassReadAhead_ = false;
    ReadAheadBuffer readAhead_;
    bool found_ = false;
    bool landed_ = false;
    bool outOfOrder_ = false;
    bool exact_ = false;
    std::unique_ptr<TxbHugeSet> filterSet_;
    std::function<bool()> recordTest_;
    std::function<void(int, int, int)> progressHook_;
    std::unique_ptr<TxbExpHandler> filter_;
    std::string filterText_;
    bool filterWanted_ = false;
    bool filterInForce_ = false;
    std::vector<char> savedScratch_;
    // What writeAfterIndexLocks keeps to take a change back, held for the next change.
    struct ChangeState {
        XbUndoLog log;
        std::vector<char> saved, record;
        std::string tail;  // the table's bytes an append alone overwrites
    };
    ChangeState change_;
    bool changeInUse_ = false;
    std::unique_ptr<XbJournal> journal_;
    bool journalWrites_ = true;
    // The open index file that CheckWritable took for the production index, with the names
    // it was found under.
    struct ProductionOpen {
        const GSobjIndexFile* file = nullptr;
        std::string path, table;
    };
    ProductionOpen productionOpen_;
};
