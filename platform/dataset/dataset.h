#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/db_error.h"
#include "platform/dataset/db_types.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_defs.h"
#include "platform/dataset/stream.h"
#include "platform/dataset/variant.h"

class TDataSource;
class TDataSet;

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TDataSetErrorEvent = std::function<void(TDataSet&, const std::exception&, TDataAction&)>;
using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;

// A set of records with a current record, seen through fields. The class keeps a window of
// record buffers (as many as its widest data link shows), the state (browse, edit, insert and
// the temporary states), the BOF and EOF flags, the events and the data sources; a dataset class
// derived from it supplies the records through the record-buffer protocol (the protected pure
// operations: GetRecord with its three modes, bookmarks, InternalPost and the like).
//
// A derived class must call Close() in its own destructor: the base destructor cannot reach the
// derived class's InternalClose any more.
class TDataSet {
  public:
    TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;
    virtual ~TDataSet();

    // Opening and closing. Open runs BeforeOpen, InternalOpen (fields made and bound), reads the
    // first records and runs AfterOpen; a failed open leaves the dataset closed.
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return state_; }

    // Fields. Without persistent fields (AddField before opening) the dataset makes one field
    // per field definition at open and destroys them at close.
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int i) const { return *fields_.at(i); }
    TField* FindField(const std::string& name) const;
    // EDatabaseError "Field '%s' not found".
    TField& FieldByName(const std::string& name) const;
    // The fields of a list separated by ";"; EDatabaseError for a name that is no field.
    std::vector<TField*> GetFieldList(const std::string& names) const;
    // Adds a persistent field (data, calculated or lookup) to the closed dataset.
    TField& AddField(std::unique_ptr<TField> field);
    bool DefaultFields() const { return defaultFields_; }
    bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool b) { autoCalcFields_ = b; }

    // Navigation over the visible records.
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves up to distance records; the number moved (negative backwards).
    int MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return recordCount_ == 0; }
    int RecNo() { return GetRecNo(); }
    virtual void SetRecNo(int value);
    int RecordCount() { return GetRecordCount(); }

    // Bookmarks: the current record's bookmark, and going back to one.
    TBookmark Bookmark();
    void SetBookmark(const TBookmark& bookmark);
    TBookmark GetBookmark() { return Bookmark(); }
    void GotoBookmark(const TBookmark& bookmark) { SetBookmark(bookmark); }
    virtual bool BookmarkValid(const TBookmark& bookmark);
    // -1, 0 or 1.
    virtual int CompareBookmarks(const TBookmark& a, const TBookmark& b);

    // Editing. Field writes are allowed only in edit and insert state
    // ("Dataset not in edit or insert mode").
    void Edit();
    void Insert();
    void Append();
    virtual void Post();
    virtual void Cancel();
    void Delete();
    // Appends or inserts a record with these values (fields in order; Null leaves a field).
    void AppendRecord(const std::vector<Variant>& values);
    void InsertRecord(const std::vector<Variant>& values);
    // The record is read again and the buffers rebuilt around it.
    void Refresh();
    void Resync(TResyncMode mode);
    // Posts a pending edit or insert when fields were changed, else cancels it.
    void CheckBrowseMode();
    void UpdateRecord();
    bool Modified() const { return modified_; }
    bool CanModify() { return GetCanModify(); }
    virtual void CheckActive();
    void CheckInactive();

    // Data-aware controls: while disabled (counted), no data source hears of changes.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Searches. The base class finds nothing; dataset classes override them.
    virtual bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                        TLocateOptions options);
    bool Locate(const std::string& keyField, const Variant& keyValue, TLocateOptions options) {
        return Locate(keyField, std::vector<Variant>{keyValue}, options);
    }
    // The result fields' value (an array for several) of the first match, else Null.
    virtual Variant Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                           const std::string& resultFields);

    // Filtering. The meaning of the filter text belongs to the dataset class; OnFilterRecord
    // applies whenever Filtered is set.
    const std::string& Filter() const { return filterText_; }
    void SetFilter(const std::string& text) { SetFilterText(text); }
    bool Filtered() const { return filtered_; }
    virtual void SetFiltered(bool value);
    TFilterOptions FilterOptions() const { return filterOptions_; }
    virtual void SetFilterOptions(TFilterOptions options);

    // The data source of a master/detail link, if any.
    TDataSource* DataSource() { return GetDataSource(); }
    // Whether RecNo numbers the records in the order they are shown.
    virtual bool IsSequenced() { return true; }
    // Whether the field takes part in the key of the active index order.
    virtual bool GetIsIndexField(TField*) { return false; }
    // Rebuilds the index definitions of a dataset class that has them.
    virtual void UpdateIndexDefs() {}
    // Whether source's dataset, or a master of it, is this dataset (a link would be circular).
    bool IsLinkedTo(TDataSource* source);

    // Blob contents of a field of the current record.
    virtual std::unique_ptr<TBlobStream> CreateBlobStream(TField& field, TBlobStreamMode mode);
    // Character-set conversion of a zero-terminated text into dest (which may be source);
    // the length converted. The base class copies.
    virtual int Translate(const char* source, char* dest, bool toOem);
    // Copies the current record into buffer; false when there is none.
    virtual bool GetCurrentRecord(TRecordBuffer buffer);

    // The native value of a field in the record of the current state; false when it is null.
    // buffer may be null to test for null only.
    virtual bool GetFieldData(TField* field, void* buffer) = 0;
    // Writes a native value (null buffer: no value) into the record of the current state.
    virtual void SetFieldData(TField* field, const void* buffer) = 0;

    // Events, in the order the operations run them.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    TFilterRecordEvent OnFilterRecord;

    // Sends a data event to the data sources (and through them their links). Public so that
    // fields and stream classes can announce a field change.
    virtual void DataEvent(TDataEvent event, const void* info);

  protected:
    // The record-buffer protocol.
    virtual std::unique_ptr<uint8_t[]> AllocRecordBuffer() = 0;
    virtual void FreeRecordBuffer(std::unique_ptr<uint8_t[]>& buffer) { buffer.reset(); }
    virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) = 0;
    virtual int GetRecordSize() = 0;
    virtual void GetBookmarkData(const TRecordBuffer buffer, TBookmark& data) = 0;
    virtual void SetBookmarkData(TRecordBuffer buffer, const TBookmark& data) = 0;
    virtual TBookmarkFlag GetBookmarkFlag(const TRecordBuffer buffer) = 0;
    virtual void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) = 0;
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool IsCursorOpen() = 0;
    virtual void InternalInitFieldDefs() = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalGotoBookmark(const TBookmark& bookmark) = 0;
    virtual void InternalSetToRecord(TRecordBuffer buffer) = 0;
    virtual void InternalInitRecord(TRecordBuffer buffer) = 0;
    virtual void InternalPost() = 0;
    virtual void InternalDelete() = 0;
    virtual void InternalAddRecord(const TRecordBuffer buffer, bool append) = 0;
    virtual void InternalEdit() {}
    virtual void InternalInsert() {}
    virtual void InternalCancel() {}
    virtual void InternalRefresh() {}
    virtual void InternalHandleException() {}
    virtual void ClearCalcFields(TRecordBuffer) {}
    virtual int GetRecordCount() { return -1; }
    virtual int GetRecNo() { return -1; }
    virtual bool GetCanModify() { return true; }
    virtual TDataSource* GetDataSource() { return nullptr; }
    virtual void SetFilterText(const std::string& text) { filterText_ = text; }

    // Events, overridable.
    virtual void DoBeforeOpen() { fire(BeforeOpen); }
    virtual void DoAfterOpen() { fire(AfterOpen); }
    virtual void DoBeforeClose() { fire(BeforeClose); }
    virtual void DoAfterClose() { fire(AfterClose); }
    virtual void DoBeforeInsert() { fire(BeforeInsert); }
    virtual void DoAfterInsert() { fire(AfterInsert); }
    virtual void DoBeforeEdit() { fire(BeforeEdit); }
    virtual void DoAfterEdit() { fire(AfterEdit); }
    virtual void DoBeforePost() { fire(BeforePost); }
    virtual void DoAfterPost() { fire(AfterPost); }
    virtual void DoBeforeCancel() { fire(BeforeCancel); }
    virtual void DoAfterCancel() { fire(AfterCancel); }
    virtual void DoBeforeDelete() { fire(BeforeDelete); }
    virtual void DoAfterDelete() { fire(AfterDelete); }
    virtual void DoBeforeScroll() { fire(BeforeScroll); }
    virtual void DoAfterScroll() { fire(AfterScroll); }
    virtual void DoOnNewRecord() { fire(OnNewRecord); }
    virtual void DoOnCalcFields() { fire(OnCalcFields); }

    // Buffers. ActiveBuffer is the current record's; CalcBuffer the one whose calculated fields
    // are being computed (in dsCalcFields); TempBuffer a spare one for look-ups.
    TRecordBuffer ActiveBuffer() const { return buffers_[activeRecord_].get(); }
    TRecordBuffer CalcBuffer() const { return calcBuffer_; }
    TRecordBuffer TempBuffer() const { return buffers_[recordCount_].get(); }
    TRecordBuffer Buffer(int i) const { return buffers_[i].get(); }
    int BufferCount() const { return bufferCount_; }
    int ActiveRecord() const { return activeRecord_; }
    int BufferedRecords() const { return recordCount_; }
    // Bytes of the calculated-field area: per calculated field a presence byte and the value.
    int CalcFieldsSize() const { return calcFieldsSize_; }

    // Reads a calculated field's slot of buffer (false when no value), and writes it.
    bool GetCalcFieldData(const TRecordBuffer calcArea, const TField* field, void* data) const;
    void SetCalcFieldData(TRecordBuffer calcArea, const TField* field, const void* data);
    // Computes the calculated fields of buffer in dsCalcFields.
    void GetCalcFields(TRecordBuffer buffer);
    // Temporary states (dsFilter, dsCalcFields, ...) around a callback; the result is the state
    // to restore.
    TDataSetState SetTempState(TDataSetState value);
    void RestoreState(TDataSetState value);
    void SetState(TDataSetState value);
    void SetModified(bool b) { modified_ = b; }

    // The fields' life at open and close: default fields from the definitions, binding (field
    // numbers and calculated-field offsets), and removal of default fields.
    void CreateFields();
    void BindFields(bool binding);
    void DestroyFields();
    void InitFieldDefsFromFields();

    void UpdateCursorPos();
    void CursorPosChanged() { currentRecord_ = -1; }
    // Checks that may throw: closed dataset, read-only dataset.
    void CheckCanModify();

  private:
    friend class TDataSource;
    friend class TDataLink;
    friend class TField;

    void fire(const TDataSetNotifyEvent& e) {
        if (e) e(*this);
    }
    void openCursor();
    void closeCursor();
    void setBufListSize(int value);
    void setBufferCount(int value);
    void updateBufferCount();
    bool getNextRecord();
    bool getPriorRecord();
    int getNextRecords();
    int getPriorRecords();
    void setCurrentRecord(int index);
    void activateBuffers();
    void clearBuffers();
    void moveBuffer(int curIndex, int newIndex);
    void initRecord(TRecordBuffer buffer);
    void beginInsertAppend();
    void endInsertAppend();
    void checkOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& errorEvent);
    void doInternalEdit() { InternalEdit(); }
    void doInternalPost() { InternalPost(); }
    void doInternalDelete() { InternalDelete(); }
    void calculateFields(TRecordBuffer buffer);
    void addRecord(const std::vector<Variant>& values, bool append);
    void registerDataSource(TDataSource* source);
    void unregisterDataSource(TDataSource* source);

    TDataSetState state_ = dsInactive;
    TFieldDefs fieldDefs_;
    std::vector<std::unique_ptr<TField>> fields_;
    bool defaultFields_ = false;
    bool autoCalcFields_ = true;
    int calcFieldsSize_ = 0;

    std::vector<std::unique_ptr<uint8_t[]>> buffers_;  // bufferCount_ + 1 once open
    int bufferCount_ = 0;
    int recordCount_ = 0;
    int activeRecord_ = 0;
    int currentRecord_ = -1;
    TRecordBuffer calcBuffer_ = nullptr;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;

    std::string filterText_;
    bool filtered_ = false;
    TFilterOptions filterOptions_ = 0;

    std::vector<TDataSource*> dataSources_;
    int disableCount_ = 0;
    TDataSetState disableState_ = dsInactive;
    TDataEvent enableEvent_ = deDataSetChange;
};
