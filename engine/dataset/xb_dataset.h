#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/data_source.h"
#include "platform/dataset/dataset.h"
#include "xb_dbf.h"
#include "xb_index_file_list.h"

class DBFObject;

// Field class of numeric fields of width 10 and more without decimals.
enum class TxbIntFields { asInteger, asLargeInt, asFloat };

// Progress reports of long table operations: (-1, operation, total) announces one, (operation,
// position, 0) reports progress, (0, 0, 0) ends it.
using TxbStatusReport = std::function<void(int stat1, int stat2, int stat3)>;

// The dataset through which the program reaches every table: the platform's dataset over one
// DBF file with its index files. While open it owns one table handler (a DBFObject), which does
// all file work; the dataset adds the record buffers with their bookmarks, the conversion of
// field values between the file's bytes and the platform's native values, edit and insert
// state, and the platform's errors.
//
// Record buffer: the record bytes as in the file, the calculated-field area, the physical
// record number (4 bytes), the bookmark flag (1 byte) and the bookmark (the record number as
// 10 characters right-aligned and a zero byte).
class TXbDataSet : public TDataSet {
  public:
    static constexpr int kBookmarkSize = 11;
    static constexpr const char* kDefaultDirectory = "Default Directory";

    TXbDataSet();
    ~TXbDataSet() override;

    // Published properties. DatabaseName, TableName and EncryptionKey can be set only while
    // the dataset is closed ("Cannot perform this operation on an open dataset").
    std::string About() const { return "Xb Table Engine"; }
    void SetAbout(const std::string&) {}
    bool AutoFlush() const { return autoFlush_; }
    void SetAutoFlush(bool b);
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    const std::string& EncryptionKey() const { return encryptionKey_; }
    void SetEncryptionKey(const std::string& key);
    bool ExactCount() const { return exactCount_; }
    void SetExactCount(bool b) { exactCount_ = b; }
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool b) { exclusive_ = b; }
    // Index files opened with the table, and the tag selected at open (empty: physical order).
    // An entry without extension is an ".ndx" file; one without folder lies in ResolveFolder().
    // Setting the list on an open dataset opens its files afresh ("Cannot find file %s") and
    // selects IndexName on the first record; Add and Clear reopen them keeping the record.
    const TxbIndexFileList& IndexFiles() const { return indexFiles_; }
    TxbIndexFileList& IndexFiles() { return indexFiles_; }
    void SetIndexFiles(const std::vector<std::string>& files);
    // The active tag's name as last set. On an open dataset setting it selects the tag ("Cannot
    // find index tag %s" when no open index file has it; the order stays) and keeps the
    // current record when it belongs to the new order, else goes to the first record.
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(const std::string& name);
    TxbIntFields LargeIntegerAs() const { return largeIntegerAs_; }
    void SetLargeIntegerAs(TxbIntFields v) { largeIntegerAs_ = v; }
    TxbLokProtocol LockProtocol() const { return lockProtocol_; }
    void SetLockProtocol(TxbLokProtocol p);
    const std::string& MasterFields() const { return masterLink_.FieldNames(); }
    void SetMasterFields(const std::string& names) { masterLink_.SetFieldNames(names); }
    TDataSource* MasterSource() const { return masterLink_.DataSource(); }
    // "Circular datalinks are not allowed" when source's dataset is linked to this one.
    void SetMasterSource(TDataSource* source);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool b);
    const std::string& TableName() const { return tableName_; }
    void SetTableName(const std::string& name);
    bool TranslateASCII() const { return translateASCII_; }
    void SetTranslateASCII(bool b) { translateASCII_ = b; }
    bool UseDeleted() const { return useDeleted_; }
    void SetUseDeleted(bool b);
    int32_t UserID() const { return userID_; }
    void SetUserID(int32_t id);
    TxbStatusReport OnStatus;

    // The folder (with a trailing "\") in which the table and its index files without a
    // folder of their own are looked for; empty for the current directory.
    std::string ResolveFolder() const;
    // Key range on the active tag: keys from low up to high; an empty text is no bound, two
    // empty texts remove the range. ApplyKeyRange goes to the first record when the range
    // changed (low inclusive, high checked, not partial); WithOptions always does.
    void ApplyKeyRange(const std::string& low, const std::string& high);
    void ApplyKeyRangeWithOptions(const std::string& low, const std::string& high,
                                  bool lowInclusive, bool highCheck, bool highPartial);

    // Searches by field values: names separated by ";", one value or an array of values in
    // their order (Null stands for an empty text). A tag whose key begins with exactly these
    // fields is used when one fits, else the table is scanned in physical order. Found: the
    // dataset moves to the record; not found: it stays where it was.
    using TDataSet::Locate;
    bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                TLocateOptions options) override;
    // From `start`: -1 after the current record, 0 from the first (through a tag when one
    // fits), n after record n (always a scan).
    bool FindByFields(const std::string& keyFields, const std::vector<Variant>& keyValues,
                      int32_t start, TLocateOptions options);
    // The result fields' values (an array for several) of the first match, else Null; the
    // current record never changes.
    Variant Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                   const std::string& resultFields) override;

    // True when the active buffer holds a record marked deleted.
    bool IsRecordDeleted();

    // Index files besides IndexFiles: 0 when opened, -1 when one of that name is already open.
    // Neither selects a tag; closing the file of the active tag keeps the record in natural
    // order.
    int OpenIndexFile(const std::string& name);
    void CloseIndexFile(const std::string& name);
    // The tags of all open index files in slot order, counted from 1; empty past the last.
    int IndexTagCount();
    std::string IndexTagName(int n);
    std::string IndexTagKey(int n);
    // One definition per tag, rebuilt by UpdateIndexDefs.
    TIndexDefs& IndexDefs() { return indexDefs_; }
    void UpdateIndexDefs() override;
    // True when the field takes part in the active tag's key.
    bool GetIsIndexField(TField* field) override;

    // Maintenance; Pack and Zap need the dataset opened Exclusive ("%s requires full access to
    // file %s"). Pack keeps the order and the filter, whose record set it builds again.
    void Pack();
    void Zap();
    // Rebuilds every tag and goes to the first record.
    void RebuildIndexes();
    // Removes the deleted mark of the current record ("Cannot recall the record").
    void RecallRecord();

    // Platform operations.
    void CheckActive() override;
    bool BookmarkValid(const TBookmark& bookmark) override;
    // Bookmarks compare as record numbers; a missing bookmark sorts first.
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;
    std::unique_ptr<TBlobStream> CreateBlobStream(TField& field, TBlobStreamMode mode) override;
    bool GetCurrentRecord(TRecordBuffer buffer) override;
    bool GetFieldData(TField* field, void* buffer) override;
    void SetFieldData(TField* field, const void* buffer) override;
    bool IsSequenced() override;
    void SetRecNo(int value) override;
    // The filter text is an xBase expression; switching Filtered, or changing the text or the
    // options of a filtered open dataset, builds the filter record set and goes to the first
    // record.
    void SetFiltered(bool value) override;
    void SetFilterOptions(TFilterOptions options) override;
    int Translate(const char* source, char* dest, bool toOem) override;

    // The handler while the dataset is open (nullptr when closed).
    DBFObject* Handler() const { return handler_.get(); }
    // A numeric column that every append fills with the record number that the append itself
    // produces, under the append's lock ("" for none). The dataset must be open.
    void SetRecordNumberField(const std::string& name);

  protected:
    std::unique_ptr<uint8_t[]> AllocRecordBuffer() override;
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    int GetRecordSize() override;
    void GetBookmarkData(const TRecordBuffer buffer, TBookmark& data) override;
    void SetBookmarkData(TRecordBuffer buffer, const TBookmark& data) override;
    TBookmarkFlag GetBookmarkFlag(const TRecordBuffer buffer) override;
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() override { return handler_ != nullptr; }
    void InternalInitFieldDefs() override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    void InternalSetToRecord(TRecordBuffer buffer) override;
    void InternalInitRecord(TRecordBuffer buffer) override;
    void InternalEdit() override;
    void InternalPost() override;
    void InternalCancel() override;
    void InternalDelete() override;
    void InternalAddRecord(const TRecordBuffer buffer, bool append) override;
    void InternalRefresh() override;
    void ClearCalcFields(TRecordBuffer buffer) override;
    int GetRecordCount() override;
    int GetRecNo() override;
    bool GetCanModify() override { return !readOnly_; }
    TDataSource* GetDataSource() override { return MasterSource(); }
    void SetFilterText(const std::string& text) override;
    void DoAfterInsert() override;
    virtual void InternalRecall();

  private:
    friend class DBFObject;
    friend class THCBlobStream;

    // Shows the handler's fields over a platform buffer for one operation; in the filter state
    // the handler keeps the record under test.
    class Binding {
      public:
        Binding(TXbDataSet& ds, TRecordBuffer buffer);

      private:
        std::optional<XbRecordView> view_;
    };

    struct Layout {
        int recordLength = 0;
        int calcOffset = 0;
        int recNoOffset = 0;
        int flagOffset = 0;
        int bookmarkOffset = 0;
        int bufferSize = 0;
    };

    std::unique_ptr<DBFObject> createHandler(bool forDefinitions) const;
    // The record the current state reads and writes fields in (see GetFieldData); nullptr when
    // there is none.
    char* recordOfState();
    uint32_t recNoOf(const TRecordBuffer buffer) const;
    void setRecNoOf(TRecordBuffer buffer, uint32_t n) const;
    // Copies the handler's last read record into buffer, and buffer into the handler's own
    // record before a write.
    void takeRecord(TRecordBuffer buffer);
    void giveRecord(const TRecordBuffer buffer);
    void releaseRecordLock();
    // Sets (or clears) the current record's deletion mark under a record lock; false when the
    // file refuses the change. Raises RecordLockedByOther when the lock is not had.
    bool changeDeletionMark(bool deleted);
    int dbfFieldOf(const TField* field) const;
    bool readField(TField* field, int n, void* buffer);
    void writeField(TField* field, int n, const void* buffer);
    // Runs OnFilterRecord for the handler's current record in the filter state.
    bool filterAccepts();
    void applyFilter();
    // Opens each IndexFiles entry; an entry already open fails, or is passed over.
    void openIndexEntries(const char* extension, bool refuseOpen);
    void indexFilesChanged();
    // The key of the master's current record for the active tag; kMasterInserting while the
    // master inserts (the range stays as it is).
    std::string masterKey();
    void applyMasterRange();
    void masterChanged();
    void masterDisabled();
    void refilter();
    static int32_t bookmarkNumber(const TBookmark& bookmark, bool& ok);
    bool setKeyRange(const std::string& low, const std::string& high, bool lowInclusive,
                     bool highCheck, bool highPartial);

    std::unique_ptr<DBFObject> handler_;
    TMasterDataLink masterLink_;
    Layout layout_;
    std::vector<int> dbfFields_;   // DBF field number of each field definition
    std::vector<char> oldRecord_;  // scratch copy for old-value reads

    bool autoFlush_ = false;
    std::string databaseName_;
    std::string encryptionKey_;
    bool exactCount_ = false;
    bool exclusive_ = false;
    TxbIndexFileList indexFiles_;
    TIndexDefs indexDefs_;
    std::string indexName_;
    TxbIntFields largeIntegerAs_ = TxbIntFields::asInteger;
    TxbLokProtocol lockProtocol_ = TxbLokProtocol::Default;
    bool readOnly_ = false;
    bool openedWritable_ = true;
    std::string tableName_;
    bool translateASCII_ = true;
    bool useDeleted_ = false;
    int32_t userID_ = 0;

    bool firstPending_ = false;
    bool lastPending_ = false;
    bool editInProgress_ = false;
    bool rebuildingIndexDefs_ = false;
};
