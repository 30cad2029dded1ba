/*
 * Keeps a dataset, its data sources and their data links in step. TDataSet calls
 * TDataSource::dataEvent, which updates the source's own state and forwards each event to every
 * attached link. TDataLink::dataEvent turns events into virtual calls such as RecordChanged,
 * DataSetChanged and LayoutChanged, and keeps the link's part of the dataset's record window in
 * firstRecord_. Attaching or detaching a link makes the dataset recompute its window size from the
 * links' BufferCount values. TMasterDataLink turns changes in a master dataset into its
 * OnMasterChange and OnMasterDisable callbacks.
 */
#include "platform/dataset/data_source.h"

#include <algorithm>

#include "platform/dataset/dataset.h"

// TDataSource.

TDataSource::~TDataSource() {
    // SetDataSet(nullptr) unregisters the source from its dataset. Each link's
    // SetDataSource(nullptr) then calls removeLink, which shortens links_, so the loop ends.
    SetDataSet(nullptr);
    while (!links_.empty()) links_.back()->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    // Refuses a dataset whose chain of master sources already leads back to this source, since
    // events would then go round in a circle.
    if (dataSet && IsLinkedTo(dataSet)) DatabaseError(dbmsg::CircularDataLink);
    if (dataSet_) dataSet_->unregisterDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->registerDataSource(this);
    updateState();
}

void TDataSource::SetEnabled(bool b) {
    enabled_ = b;
    updateState();
}

void TDataSource::Edit() {
    if (autoEdit_ && state_ == dsBrowse && dataSet_) dataSet_->Edit();
}

bool TDataSource::IsLinkedTo(TDataSet* dataSet) const {
    // Walks from dataSet to the source it takes master records from, then to that source's
    // dataset, and so on. The guard stops the walk after 64 steps if the chain loops.
    for (int guard = 0; dataSet && guard < 64; ++guard) {
        TDataSource* source = dataSet->DataSource();
        if (!source) return false;
        if (source == this) return true;
        dataSet = source->DataSet();
    }
    return false;
}

void TDataSource::updateState() {
    // Links see dsInactive while the source is disabled or has no dataset, and the dataset's own
    // state otherwise. They hear of a change through deUpdateState before OnStateChange runs.
    TDataSetState value = (enabled_ && dataSet_) ? dataSet_->State() : dsInactive;
    if (value == state_) return;
    state_ = value;
    notifyLinks(deUpdateState, nullptr);
    if (OnStateChange) OnStateChange(*this);
}

void TDataSource::notifyLinks(TDataEvent event, const void* info) {
    // Loops over a copy of the list and skips any link a handler has already detached. Removing a
    // link during an event therefore neither breaks the loop nor reaches the removed link.
    auto links = links_;
    for (TDataLink* link : links) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) {
            link->dataEvent(event, info);
        }
    }
}

void TDataSource::dataEvent(TDataEvent event, const void* info) {
    // State changes get through even while the source is inactive, so it can become active again;
    // every other event is dropped until then.
    if (event == deUpdateState) {
        updateState();
        return;
    }
    if (state_ == dsInactive) return;
    notifyLinks(event, info);
    switch (event) {
        case deFieldChange:
            // For deFieldChange, the info pointer is the TField that changed.
            if (OnDataChange) OnDataChange(*this, static_cast<TField*>(const_cast<void*>(info)));
            break;
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange:
            if (OnDataChange) OnDataChange(*this, nullptr);
            break;
        case deUpdateRecord:
            if (OnUpdateData) OnUpdateData(*this);
            break;
        default:
            break;
    }
}

void TDataSource::addLink(TDataLink* link) {
    links_.push_back(link);
    // The dataset's window must be as large as the largest BufferCount among all links.
    if (dataSet_) dataSet_->updateBufferCount();
}

void TDataSource::removeLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
    if (dataSet_) dataSet_->updateBufferCount();
}

// TDataLink.

TDataLink::~TDataLink() {
    if (dataSource_) dataSource_->removeLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_) dataSource_->removeLink(this);
    dataSource_ = source;
    if (dataSource_) dataSource_->addLink(this);
    // updateState runs after the switch, so Active and Editing reflect the new source.
    updateState();
}

TDataSet* TDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

void TDataLink::updateState() {
    // A link is active only when its source is enabled and the source's state is not dsInactive.
    // Editing also needs the link to be writable and the dataset to be in edit, insert or set-key
    // state, and EditingChanged fires only when that value changes.
    setActive(dataSource_ && dataSource_->Enabled() && dataSource_->State() != dsInactive);
    bool editing = dataSource_ && !readOnly_ &&
                   (dataSource_->State() == dsEdit || dataSource_->State() == dsInsert ||
                    dataSource_->State() == dsSetKey);
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

void TDataLink::setActive(bool value) {
    if (value == active_) return;
    active_ = value;
    // The link's range is fitted to the dataset's window before any ActiveChanged handler reads
    // it.
    if (value) updateRange();
    ActiveChanged();
}

void TDataLink::SetBufferCount(int value) {
    // Counts below 1 become 1. The dataset resizes its window first, so updateRange then works
    // with the new size.
    if (value < 1) value = 1;
    if (value == bufferCount_) return;
    bufferCount_ = value;
    if (dataSource_ && dataSource_->DataSet()) {
        dataSource_->DataSet()->updateBufferCount();
        if (active_) updateRange();
    }
}

void TDataLink::SetReadOnly(bool b) {
    readOnly_ = b;
    updateState();
}

void TDataLink::updateRange() {
    TDataSet* ds = DataSet();
    if (!ds) return;
    // Fits firstRecord_ so that the active record lies inside the link's part and that part lies
    // inside the dataset's window. With activeRecord_ 7, a window of 10, BufferCount 3 and
    // firstRecord_ 0, min is 5 and max is 7, so firstRecord_ becomes 5 and the part covers rows 5
    // to 7. Starting from firstRecord_ 7 instead, it stays 7 and then, since 7 - 7 < 2, steps back
    // to 6.
    int min = std::max(0, ds->activeRecord_ - bufferCount_ + 1);
    int max = std::min(ds->bufferCount_ - bufferCount_, ds->activeRecord_);
    if (firstRecord_ < min) firstRecord_ = min;
    if (firstRecord_ > max) firstRecord_ = max;
    if (firstRecord_ < 0) firstRecord_ = 0;
    if (firstRecord_ != 0 && ds->activeRecord_ - firstRecord_ < bufferCount_ - 1) --firstRecord_;
}

int TDataLink::ActiveRecord() const {
    TDataSet* ds = DataSet();
    // In set-key state the link sees a single record, at index 0.
    if (!ds || dataSource_->State() == dsSetKey) return 0;
    return ds->activeRecord_ - firstRecord_;
}

void TDataLink::SetActiveRecord(int value) {
    TDataSet* ds = DataSet();
    if (!ds || dataSource_->State() == dsSetKey) return;
    ds->activeRecord_ = value + firstRecord_;
}

int TDataLink::RecordCount() const {
    TDataSet* ds = DataSet();
    if (!ds || dataSource_->State() == dsSetKey) return 1;
    // Gives at most BufferCount records, and fewer when the window holds fewer records past
    // firstRecord_.
    return std::min(bufferCount_, ds->recordCount_ - firstRecord_);
}

bool TDataLink::Edit() {
    if (!readOnly_ && dataSource_) dataSource_->Edit();
    // Editing already reflects any state change the dataset made, because that change reaches this
    // link through deUpdateState.
    return editing_;
}

void TDataLink::UpdateRecord() {
    // updating_ stays set while UpdateData writes, so the field changes it causes don't call
    // RecordChanged back. It is cleared on an exception as well.
    updating_ = true;
    try {
        UpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

int TDataLink::MoveBy(int distance) {
    TDataSet* ds = DataSet();
    return ds ? ds->MoveBy(distance) : 0;
}

void TDataLink::DataSetScrolled(int) { DataSetChanged(); }

void TDataLink::RecordChanged(TField*) {}

void TDataLink::dataEvent(TDataEvent event, const void* info) {
    if (event == deUpdateState) {
        updateState();
        return;
    }
    if (!active_) return;
    switch (event) {
        case deFieldChange:
        case deRecordChange:
            if (!updating_) RecordChanged(static_cast<TField*>(const_cast<void*>(info)));
            break;
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange: {
            // Keep the link's part of the window around the active record; info is the
            // number of records the window scrolled by.
            int count = 0;
            if (dataSource_->State() != dsSetKey) {
                int active = DataSet()->activeRecord_;
                // Example: firstRecord_ 2 and BufferCount 3, with info -1 after the window moved
                // one place forward. Then first is 1 and last is 3; with the active record at 4,
                // count is 1, firstRecord_ is 2 again, and DataSetScrolled gets 1.
                int first = firstRecord_ + static_cast<int>(reinterpret_cast<intptr_t>(info));
                int last = first + bufferCount_ - 1;
                if (active > last) {
                    count = active - last;
                } else if (active < first) {
                    count = active - first;
                }
                firstRecord_ = first + count;
            }
            if (event == deDataSetChange) {
                DataSetChanged();
            } else if (event == deDataSetScroll) {
                DataSetScrolled(count);
            } else {
                LayoutChanged();
            }
            break;
        }
        case deUpdateRecord:
            UpdateRecord();
            break;
        case deCheckBrowseMode:
            CheckBrowseMode();
            break;
        default:
            break;
    }
}

// TMasterDataLink.

void TMasterDataLink::SetFieldNames(const std::string& names) {
    if (names == fieldNames_) return;
    fieldNames_ = names;
    // Runs ActiveChanged again so that fields_ is rebuilt for the new names.
    ActiveChanged();
}

void TMasterDataLink::ActiveChanged() {
    fields_.clear();
    // GetFieldList raises an error for any name the master lacks.
    if (Active()) fields_ = DataSet()->GetFieldList(fieldNames_);
    // Nothing is reported while the detail dataset is closed. Otherwise an active link with fields
    // calls OnMasterChange, and any other case calls OnMasterDisable.
    if (!detail_->Active()) return;
    if (Active() && !fields_.empty()) {
        if (OnMasterChange) OnMasterChange();
    } else if (OnMasterDisable) {
        OnMasterDisable();
    }
}

void TMasterDataLink::CheckBrowseMode() {
    if (detail_->Active()) detail_->CheckBrowseMode();
}

void TMasterDataLink::RecordChanged(TField* field) {
    if (DataSource()->State() == dsSetKey || !detail_->Active() || fields_.empty()) return;
    // A null field means the whole record changed; a named field matters only when it is one of
    // the master fields.
    if (field && std::find(fields_.begin(), fields_.end(), field) == fields_.end()) return;
    if (OnMasterChange) OnMasterChange();
}
