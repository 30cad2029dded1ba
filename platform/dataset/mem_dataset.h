#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/data_source.h"
#include "platform/dataset/dataset.h"

// An in-memory table with the dataset interface: the work tables of screens and runs. Its
// columns are the field definitions (or persistent fields) given before Open; its rows live
// while it is open (every Open starts empty). Rows stand in the order they were added
// (Insert places a row before the current one), or sorted by SortedField. OnFilterRecord
// filters while Filtered is set; Locate and Lookup scan the rows. A master/detail link shows
// only the rows whose DetailFields equal the master's MasterFields, and new rows take the
// master's values.
class TMemDataSet : public TDataSet {
  public:
    TMemDataSet();
    ~TMemDataSet() override;

    // The field the rows are sorted by (any letter case); empty for the order of adding.
    const std::string& SortedField() const { return sortedField_; }
    void SetSortedField(const std::string& name);
    // Removes every row.
    void EmptyTable();
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool b) { readOnly_ = b; }

    TDataSource* MasterSource() const { return masterLink_.DataSource(); }
    // "Circular datalinks are not allowed" when source's dataset is linked to this one.
    void SetMasterSource(TDataSource* source);
    const std::string& MasterFields() const { return masterLink_.FieldNames(); }
    void SetMasterFields(const std::string& names) { masterLink_.SetFieldNames(names); }
    const std::string& DetailFields() const { return detailFields_; }
    void SetDetailFields(const std::string& names);

    bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                TLocateOptions options) override;
    using TDataSet::Locate;
    Variant Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                   const std::string& resultFields) override;
    void SetFiltered(bool value) override;
    void SetRecNo(int value) override;
    bool BookmarkValid(const TBookmark& bookmark) override;
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) override;
    std::unique_ptr<TBlobStream> CreateBlobStream(TField& field, TBlobStreamMode mode) override;
    bool GetCurrentRecord(TRecordBuffer buffer) override;
    bool GetFieldData(TField* field, void* buffer) override;
    void SetFieldData(TField* field, const void* buffer) override;

  protected:
    std::unique_ptr<uint8_t[]> AllocRecordBuffer() override;
    void FreeRecordBuffer(std::unique_ptr<uint8_t[]>& buffer) override;
    TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) override;
    int GetRecordSize() override { return recordSize_; }
    void GetBookmarkData(const TRecordBuffer buffer, TBookmark& data) override;
    void SetBookmarkData(TRecordBuffer buffer, const TBookmark& data) override;
    TBookmarkFlag GetBookmarkFlag(const TRecordBuffer buffer) override;
    void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) override;
    void InternalOpen() override;
    void InternalClose() override;
    bool IsCursorOpen() override { return open_; }
    void InternalInitFieldDefs() override;
    void InternalFirst() override { cursor_ = -1; }
    void InternalLast() override { cursor_ = static_cast<int>(rows_.size()); }
    void InternalGotoBookmark(const TBookmark& bookmark) override;
    void InternalSetToRecord(TRecordBuffer buffer) override;
    void InternalInitRecord(TRecordBuffer buffer) override;
    void InternalInsert() override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalAddRecord(const TRecordBuffer buffer, bool append) override;
    void ClearCalcFields(TRecordBuffer buffer) override;
    int GetRecordCount() override;
    int GetRecNo() override;
    bool GetCanModify() override { return !readOnly_; }
    TDataSource* GetDataSource() override { return MasterSource(); }
    void SetFilterText(const std::string& text) override;

  private:
    class BlobStream;
    struct Row {
        int32_t id = 0;
        std::vector<uint8_t> data;       // the record area of a buffer
        std::vector<std::string> blobs;  // one per blob column
    };
    struct Column {
        int offset = 0;  // presence byte, then the native value
        int blobIndex = -1;
    };

    int32_t& idOf(TRecordBuffer buffer) const;
    uint8_t& flagOf(TRecordBuffer buffer) const;
    int32_t& bookmarkOf(TRecordBuffer buffer) const;
    int indexOfId(int32_t id) const;
    void loadRow(int index, TRecordBuffer buffer);
    void storeRow(Row& row, const TRecordBuffer buffer);
    bool isVisible(TRecordBuffer buffer);
    bool matchesMaster(TRecordBuffer buffer);
    TRecordBuffer recordOfState();
    int insertPosition(const Row& row, const TRecordBuffer buffer, bool append) const;
    int compareRows(const uint8_t* a, const uint8_t* b) const;
    int placeRow(std::unique_ptr<Row> row, int position);
    // Runs over the visible rows in order, each loaded into the spare buffer in dsFilter
    // state; stops at the first for which match is true and gives its index, or -1.
    template <typename Match>
    int scan(Match match);
    bool fieldsMatch(const std::vector<TField*>& fields, const std::vector<Variant>& values,
                     TLocateOptions options);
    void masterChanged();
    TField* sortField() const;

    bool open_ = false;
    bool readOnly_ = false;
    std::vector<std::unique_ptr<Row>> rows_;
    int cursor_ = -1;  // index into rows_; -1 before the first, rows_.size() after the last
    int32_t nextId_ = 1;
    std::vector<Column> columns_;  // by field number - 1
    int blobCount_ = 0;
    int recordSize_ = 0;
    int bufferSize_ = 0;
    std::map<const uint8_t*, std::vector<std::string>> bufferBlobs_;
    TRecordBuffer filterBuffer_ = nullptr;
    std::string sortedField_;
    std::string detailFields_;
    TMasterDataLink masterLink_;
};
