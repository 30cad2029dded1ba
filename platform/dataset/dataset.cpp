/*
 * Implements the record cursor that dataset classes share: opening and closing, a sliding window
 * of record buffers, navigation, bookmarks, editing and event delivery to data sources. buffers_
 * holds bufferCount_ + 1 buffers. The first recordCount_ form the window and activeRecord_ indexes
 * the current row; the buffer at recordCount_ is the spare that GetRecord reads into before
 * moveBuffer rotates it into place. currentRecord_ tells which row the cursor stands on (-1 for
 * none), and setCurrentRecord repositions the cursor before each read. SetState and DataEvent let
 * sources and links follow; SetTempState and RestoreState change the state silently.
 */
#include "platform/dataset/dataset.h"

#include <algorithm>
#include <cstring>

#include "platform/dataset/data_source.h"
#include "platform/dataset/field_classes.h"

TDataSet::TDataSet() = default;

// Each SetDataSet(nullptr) unregisters its source and shortens dataSources_, so the loop ends. The
// fields then lose their back-pointer before the field list is destroyed.
TDataSet::~TDataSet() {
    // Derived classes have closed the dataset; what is left is to let go of the data sources.
    while (!dataSources_.empty()) dataSources_.back()->SetDataSet(nullptr);
    for (auto& f : fields_) f->dataSet_ = nullptr;
}

// Opening and closing.

void TDataSet::SetActive(bool value) {
    if (value == Active()) return;
    // SetState(dsBrowse) broadcasts deUpdateState, so links become active only after the first
    // window has been read.
    if (value) {
        DoBeforeOpen();
        try {
            openCursor();
            SetState(dsBrowse);
        } catch (...) {
            // A failed open leaves the dataset closed.
            state_ = dsInactive;
            // A failed open sets the state directly, without an event, and ignores errors from
            // closeCursor, so the exception from the open is the one rethrown.
            try {
                closeCursor();
            } catch (...) {
            }
            throw;
        }
        DoAfterOpen();
        // DoAfterScroll runs only when at least one record was read.
        if (!IsEmpty()) DoAfterScroll();
    } else {
        DoBeforeClose();
        // The state goes inactive before the cursor closes, so links drop out before the buffers
        // are freed.
        SetState(dsInactive);
        closeCursor();
        DoAfterClose();
    }
}

void TDataSet::openCursor() {
    // defaultFields_ is true when no fields were set up before opening.
    defaultFields_ = fields_.empty();
    InternalOpen();
    // The cursor must already be open, because updateBufferCount does nothing otherwise; this
    // sizes the buffers before the first read.
    updateBufferCount();
    clearBuffers();
    // The cursor stands before the first record: read the first window of records.
    getNextRecords();
    bof_ = true;
    // Opening always sets bof_, and sets eof_ only when no record was read.
    eof_ = recordCount_ == 0;
}

void TDataSet::closeCursor() {
    setBufListSize(0);
    // bufferCount_ goes to 0 so that setBufferCount, which returns early when the count is
    // unchanged, allocates buffers again at the next open.
    bufferCount_ = 0;
    clearBuffers();
    if (IsCursorOpen()) InternalClose();
    modified_ = false;
}

void TDataSet::SetState(TDataSetState value) {
    if (state_ == value) return;
    state_ = value;
    // Every real state change clears modified_ and notifies the data sources.
    modified_ = false;
    DataEvent(deUpdateState, nullptr);
}

TDataSetState TDataSet::SetTempState(TDataSetState value) {
    TDataSetState saved = state_;
    // Sends no event and keeps modified_; callers pair it with RestoreState around short work such
    // as calculating fields.
    state_ = value;
    return saved;
}

void TDataSet::RestoreState(TDataSetState value) { state_ = value; }

void TDataSet::CheckActive() {
    if (!Active()) DatabaseError(dbmsg::DataSetClosed);
}

void TDataSet::CheckInactive() {
    if (Active()) DatabaseError(dbmsg::DataSetOpen);
}

void TDataSet::CheckCanModify() {
    if (!GetCanModify()) DatabaseError(dbmsg::DataSetReadOnly);
}

// Fields.

TField* TDataSet::FindField(const std::string& name) const {
    for (const auto& f : fields_) {
        if (SameName(f->FieldName(), name)) return f.get();
    }
    return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) const {
    TField* f = FindField(name);
    // Raises FieldNotFound instead of returning null.
    if (!f) DatabaseErrorFmt(dbmsg::FieldNotFound, {name});
    return *f;
}

std::vector<TField*> TDataSet::GetFieldList(const std::string& names) const {
    std::vector<TField*> list;
    // Any unknown name raises an error, so no partial list is ever returned.
    for (const auto& name : SplitFieldNames(names)) list.push_back(&FieldByName(name));
    return list;
}

TField& TDataSet::AddField(std::unique_ptr<TField> field) {
    // Fields may be added only while the dataset is closed, and a name that is already present
    // raises DuplicateFieldName.
    CheckInactive();
    if (FindField(field->FieldName())) {
        DatabaseErrorFmt(dbmsg::DuplicateFieldName, {field->FieldName()});
    }
    field->dataSet_ = this;
    fields_.push_back(std::move(field));
    return *fields_.back();
}

void TDataSet::CreateFields() {
    for (int i = 0; i < fieldDefs_.Count(); ++i) {
        auto field = fieldDefs_[i].CreateField();
        // A def for which CreateField returns nothing gets no field. Unlike AddField, this does
        // not check names for duplicates.
        if (!field) continue;
        field->dataSet_ = this;
        fields_.push_back(std::move(field));
    }
}

void TDataSet::BindFields(bool binding) {
    // Unbinding only resets the size of the calculated area to 0.
    calcFieldsSize_ = 0;
    for (auto& f : fields_) {
        if (!binding) continue;
        if (f->FieldKind() == fkData || f->FieldKind() == fkInternalCalc) {
            int i = fieldDefs_.IndexOf(f->FieldName());
            if (i < 0) DatabaseErrorFmt(dbmsg::FieldNotFound, {f->FieldName()});
            // Data fields and internally calculated fields take the FieldNo of the def with the
            // same name; a field with no such def raises FieldNotFound.
            f->SetFieldNo(fieldDefs_[i].FieldNo);
        } else {
            // Calculated fields: a presence byte and the native value in the calculated area.
            f->SetFieldNo(-1);
            f->offset_ = calcFieldsSize_;
            // Each slot is one presence byte plus DataSize value bytes, with a negative size
            // counting as 0. Calculated fields of DataSize 8 and 4 get offsets 0 and 9, and
            // calcFieldsSize_ ends at 14.
            calcFieldsSize_ += 1 + std::max(f->DataSize(), 0);
        }
    }
}

void TDataSet::DestroyFields() { fields_.clear(); }

void TDataSet::InitFieldDefsFromFields() {
    fieldDefs_.Clear();
    for (auto& f : fields_) {
        if (f->FieldKind() != fkData) continue;
        // Only data fields become defs, and only string fields keep their size.
        int size = f->DataType() == ftString ? f->Size() : 0;
        fieldDefs_.Add(f->FieldName(), f->DataType(), size, f->Required());
    }
}

bool TDataSet::GetCalcFieldData(const TRecordBuffer calcArea, const TField* field,
                                void* data) const {
    const uint8_t* slot = calcArea + field->Offset();
    // A presence byte of 0 means the value is null; a null data pointer only tests presence.
    if (slot[0] == 0) return false;
    if (data) std::memcpy(data, slot + 1, field->DataSize());
    return true;
}

void TDataSet::SetCalcFieldData(TRecordBuffer calcArea, const TField* field, const void* data) {
    uint8_t* slot = calcArea + field->Offset();
    // Storing null clears the presence byte and zeroes the value bytes.
    slot[0] = data ? 1 : 0;
    if (data) {
        std::memcpy(slot + 1, data, field->DataSize());
    } else {
        std::memset(slot + 1, 0, field->DataSize());
    }
}

void TDataSet::GetCalcFields(TRecordBuffer buffer) {
    // Does nothing when there are no calculated fields. While the state is dsCalcFields,
    // calcBuffer_ names the buffer being calculated, and the saved state comes back even when a
    // handler throws.
    if (calcFieldsSize_ == 0) return;
    TDataSetState saved = SetTempState(dsCalcFields);
    calcBuffer_ = buffer;
    try {
        ClearCalcFields(buffer);
        calculateFields(buffer);
    } catch (...) {
        RestoreState(saved);
        throw;
    }
    RestoreState(saved);
}

void TDataSet::calculateFields(TRecordBuffer) { DoOnCalcFields(); }

// Buffers.

void TDataSet::setBufListSize(int value) {
    int have = static_cast<int>(buffers_.size());
    if (value > have) {
        // Growing adds new buffers at the end and shrinking frees them from the end, so the front
        // buffers keep their records.
        for (int i = have; i < value; ++i) buffers_.push_back(AllocRecordBuffer());
    } else {
        for (int i = have - 1; i >= value; --i) FreeRecordBuffer(buffers_[i]);
        buffers_.resize(value);
    }
}

void TDataSet::updateBufferCount() {
    if (!IsCursorOpen()) return;
    // The window is as large as the largest BufferCount of any link of any data source, and at
    // least 1; nothing changes while the cursor is closed.
    int count = 1;
    for (TDataSource* source : dataSources_) {
        for (TDataLink* link : source->links_) count = std::max(count, link->BufferCount());
    }
    setBufferCount(count);
}

void TDataSet::setBufferCount(int value) {
    if (value == bufferCount_) return;
    // One more buffer than the window: the spare one that reads go into.
    setBufListSize(value + 1);
    int old = bufferCount_;
    bufferCount_ = value;
    if (recordCount_ > value) {
        // The window shrinks: keep the active record inside it.
        int drop = std::max(0, activeRecord_ - value + 1);
        for (int i = 0; i < drop; ++i) moveBuffer(0, recordCount_ - 1);
        activeRecord_ -= drop;
        recordCount_ = value;
        // CursorPosChanged is called when currentRecord_ lies at or past the new size.
        if (currentRecord_ >= value) CursorPosChanged();
    }
    // A window that grows while already in use (old above 0) is filled after the active row and
    // then before it.
    if (old > 0 && value > old && Active() && recordCount_ > 0) {
        getNextRecords();
        getPriorRecords();
    }
}

void TDataSet::moveBuffer(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    // Rotates one buffer from curIndex to newIndex; the buffers in between move one place and keep
    // their order.
    auto buf = std::move(buffers_[curIndex]);
    if (curIndex < newIndex) {
        for (int i = curIndex; i < newIndex; ++i) buffers_[i] = std::move(buffers_[i + 1]);
    } else {
        for (int i = curIndex; i > newIndex; --i) buffers_[i] = std::move(buffers_[i - 1]);
    }
    buffers_[newIndex] = std::move(buf);
}

void TDataSet::activateBuffers() {
    // Sets up the window after the first record has been read into buffer 0, with neither bof_ nor
    // eof_ set.
    recordCount_ = 1;
    activeRecord_ = 0;
    currentRecord_ = 0;
    bof_ = false;
    eof_ = false;
}

void TDataSet::clearBuffers() {
    recordCount_ = 0;
    activeRecord_ = 0;
    // With currentRecord_ at -1 the cursor stands on no row of the window, so the next
    // setCurrentRecord always repositions it.
    currentRecord_ = -1;
    bof_ = true;
    eof_ = true;
}

void TDataSet::setCurrentRecord(int index) {
    if (currentRecord_ == index) return;
    TRecordBuffer buffer = buffers_[index].get();
    // Rows flagged bfCurrent or bfInserted go to InternalSetToRecord; a bfBOF row moves the cursor
    // to the start, and a bfEOF row to the end.
    switch (GetBookmarkFlag(buffer)) {
        case bfCurrent:
        case bfInserted:
            InternalSetToRecord(buffer);
            break;
        case bfBOF:
            InternalFirst();
            break;
        case bfEOF:
            InternalLast();
            break;
    }
    currentRecord_ = index;
}

void TDataSet::UpdateCursorPos() {
    if (recordCount_ > 0) setCurrentRecord(activeRecord_);
}

bool TDataSet::getNextRecord() {
    TGetMode mode = gmNext;
    if (recordCount_ > 0) {
        // Puts the cursor on the last row, so gmNext reads the record after it into the spare
        // buffer at recordCount_.
        setCurrentRecord(recordCount_ - 1);
        // The record being inserted is not in the cursor yet: the cursor's current record is
        // the next one.
        if (state_ == dsInsert && currentRecord_ == activeRecord_ &&
            GetBookmarkFlag(ActiveBuffer()) == bfCurrent) {
            mode = gmCurrent;
        }
    }
    bool ok = GetRecord(buffers_[recordCount_].get(), mode, true) == grOK;
    if (ok) {
        // A read into an empty window starts the window, and a window with room grows by one row.
        // When the window is full, the oldest row rotates into the spare slot; activeRecord_ keeps
        // its index, so from the last row it now names the record just read.
        if (recordCount_ == 0) {
            activateBuffers();
        } else if (recordCount_ < bufferCount_) {
            ++recordCount_;
        } else {
            moveBuffer(0, recordCount_);
        }
        currentRecord_ = recordCount_ - 1;
    } else {
        // A failed read leaves the window unchanged and calls CursorPosChanged.
        CursorPosChanged();
    }
    return ok;
}

bool TDataSet::getPriorRecord() {
    if (recordCount_ > 0) setCurrentRecord(0);
    // gmPrior reads the record before row 0 into the spare buffer.
    bool ok = GetRecord(buffers_[recordCount_].get(), gmPrior, true) == grOK;
    if (ok) {
        if (recordCount_ == 0) {
            activateBuffers();
        } else {
            // The new record rotates to row 0. With room in the window, activeRecord_ rises with
            // the count and so stays on the same record. With a full window, the last row drops
            // into the spare slot and activeRecord_ keeps its index.
            moveBuffer(recordCount_, 0);
            if (recordCount_ < bufferCount_) {
                ++recordCount_;
                ++activeRecord_;
            }
        }
        currentRecord_ = 0;
    } else {
        CursorPosChanged();
    }
    return ok;
}

int TDataSet::getNextRecords() {
    // Reads until the window is full or the cursor runs out of records, and returns how many were
    // read.
    int n = 0;
    while (recordCount_ < bufferCount_ && getNextRecord()) ++n;
    return n;
}

int TDataSet::getPriorRecords() {
    int n = 0;
    while (recordCount_ < bufferCount_ && getPriorRecord()) ++n;
    return n;
}

void TDataSet::Resync(TResyncMode mode) {
    // rmExact needs the cursor's own record and raises RecordNotFound if it is missing. Without
    // rmExact, the current, next or prior record is taken, and when none exists the window is
    // emptied.
    if (mode & rmExact) {
        CursorPosChanged();
        if (GetRecord(buffers_[recordCount_].get(), gmCurrent, true) != grOK) {
            DatabaseError(dbmsg::RecordNotFound);
        }
    } else if (GetRecord(buffers_[recordCount_].get(), gmCurrent, false) != grOK &&
               GetRecord(buffers_[recordCount_].get(), gmNext, false) != grOK &&
               GetRecord(buffers_[recordCount_].get(), gmPrior, false) != grOK) {
        clearBuffers();
        DataEvent(deDataSetChange, nullptr);
        return;
    }
    // Sets how many rows to read before the found record: half the window for rmCenter (4 for a
    // window of 10), otherwise activeRecord_, so the record keeps its row.
    int count = (mode & rmCenter) ? (bufferCount_ - 1) / 2 : activeRecord_;
    // The found record moves from the spare slot to row 0 as a one-row window, and the full window
    // is rebuilt around it.
    moveBuffer(recordCount_, 0);
    activateBuffers();
    try {
        while (count > 0 && getPriorRecord()) --count;
        getNextRecords();
        getPriorRecords();
    } catch (...) {
        // Links are told about the new window even when a read throws.
        DataEvent(deDataSetChange, nullptr);
        throw;
    }
    DataEvent(deDataSetChange, nullptr);
}

// Navigation.

void TDataSet::First() {
    CheckBrowseMode();
    DoBeforeScroll();
    // The window is emptied and the cursor moved to before the first record, so getNextRecord
    // reads that record; bof_ ends true even after an error.
    clearBuffers();
    try {
        InternalFirst();
        getNextRecord();
        getNextRecords();
    } catch (...) {
        bof_ = true;
        DataEvent(deDataSetChange, nullptr);
        throw;
    }
    bof_ = true;
    DataEvent(deDataSetChange, nullptr);
    DoAfterScroll();
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    clearBuffers();
    try {
        // Works like First in reverse: the window fills backwards from the last record, and eof_
        // ends true.
        InternalLast();
        getPriorRecord();
        getPriorRecords();
    } catch (...) {
        eof_ = true;
        DataEvent(deDataSetChange, nullptr);
        throw;
    }
    eof_ = true;
    DataEvent(deDataSetChange, nullptr);
    DoAfterScroll();
}

int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int result = 0;
    DoBeforeScroll();
    // Nothing moves when the dataset is already at the end in the requested direction, though
    // DoBeforeScroll has already run; result then stays 0.
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = false;
        eof_ = false;
        int scrollCount = 0;
        // Tells links how far the window slid so they can keep their parts in place; this is sent
        // even when a read throws.
        auto finish = [&] {
            DataEvent(deDataSetScroll,
                      reinterpret_cast<const void*>(static_cast<intptr_t>(scrollCount)));
        };
        try {
            while (distance > 0) {
                if (activeRecord_ < recordCount_ - 1) {
                    ++activeRecord_;
                } else {
                    // Inside the window only activeRecord_ moves. At the last row, a read slides a
                    // full window one place forward, counted as -1, while a window with room just
                    // grows. With a full window of 3, activeRecord_ 2 and distance 2, two reads
                    // give scrollCount -2 and result 2.
                    int shift = recordCount_ < bufferCount_ ? 0 : 1;
                    if (getNextRecord()) {
                        scrollCount -= shift;
                    } else {
                        eof_ = true;
                        break;
                    }
                }
                --distance;
                ++result;
            }
            while (distance < 0) {
                if (activeRecord_ > 0) {
                    --activeRecord_;
                } else {
                    // Moving backwards, each slide counts +1, and reaching the first record sets
                    // bof_. result is then negative, and falls short of distance when the start is
                    // reached.
                    int shift = recordCount_ < bufferCount_ ? 0 : 1;
                    if (getPriorRecord()) {
                        scrollCount += shift;
                    } else {
                        bof_ = true;
                        break;
                    }
                }
                ++distance;
                --result;
            }
        } catch (...) {
            finish();
            throw;
        }
        finish();
        DoAfterScroll();
    }
    return result;
}

// The base class ignores the record number.
void TDataSet::SetRecNo(int) {}

// Bookmarks.

TBookmark TDataSet::Bookmark() {
    TBookmark b;
    // A bookmark comes only from a real cursor record in browse, edit or insert state; in every
    // other case an empty one is returned.
    bool available = (state_ == dsBrowse || state_ == dsEdit || state_ == dsInsert) &&
                     recordCount_ > 0 && GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
    if (available) GetBookmarkData(ActiveBuffer(), b);
    return b;
}

void TDataSet::SetBookmark(const TBookmark& bookmark) {
    CheckBrowseMode();
    DoBeforeScroll();
    InternalGotoBookmark(bookmark);
    // rmExact raises RecordNotFound when the bookmark's record is gone, and rmCenter places the
    // record in the middle of the window.
    Resync(rmExact | rmCenter);
    DoAfterScroll();
}

// The base class treats no bookmark as valid.
bool TDataSet::BookmarkValid(const TBookmark&) { return false; }

// In the base class every pair of bookmarks compares as equal.
int TDataSet::CompareBookmarks(const TBookmark&, const TBookmark&) { return 0; }

// Editing.

void TDataSet::CheckBrowseMode() {
    CheckActive();
    // Links get deCheckBrowseMode first, and then UpdateRecord writes any pending edits. A
    // modified record is posted and an untouched one is cancelled. In set-key state, Post only
    // runs UpdateRecord, because it returns early outside edit and insert.
    DataEvent(deCheckBrowseMode, nullptr);
    switch (state_) {
        case dsEdit:
        case dsInsert:
            UpdateRecord();
            if (modified_) {
                Post();
            } else {
                Cancel();
            }
            break;
        case dsSetKey:
            Post();
            break;
        default:
            break;
    }
}

void TDataSet::UpdateRecord() {
    if (state_ != dsEdit && state_ != dsInsert && state_ != dsSetKey) {
        // Outside edit, insert and set-key state there is no pending record to update.
        DatabaseError(dbmsg::NotEditing);
    }
    // Each active link runs UpdateRecord, and through it UpdateData.
    DataEvent(deUpdateRecord, nullptr);
}

void TDataSet::checkOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& errorEvent) {
    // EAbort passes straight through. For other Exception types the error event may choose the
    // action: daFail rethrows, daAbort becomes EAbort, and any other action runs the operation
    // again.
    for (;;) {
        try {
            // Before each attempt, the cursor is put back on the active row.
            UpdateCursorPos();
            (this->*operation)();
            return;
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            TDataAction action = daFail;
            if (errorEvent) errorEvent(*this, e, action);
            if (action == daFail) throw;
            if (action == daAbort) throw EAbort();
        }
    }
}

void TDataSet::Edit() {
    if (state_ == dsEdit || state_ == dsInsert) return;
    // An empty dataset has nothing to edit, so Edit starts an insert instead.
    if (recordCount_ == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeEdit();
    checkOperation(&TDataSet::doInternalEdit, OnEditError);
    // Calculated fields are refreshed before links see dsEdit and deRecordChange.
    GetCalcFields(ActiveBuffer());
    SetState(dsEdit);
    DataEvent(deRecordChange, nullptr);
    DoAfterEdit();
}

void TDataSet::initRecord(TRecordBuffer buffer) {
    InternalInitRecord(buffer);
    ClearCalcFields(buffer);
    // New rows are flagged bfInserted; Insert and Append then change the flag or bookmark to suit
    // the position.
    SetBookmarkFlag(buffer, bfInserted);
}

void TDataSet::beginInsertAppend() {
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    DoBeforeScroll();
}

void TDataSet::endInsertAppend() {
    SetState(dsInsert);
    try {
        DoOnNewRecord();
    } catch (...) {
        // When OnNewRecord fails, the new row is dropped: the state goes back to browse, the
        // window is rebuilt, and the error is rethrown.
        UpdateCursorPos();
        SetState(dsBrowse);
        Resync(0);
        throw;
    }
    // Values set by OnNewRecord do not count as changes, so CheckBrowseMode cancels a new record
    // nobody touched.
    modified_ = false;
    DataEvent(deDataSetChange, nullptr);
    DoAfterInsert();
    DoAfterScroll();
}

void TDataSet::Insert() {
    beginInsertAppend();
    TBookmark oldCurrent = Bookmark();
    // The spare buffer becomes the active row, which shifts that row and every row after it down
    // one place; a full window then loses its last row to the spare slot.
    moveBuffer(recordCount_, activeRecord_);
    TRecordBuffer buffer = ActiveBuffer();
    initRecord(buffer);
    // In an empty dataset the new row is marked as lying before the first record; otherwise it
    // carries the bookmark of the row it is inserted before.
    if (recordCount_ == 0) {
        SetBookmarkFlag(buffer, bfBOF);
    } else {
        // The new record goes before the one that was current.
        SetBookmarkData(buffer, oldCurrent);
    }
    if (recordCount_ < bufferCount_) ++recordCount_;
    InternalInsert();
    endInsertAppend();
}

void TDataSet::Append() {
    beginInsertAppend();
    // Append empties the window and starts it with the new row alone at row 0, flagged bfEOF.
    // getPriorRecords then reads the last records before it, each one raising activeRecord_, so
    // the new row ends at the bottom of the window.
    clearBuffers();
    TRecordBuffer buffer = buffers_[0].get();
    initRecord(buffer);
    SetBookmarkFlag(buffer, bfEOF);
    recordCount_ = 1;
    bof_ = false;
    getPriorRecords();
    InternalInsert();
    endInsertAppend();
}

void TDataSet::Post() {
    UpdateRecord();
    // UpdateRecord raises an error outside edit, insert and set-key state; in set-key state, Post
    // stops right after it.
    if (state_ != dsEdit && state_ != dsInsert) return;
    DataEvent(deCheckBrowseMode, nullptr);
    DoBeforePost();
    checkOperation(&TDataSet::doInternalPost, OnPostError);
    SetState(dsBrowse);
    // After posting, the window is rebuilt around the cursor's record, with the active row kept in
    // place.
    Resync(0);
    DoAfterPost();
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    DataEvent(deCheckBrowseMode, nullptr);
    DoBeforeCancel();
    // Only a cancelled insert removes a row, so only that case raises the scroll events.
    bool scrollEvents = state_ == dsInsert;
    if (scrollEvents) DoBeforeScroll();
    UpdateCursorPos();
    InternalCancel();
    SetState(dsBrowse);
    Resync(0);
    DoAfterCancel();
    if (scrollEvents) DoAfterScroll();
}

void TDataSet::Delete() {
    CheckActive();
    // Deleting a row that is being inserted, or a set-key record, means cancelling it.
    if (state_ == dsInsert || state_ == dsSetKey) {
        Cancel();
        return;
    }
    // An empty dataset raises DataSetEmpty.
    if (recordCount_ == 0) DatabaseError(dbmsg::DataSetEmpty);
    CheckCanModify();
    DataEvent(deCheckBrowseMode, nullptr);
    DoBeforeDelete();
    DoBeforeScroll();
    checkOperation(&TDataSet::doInternalDelete, OnDeleteError);
    SetState(dsBrowse);
    Resync(0);
    DoAfterDelete();
    DoAfterScroll();
}

void TDataSet::addRecord(const std::vector<Variant>& values, bool append) {
    beginInsertAppend();
    TBookmark oldCurrent = Bookmark();
    // The values are set in insert state into the spare buffer, moved into the active slot
    // while they are written, and handed to the dataset class as one new record.
    moveBuffer(recordCount_, activeRecord_);
    TRecordBuffer buffer = ActiveBuffer();
    initRecord(buffer);
    if (append || recordCount_ == 0) {
        SetBookmarkFlag(buffer, append ? bfEOF : bfBOF);
    } else {
        SetBookmarkData(buffer, oldCurrent);
    }
    // dsInsert is set without an event, so links see no edit state while the values go in. Values
    // are matched to fields by position: extra values or extra fields are ignored, and a null
    // value leaves the field's initialised value.
    TDataSetState saved = SetTempState(dsInsert);
    try {
        int n = std::min<int>(static_cast<int>(values.size()), FieldCount());
        for (int i = 0; i < n; ++i) {
            if (!values[i].IsNull()) fields_[i]->SetValue(values[i]);
        }
        InternalAddRecord(buffer, append);
    } catch (...) {
        RestoreState(saved);
        // The buffer goes back to the spare slot whether or not the add succeeded; on success,
        // Resync then reads the new record from the cursor.
        moveBuffer(activeRecord_, recordCount_);
        modified_ = false;
        throw;
    }
    RestoreState(saved);
    moveBuffer(activeRecord_, recordCount_);
    modified_ = false;
    Resync(0);
    DoAfterScroll();
}

void TDataSet::AppendRecord(const std::vector<Variant>& values) { addRecord(values, true); }

void TDataSet::InsertRecord(const std::vector<Variant>& values) { addRecord(values, false); }

void TDataSet::Refresh() {
    CheckBrowseMode();
    UpdateCursorPos();
    InternalRefresh();
    Resync(0);
}

// Controls.

void TDataSet::DisableControls() {
    // Calls nest. The first one records the state and makes deDataSetChange the event to send when
    // controls are enabled again.
    if (disableCount_ == 0) {
        disableState_ = state_;
        enableEvent_ = deDataSetChange;
    }
    ++disableCount_;
}

void TDataSet::EnableControls() {
    if (disableCount_ == 0) return;
    // Only the call that brings the count back to 0 delivers anything: deUpdateState if the state
    // changed meanwhile, then the pending event unless the dataset was or is inactive. Extra calls
    // are ignored.
    if (--disableCount_ == 0) {
        if (disableState_ != state_) DataEvent(deUpdateState, nullptr);
        if (disableState_ != dsInactive && state_ != dsInactive) DataEvent(enableEvent_, nullptr);
    }
}

void TDataSet::DataEvent(TDataEvent event, const void* info) {
    switch (event) {
        case deFieldChange: {
            auto* field = static_cast<TField*>(const_cast<void*>(info));
            // A field change is handled even while controls are disabled. A data or internal-calc
            // field marks the record modified, and OnChange runs. Outside set-key state, a change
            // to a data field also recalculates the calculated fields when autoCalcFields_ is on.
            if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) {
                modified_ = true;
            }
            if (field->OnChange) field->OnChange(*field);
            if (state_ != dsSetKey && autoCalcFields_ && calcFieldsSize_ > 0 &&
                field->FieldKind() == fkData) {
                GetCalcFields(ActiveBuffer());
            }
            break;
        }
        default:
            break;
    }
    if (disableCount_ == 0) {
        // A copy: a handler may attach or detach data sources.
        auto sources = dataSources_;
        for (TDataSource* source : sources) source->dataEvent(event, info);
    } else if ((event == deUpdateState && state_ == dsInactive) || event == deLayoutChange) {
        enableEvent_ = deLayoutChange;
    }
}

void TDataSet::registerDataSource(TDataSource* source) {
    dataSources_.push_back(source);
    // A new source may bring links with larger buffer counts.
    updateBufferCount();
}

void TDataSet::unregisterDataSource(TDataSource* source) {
    dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source),
                       dataSources_.end());
}

bool TDataSet::IsLinkedTo(TDataSource* source) {
    // Follows source's dataset and its master sources; linked when the chain reaches this.
    for (int guard = 0; source && guard < 64; ++guard) {
        TDataSet* ds = source->DataSet();
        if (!ds) return false;
        if (ds == this) return true;
        source = ds->DataSource();
    }
    return false;
}

// Searches, filters and blobs of the base class.

bool TDataSet::Locate(const std::string&, const std::vector<Variant>&, TLocateOptions) {
    return false;
}

Variant TDataSet::Lookup(const std::string&, const std::vector<Variant>&, const std::string&) {
    return Variant();
}

// The base class only stores the filter flag and options.
void TDataSet::SetFiltered(bool value) { filtered_ = value; }

void TDataSet::SetFilterOptions(TFilterOptions options) { filterOptions_ = options; }

std::unique_ptr<TBlobStream> TDataSet::CreateBlobStream(TField&, TBlobStreamMode) {
    // Base datasets have no blobs, so this raises NotSupported.
    DatabaseError(dbmsg::NotSupported);
}

int TDataSet::Translate(const char* source, char* dest, bool) {
    // Copies source to dest unchanged, terminator included, and returns its length. memmove lets
    // the two overlap, and a null source gives an empty dest and 0.
    if (!source) {
        if (dest) dest[0] = '\0';
        return 0;
    }
    int n = static_cast<int>(std::strlen(source));
    if (dest && dest != source) std::memmove(dest, source, n + 1);
    return n;
}

// The base class never has a current record to copy.
bool TDataSet::GetCurrentRecord(TRecordBuffer) { return false; }
