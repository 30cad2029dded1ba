// The dataset class: properties, open and close, the record buffers and their protocol,
// navigation, edit, post, insert and delete, record counts, numbers and bookmarks.
#include "xb_dataset.h"

#include <cstdio>
#include <cstring>

#include "platform/paths/settings_location.h"
#include "xb_alias.h"
#include "xb_dataset_blob.h"
#include "xb_dataset_error.h"
#include "xb_dbfobject.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_messages.h"
#include "xb_scope.h"
#include "xb_text.h"

// Binding.

TXbDataSet::Binding::Binding(TXbDataSet& ds, TRecordBuffer buffer) {
    // A view of the handler over `buffer` is made only outside the filter state and only when
    // there is both a handler and a buffer; otherwise the Binding holds none.
    if (ds.State() != dsFilter && ds.handler_ && buffer)
        view_.emplace(*ds.handler_, reinterpret_cast<char*>(buffer));
}

// Construction and properties.

TXbDataSet::TXbDataSet() : masterLink_(this) {
    // These callbacks capture this, so the index file list and the master link reach back into
    // this dataset when they change.
    indexFiles_.OnChange = [this] { indexFilesChanged(); };
    masterLink_.OnMasterChange = [this] { masterChanged(); };
    masterLink_.OnMasterDisable = [this] { masterDisabled(); };
}

TXbDataSet::~TXbDataSet() {
    try {
        // Close is wrapped so an error while closing cannot leave the destructor.
        Close();
    } catch (...) {
        // A destructor never throws; closing releases the files whatever happens.
    }
}

void TXbDataSet::SetAutoFlush(bool b) {
    // The value is stored even while closed; InternalOpen passes it to every new handler, as it
    // does for the deleted, lock protocol and user settings.
    autoFlush_ = b;
    if (handler_) handler_->SetAutoFlush(b);
}

void TXbDataSet::SetDatabaseName(const std::string& name) {
    if (name == databaseName_) return;
    std::string value = name;
    // Except for the default directory, one trailing backslash is dropped and an alias "name=name"
    // is added when the name has none; "C:\Data\" becomes "C:\Data". The alias is added before the
    // open check, so it is added even when the change is refused.
    if (xbCompareIgnoreCase(value, kDefaultDirectory) != 0) {
        if (!value.empty() && value.back() == '\\') value.pop_back();
        std::string folder;
        if (!xbAliasFolder(value, folder)) xbAliasAdd(value, value);
    }
    if (Active()) xbDatasetError(XbMsg::DatasetOpen);
    databaseName_ = value;
}

void TXbDataSet::SetEncryptionKey(const std::string& key) {
    // The key is read only when a handler is created, so it may change only while closed.
    if (Active()) xbDatasetError(XbMsg::DatasetOpen);
    encryptionKey_ = key;
}

void TXbDataSet::SetLockProtocol(TxbLokProtocol p) {
    lockProtocol_ = p;
    if (handler_) handler_->SetLockProtocol(p);
}

void TXbDataSet::SetMasterSource(TDataSource* source) {
    // Refuses a master that is already linked back to this dataset.
    if (source && IsLinkedTo(source)) xbDatasetError(XbMsg::CircularDatalinks);
    masterLink_.SetDataSource(source);
}

void TXbDataSet::SetReadOnly(bool b) {
    // A dataset opened without write access stays read-only until it is opened again.
    readOnly_ = handler_ ? (b || !openedWritable_) : b;
}

void TXbDataSet::SetTableName(const std::string& name) {
    if (Active()) xbDatasetError(XbMsg::DatasetOpen);
    // A different table name drops the index file list; setting the same name keeps it.
    if (name != tableName_) indexFiles_.Clear();
    tableName_ = name;
}

void TXbDataSet::SetUseDeleted(bool b) {
    useDeleted_ = b;
    if (handler_) handler_->SetDeletedVisible(b);
}

void TXbDataSet::SetUserID(int32_t id) {
    userID_ = id;
    if (handler_) handler_->SetUserNumber(id);
}

std::string TXbDataSet::ResolveFolder() const {
    std::string folder;
    // The default directory means the folder of the running program; otherwise an alias's folder,
    // or else the name itself.
    if (xbCompareIgnoreCase(databaseName_, kDefaultDirectory) == 0) {
        folder = FolderOfFile(paths::programPath());
    } else if (!xbAliasFolder(databaseName_, folder)) {
        folder = databaseName_;
    }
    // A local folder ("/...") takes the local separator, a Windows one "\\".
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        // "/data" becomes "/data/" and "C:\Data" becomes "C:\Data\"; an empty folder stays empty,
        // leaving the table name as it is.
        folder += folder[0] == '/' ? '/' : '\\';
    }
    return folder;
}

void TXbDataSet::SetRecordNumberField(const std::string& name) {
    CheckActive();
    // An empty name passes field number 0 to the handler.
    handler_->SetRecordNumberField(name.empty() ? 0 : handler_->FieldNumberOf(name));
}

void TXbDataSet::CheckActive() {
    // While index definitions are being rebuilt the open check is skipped.
    if (rebuildingIndexDefs_) return;
    if (!Active()) xbDatasetError(XbMsg::DatasetClosed);
}

// Buffers.

std::unique_ptr<uint8_t[]> TXbDataSet::AllocRecordBuffer() {
    return std::make_unique<uint8_t[]>(layout_.bufferSize);
}

int TXbDataSet::GetRecordSize() { return layout_.recordLength; }

uint32_t TXbDataSet::recNoOf(const TRecordBuffer buffer) const {
    uint32_t n;
    // Copied with memcpy because the offset need not be aligned for a uint32_t.
    std::memcpy(&n, buffer + layout_.recNoOffset, sizeof n);
    return n;
}

void TXbDataSet::setRecNoOf(TRecordBuffer buffer, uint32_t n) const {
    std::memcpy(buffer + layout_.recNoOffset, &n, sizeof n);
}

void TXbDataSet::GetBookmarkData(const TRecordBuffer buffer, TBookmark& data) {
    data.assign(reinterpret_cast<const char*>(buffer + layout_.bookmarkOffset), kBookmarkSize);
}

void TXbDataSet::SetBookmarkData(TRecordBuffer, const TBookmark& data) {
    // The bookmark of the record being inserted: the platform's active buffer.
    uint8_t* target = ActiveBuffer() + layout_.bookmarkOffset;
    std::memset(target, 0, kBookmarkSize);
    std::memcpy(target, data.data(), std::min<size_t>(data.size(), kBookmarkSize));
}

TBookmarkFlag TXbDataSet::GetBookmarkFlag(const TRecordBuffer buffer) {
    return static_cast<TBookmarkFlag>(buffer[layout_.flagOffset]);
}

void TXbDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
    buffer[layout_.flagOffset] = static_cast<uint8_t>(flag);
}

void TXbDataSet::ClearCalcFields(TRecordBuffer buffer) {
    std::memset(buffer + layout_.calcOffset, 0, CalcFieldsSize());
}

void TXbDataSet::takeRecord(TRecordBuffer buffer) {
    // Only the record bytes move between the two buffers; calculated fields and the bookkeeping
    // after them stay.
    std::memcpy(buffer, handler_->RecordBuffer(), layout_.recordLength);
}

void TXbDataSet::giveRecord(const TRecordBuffer buffer) {
    std::memcpy(handler_->RecordBuffer(), buffer, layout_.recordLength);
}

// Open and close.

std::unique_ptr<DBFObject> TXbDataSet::createHandler(bool forDefinitions) const {
    if (tableName_.empty()) xbDatasetError(XbMsg::TableNameMissing);
    // The existence test names the full path it looked for in its error.
    const std::string full = ResolveFolder() + WithDefaultExtension(tableName_, ".DBF");
    if (!xbFileExists(full)) {
        throw EXbError(XbMsg::CannotFindFile, {full});
    }
    if (forDefinitions) {
        // A handler for definitions is bound to no dataset; the exclusive and read-only settings
        // are not applied to it.
        return std::make_unique<DBFObject>(full, nullptr, true, false, encryptionKey_);
    }
    return std::make_unique<DBFObject>(full, const_cast<TXbDataSet*>(this), !exclusive_, !readOnly_,
                                       encryptionKey_);
}

void TXbDataSet::InternalOpen() {
    if (!tableName_.empty()) tableName_ = WithDefaultExtension(tableName_, ".DBF");
    // Created before the try, so a failure here has no fields or bindings to undo.
    handler_ = createHandler(false);
    try {
        // Kept for SetReadOnly, which cannot lift read-only on a dataset opened without write
        // access.
        openedWritable_ = !readOnly_;
        handler_->SetAutoFlush(autoFlush_);
        handler_->SetDeletedVisible(useDeleted_);
        handler_->SetReadAhead(false);
        handler_->SetNaturalOrderReadAhead(false);
        handler_->SetLockProtocol(lockProtocol_);
        handler_->SetUserNumber(userID_);

        InternalInitFieldDefs();
        if (DefaultFields()) CreateFields();
        BindFields(true);
        // Each buffer holds the record, the calculated fields, a 4-byte record number, one flag
        // byte and the bookmark. A record of 100 bytes with 20 bytes of calculated fields gives
        // offsets 100, 120, 124 and 125, and a size of 125 plus kBookmarkSize.
        layout_.recordLength = static_cast<int>(handler_->RecordLength());
        layout_.calcOffset = layout_.recordLength;
        layout_.recNoOffset = layout_.calcOffset + CalcFieldsSize();
        layout_.flagOffset = layout_.recNoOffset + 4;
        layout_.bookmarkOffset = layout_.flagOffset + 1;
        layout_.bufferSize = layout_.bookmarkOffset + kBookmarkSize;

        // The filter is set before the first read, and the stored index file list is applied again
        // to the new handler.
        if (Filtered()) applyFilter();
        InternalFirst();
        SetIndexFiles(indexFiles_.Items());
        editInProgress_ = false;
        if (MasterSource()) applyMasterRange();
    } catch (...) {
        // Fields and handler are undone before the rethrow, so a failed open leaves the dataset
        // closed.
        BindFields(false);
        if (DefaultFields()) DestroyFields();
        handler_.reset();
        throw;
    }
}

void TXbDataSet::InternalClose() {
    BindFields(false);
    if (DefaultFields()) DestroyFields();
    handler_.reset();
    // Clears the flags, so a later open starts with no edit and no pending move.
    editInProgress_ = firstPending_ = lastPending_ = false;
}

// Reading records.

void TXbDataSet::InternalFirst() {
    // No record is read here; the first gmNext goes to the first record.
    firstPending_ = true;
    lastPending_ = false;
}

void TXbDataSet::InternalLast() {
    handler_->GotoRecord(xbgo::kLast);
    // The handler already sits on the last record; the next gmPrior reads it, while gmCurrent and
    // gmNext report the end.
    lastPending_ = true;
    firstPending_ = false;
}

TGetResult TXbDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool) {
    // Moves read into the handler's own record and are copied into the platform's buffer;
    // an error of the table, its index or memo file goes up with its own message, never as
    // the end of the table.
    TGetResult result = grOK;
    switch (mode) {
        case gmCurrent:
            if (firstPending_) {
                result = grBOF;
            } else if (lastPending_) {
                result = grEOF;
            } else {
                handler_->GotoRecord(xbgo::kCurrent);
            }
            break;
        case gmNext:
            if (firstPending_) {
                firstPending_ = false;
                handler_->GotoRecord(xbgo::kFirst);
            } else if (lastPending_) {
                result = grEOF;
            } else {
                handler_->GotoRecord(xbgo::kNext);
            }
            break;
        case gmPrior:
            if (firstPending_) {
                result = grBOF;
            } else if (lastPending_) {
                lastPending_ = false;
                // During an insert whose active buffer row is not the first, the handler steps
                // back from where it is instead of jumping to the last record.
                bool insertingBelowFirst = State() == dsInsert && ActiveRecord() != 0;
                handler_->GotoRecord(insertingBelowFirst ? xbgo::kPrior : xbgo::kLast);
            } else {
                handler_->GotoRecord(xbgo::kPrior);
            }
            break;
    }
    if (result != grOK) return result;
    if (handler_->IsEOF()) return grEOF;
    if (handler_->IsBOF()) return grBOF;
    takeRecord(buffer);
    SetBookmarkFlag(buffer, bfCurrent);
    const uint32_t n = static_cast<uint32_t>(handler_->RecordNumber());
    setRecNoOf(buffer, n);
    GetCalcFields(buffer);
    char text[kBookmarkSize + 1];
    // The bookmark is the record number as right-aligned text: record 42 gives eight spaces and
    // "42".
    std::snprintf(text, sizeof text, "%10u", n);
    std::memcpy(buffer + layout_.bookmarkOffset, text, kBookmarkSize);  // the zero byte too
    return grOK;
}

bool TXbDataSet::GetCurrentRecord(TRecordBuffer buffer) {
    // Only a buffer that holds a read record counts; the cursor is brought into line before the
    // record is copied.
    if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != bfCurrent) return false;
    UpdateCursorPos();
    takeRecord(buffer);
    return true;
}

void TXbDataSet::InternalInitRecord(TRecordBuffer buffer) {
    Binding bind(*this, buffer);
    // BlankRecord runs while the Binding lives; record number 0 in the buffer marks a record not
    // yet in the file.
    handler_->BlankRecord();
    setRecNoOf(buffer, 0);
}

void TXbDataSet::DoAfterInsert() {
    // The handler is marked at its end before the platform's own after-insert step.
    handler_->MarkAtEnd();
    TDataSet::DoAfterInsert();
}

// Writing records.

void TXbDataSet::releaseRecordLock() {
    // The lock is released only when an edit holds it, but the flag is always cleared.
    if (editInProgress_) handler_->ReleaseLock();
    editInProgress_ = false;
}

void TXbDataSet::InternalEdit() {
    // The lock comes first and the record is read under it, from the file rather than the
    // read-ahead buffer, so that a post never overwrites another workstation's change.
    const int32_t n = static_cast<int32_t>(recNoOf(ActiveBuffer()));
    handler_->GotoRecordFromFile(n);
    if (!handler_->LockRecord()) {
        // The buffer is refreshed with the record read before the lock attempt, so it shows the
        // current content when the error is raised.
        takeRecord(ActiveBuffer());
        xbDatasetError(XbMsg::RecordLockedByOther);
    }
    try {
        // The second read is under the lock; if it fails the lock is given back before the error
        // goes up.
        handler_->GotoRecordFromFile(n);
    } catch (...) {
        handler_->ReleaseLock();
        throw;
    }
    takeRecord(ActiveBuffer());
    // Memos pending for this buffer from an earlier edit are dropped.
    handler_->DropPendingMemos(reinterpret_cast<const char*>(ActiveBuffer()));
    editInProgress_ = true;
}

void TXbDataSet::InternalPost() {
    giveRecord(ActiveBuffer());
    // The memos given for the edited record go with it; a failed write leaves them with it.
    const char* edited = reinterpret_cast<const char*>(ActiveBuffer());
    handler_->MovePendingMemos(edited, handler_->RecordBuffer());
    try {
        if (State() == dsEdit) {
            // An edit rewrites the record whose number the buffer holds; an insert appends.
            handler_->UpdateRecord(static_cast<int32_t>(recNoOf(ActiveBuffer())));
        } else {
            handler_->AppendRecord();
        }
    } catch (...) {
        // After a failed write the memos go back to the edited buffer, and the record lock is kept
        // because releaseRecordLock is not reached.
        handler_->MovePendingMemos(handler_->RecordBuffer(), edited);
        throw;
    }
    releaseRecordLock();
    firstPending_ = lastPending_ = false;
}

void TXbDataSet::InternalAddRecord(const TRecordBuffer buffer, bool) {
    giveRecord(buffer);
    handler_->AppendRecord();
    releaseRecordLock();
}

void TXbDataSet::InternalCancel() {
    // The handler can be missing here, so the memos are dropped only when it exists.
    if (handler_) handler_->DropPendingMemos(reinterpret_cast<const char*>(ActiveBuffer()));
    releaseRecordLock();
}

bool TXbDataSet::changeDeletionMark(bool deleted) {
    // Like an edit, the mark is changed under the record lock on the record as the file holds it.
    const int32_t n = static_cast<int32_t>(recNoOf(ActiveBuffer()));
    handler_->GotoRecordFromFile(n);
    // A refused lock fails before the visibility of deleted records is changed.
    if (!handler_->LockRecord()) xbDatasetError(XbMsg::RecordLockedByOther);
    // Deleted records are made visible so the record can be reached again even when it is already
    // marked.
    handler_->SetDeletedVisible(true);
    bool changed = false;
    try {
        handler_->GotoRecordFromFile(n);
        if (deleted)
            handler_->MarkDeleted();
        else
            handler_->UnmarkDeleted();
        changed = true;
    } catch (const EXbError&) {
    }
    handler_->ReleaseLock();
    handler_->SetDeletedVisible(useDeleted_);
    return changed;
}

void TXbDataSet::InternalDelete() {
    const bool marked = changeDeletionMark(true);
    releaseRecordLock();  // an edit of the record ends with its deletion
    if (!marked) xbDatasetError(XbMsg::CannotDeleteRecord);
    handler_->GotoRecord(xbgo::kCurrent);
    // When the deleted record leaves the handler past the end, it steps back and is marked at the
    // end.
    if (handler_->IsEOF()) {
        handler_->GotoRecord(xbgo::kPrior);
        handler_->MarkAtEnd();
    }
}

void TXbDataSet::InternalRefresh() {
    if (!IsEmpty()) {
        // The active record is read again by its number; a filter in force is rebuilt afterwards.
        handler_->GotoRecord(static_cast<int32_t>(recNoOf(ActiveBuffer())));
        takeRecord(ActiveBuffer());
    }
    if (handler_->FilterInForce()) handler_->RebuildFilter();
}

// Counts, numbers and bookmarks.

int TXbDataSet::GetRecordCount() {
    if (!handler_) xbDatasetError(XbMsg::DatasetClosed);
    // Without exactCount_ the handler's count is returned; otherwise every record the handler
    // reaches is visited and counted.
    if (!exactCount_) return handler_->RecordCount();
    const int32_t here = handler_->RecordNumber();
    int count = 0;
    for (handler_->GotoRecord(xbgo::kFirst); !handler_->IsEOF() && !handler_->IsBOF();
         handler_->GotoRecord(xbgo::kNext)) {
        ++count;
    }
    // The handler goes back only when it was on a real record.
    if (here >= 1) handler_->GotoRecord(here);
    return count;
}

int TXbDataSet::GetRecNo() {
    if (!handler_) xbDatasetError(XbMsg::DatasetClosed);
    // While calculated fields are computed the number comes from the calc buffer.
    if (State() == dsCalcFields) return static_cast<int>(recNoOf(CalcBuffer()));
    if (IsEmpty()) return 0;
    return static_cast<int>(recNoOf(ActiveBuffer()));
}

void TXbDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    handler_->GotoRecord(value);
    // Direct positioning ends any pending first or last move before the buffers resync around the
    // record.
    firstPending_ = lastPending_ = false;
    Resync(rmCenter);
    DoAfterScroll();
}

int32_t TXbDataSet::bookmarkNumber(const TBookmark& bookmark, bool& ok) {
    ok = false;
    std::string text(bookmark.c_str());  // up to the zero byte
    // Leading spaces are skipped; empty or all-space text, or any non-digit after them, including
    // a trailing space, gives ok false and 0. "        42" gives 42.
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return 0;
    int32_t n = 0;
    for (size_t i = b; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9' || n > 214748364) return 0;
        n = n * 10 + (text[i] - '0');
    }
    ok = true;
    return n;
}

void TXbDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
    bool ok;
    const int32_t n = bookmarkNumber(bookmark, ok);
    if (ok && n >= 1) {
        // Records other workstations appended count too.
        if (n > handler_->RecordCount()) handler_->RefreshHeader();
        ok = n <= handler_->RecordCount();
    }
    // The error names the table; a valid number moves the handler and ends any pending move.
    if (!ok || n < 1) xbDatasetError(XbMsg::BookmarkInvalid, {tableName_});
    handler_->GotoRecord(n);
    firstPending_ = lastPending_ = false;
}

void TXbDataSet::InternalSetToRecord(TRecordBuffer buffer) {
    TBookmark bookmark;
    GetBookmarkData(buffer, bookmark);
    InternalGotoBookmark(bookmark);
}

bool TXbDataSet::BookmarkValid(const TBookmark& bookmark) {
    bool ok;
    const int32_t n = bookmarkNumber(bookmark, ok);
    // Unlike InternalGotoBookmark, no header refresh: a record another workstation appended counts
    // as invalid here.
    return ok && handler_ && n >= 1 && n <= handler_->RecordCount();
}

int TXbDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
    // An empty bookmark sorts before any other; an unreadable one counts as number 0.
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    bool okA, okB;
    const int32_t x = bookmarkNumber(a, okA);
    const int32_t y = bookmarkNumber(b, okB);
    return x < y ? -1 : x > y ? 1 : 0;
}

bool TXbDataSet::IsSequenced() {
    // The natural order holds only with no active tag and no filter.
    return handler_ && handler_->ActiveTag() == nullptr && !Filtered();
}

// The record's first byte is '*' for a record marked deleted.
bool TXbDataSet::IsRecordDeleted() { return Active() && !IsEmpty() && ActiveBuffer()[0] == '*'; }

// Filters.

void TXbDataSet::applyFilter() {
    handler_->EnableFilter(true);
    // Case-insensitive when foCaseInsensitive is set; partial compare unless foNoPartialCompare is
    // set.
    handler_->SetFilter(Filter(), (FilterOptions() & foCaseInsensitive) != 0,
                        (FilterOptions() & foNoPartialCompare) == 0);
}

void TXbDataSet::SetFilterText(const std::string& text) {
    // With a filter in force the change waits for browse mode and is then applied again from the
    // first record; otherwise it is only stored.
    const bool live = handler_ && Filtered();
    if (live) CheckBrowseMode();
    TDataSet::SetFilterText(text);
    if (live) refilter();
}

void TXbDataSet::SetFilterOptions(TFilterOptions options) {
    const bool live = handler_ && Filtered();
    if (live) CheckBrowseMode();
    TDataSet::SetFilterOptions(options);
    if (live) refilter();
}

void TXbDataSet::refilter() {
    applyFilter();
    First();
}

void TXbDataSet::SetFiltered(bool value) {
    // While closed the flag is only stored; InternalOpen applies it.
    if (!handler_) {
        TDataSet::SetFiltered(value);
        return;
    }
    CheckBrowseMode();
    if (value != Filtered()) {
        TDataSet::SetFiltered(value);
        handler_->EnableFilter(value);
        if (value) applyFilter();
    }
    // Open datasets always go back to the first record, even when the flag did not change.
    First();
}

// Filter hook of the handler.

bool TXbDataSet::filterAccepts() {
    // Accepted when there is no handler, no filter or no filter event.
    if (!handler_ || !Filtered() || !OnFilterRecord) return true;
    bool accept = true;
    const TDataSetState saved = SetTempState(dsFilter);
    // The state is restored on exit even when the event throws; in the filter state a Binding
    // makes no view.
    XbOnExit back([this, saved] { RestoreState(saved); });
    OnFilterRecord(*this, accept);
    return accept;
}

std::unique_ptr<TBlobStream> TXbDataSet::CreateBlobStream(TField& field, TBlobStreamMode mode) {
    // Every blob field of this dataset is read and written through THCBlobStream.
    return std::make_unique<THCBlobStream>(field, mode);
}
