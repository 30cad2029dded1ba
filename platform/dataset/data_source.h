#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dataset/db_types.h"

class TDataSet;
class TDataLink;
class TField;
class TDataSource;

using TDataChangeEvent = std::function<void(TDataSource&, TField*)>;
using TDataSourceNotifyEvent = std::function<void(TDataSource&)>;

// Connects a dataset to its data links (grids, edits, detail datasets) and passes the
// dataset's events on to them.
class TDataSource {
  public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;
    ~TDataSource();

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool b);
    // Whether a data link may put the dataset into edit state on its own.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool b) { autoEdit_ = b; }
    // The dataset's state as the links see it: dsInactive when disabled or without a dataset.
    TDataSetState State() const { return state_; }
    // Puts the dataset into edit state when AutoEdit allows it and it is browsing.
    void Edit();
    // Whether dataSet, or a master of it, takes its master records from this source.
    bool IsLinkedTo(TDataSet* dataSet) const;

    TDataChangeEvent OnDataChange;
    TDataSourceNotifyEvent OnStateChange;
    TDataSourceNotifyEvent OnUpdateData;

  private:
    friend class TDataSet;
    friend class TDataLink;

    void dataEvent(TDataEvent event, const void* info);
    void updateState();
    void notifyLinks(TDataEvent event, const void* info);
    void addLink(TDataLink* link);
    void removeLink(TDataLink* link);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
    TDataSetState state_ = dsInactive;
    std::vector<TDataLink*> links_;
};

// One consumer of a data source: sees which records of the dataset's buffer window it shows
// (BufferCount of them, ActiveRecord the current one among them) and hears of every change.
class TDataLink {
  public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // The data source is enabled and its dataset open.
    bool Active() const { return active_; }
    bool Editing() const { return editing_; }
    int BufferCount() const { return bufferCount_; }
    void SetBufferCount(int value);
    // Index of the current record among the records this link shows.
    int ActiveRecord() const;
    void SetActiveRecord(int value);
    // Number of records in the link's part of the buffer window.
    int RecordCount() const;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool b);
    // Puts the dataset into edit state (through the data source); true when it is editing.
    bool Edit();
    // Asks the link to write its pending value into its field (UpdateData).
    void UpdateRecord();
    int MoveBy(int distance);

  protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance);
    virtual void EditingChanged() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* field);
    virtual void UpdateData() {}

  private:
    friend class TDataSource;

    void dataEvent(TDataEvent event, const void* info);
    void updateRange();
    void setActive(bool value);
    void updateState();

    TDataSource* dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
    int bufferCount_ = 1;
    int firstRecord_ = 0;
};

// The link of a detail dataset to its master: knows the master fields and calls OnMasterChange
// when the master moves or one of those fields changes, OnMasterDisable when the master closes.
class TMasterDataLink : public TDataLink {
  public:
    explicit TMasterDataLink(TDataSet* detail) : detail_(detail) {}

    const std::string& FieldNames() const { return fieldNames_; }
    void SetFieldNames(const std::string& names);
    // The master's fields named by FieldNames, while the link is active.
    const std::vector<TField*>& Fields() const { return fields_; }
    TDataSet* Detail() const { return detail_; }

    std::function<void()> OnMasterChange;
    std::function<void()> OnMasterDisable;

  protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void LayoutChanged() override { ActiveChanged(); }
    void RecordChanged(TField* field) override;

  private:
    TDataSet* detail_;
    std::string fieldNames_;
    std::vector<TField*> fields_;
};
