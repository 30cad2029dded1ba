/*
 * Holds a dataset's rows in memory as a vector of owned rows, each with its record bytes, blob
 * strings and id, and serves them to the TDataSet base through its overrides. A record buffer
 * holds the record area, then the calculated area, then an aligned row id (the bookmark) and a
 * flag byte. Blob contents sit beside the buffers in bufferBlobs_, keyed by buffer address.
 * cursor_ indexes rows_ and moves as GetRecord skips rows hidden by the master link or
 * OnFilterRecord. Field reads and writes pick their buffer by dataset state through recordOfState,
 * and a sort field, when set, decides where posted rows go.
 */
#include "platform/dataset/mem_dataset.h"

#include <algorithm>
#include <cstring>

#include "platform/dataset/field_classes.h"

namespace {
// Behind the record and calculated areas of a buffer: row id (the bookmark) and flag.
constexpr int kInfoSize = sizeof(int32_t) + 1;

// Where the info starts: the row id is read in place, so it sits on its own alignment.
int infoOffset(int end) {
    constexpr int a = alignof(int32_t);
    // Rounds up to the next multiple of the alignment. With a 4-byte alignment, an end of 13 gives
    // 16 and an end of 16 stays 16.
    return (end + a - 1) / a * a;
}

// Folds only ASCII letters, matching SameName, for case-insensitive sorting and searching.
std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c -= 32;
    }
    return s;
}
}  // namespace

// The blob stream of a memory dataset: a copy of the field's contents, written back into the
// record buffer of the current state.
class TMemDataSet::BlobStream : public TCopiedBlobStream {
  public:
    BlobStream(TMemDataSet& ds, TField& field, TRecordBuffer record, TBlobStreamMode mode)
        : ds_(ds), field_(field), record_(record) {
        // Write mode starts from empty contents. Read and other modes copy this column's blob from
        // the record buffer, and a missing buffer (an empty dataset) leaves the contents empty.
        if (mode == bmWrite) {
            SetModified();
        } else if (record_) {
            auto it = ds_.bufferBlobs_.find(record_);
            if (it != ds_.bufferBlobs_.end()) SetContents(it->second[blobIndex()]);
        }
    }

  protected:
    void WriteBack(const std::string& contents) override {
        // With no record buffer there is nowhere to store, so the contents are dropped.
        if (!record_) return;
        if (ds_.State() != dsEdit && ds_.State() != dsInsert) DatabaseError(dbmsg::NotEditing);
        // The contents go into the buffer's blob slot and reach the row only when the record is
        // posted through storeRow.
        ds_.bufferBlobs_[record_][blobIndex()] = contents;
        if (auto* blob = dynamic_cast<TBlobField*>(&field_)) blob->SetModified(true);
        ds_.DataEvent(deFieldChange, &field_);
    }

  private:
    // FieldNo counts from 1, so column n sits at index n - 1 of columns_.
    int blobIndex() const { return ds_.columns_[field_.FieldNo() - 1].blobIndex; }

    TMemDataSet& ds_;
    TField& field_;
    TRecordBuffer record_;
};

TMemDataSet::TMemDataSet() : masterLink_(this) {
    // A new master record or a disabled link both change which detail rows are visible, so both go
    // back to the first row.
    masterLink_.OnMasterChange = [this] { masterChanged(); };
    masterLink_.OnMasterDisable = [this] { masterChanged(); };
}

TMemDataSet::~TMemDataSet() {
    try {
        // Close may raise, and an exception must not leave the destructor.
        Close();
    } catch (...) {
    }
}

// Properties.

void TMemDataSet::SetSortedField(const std::string& name) {
    sortedField_ = name;
    // When inactive the name is only kept, and it takes effect on rows posted after opening.
    if (!Active()) return;
    CheckBrowseMode();
    // An id of 0 stands for no current row, as InternalInitRecord gives 0 to unposted buffers.
    int32_t current = IsEmpty() ? 0 : idOf(ActiveBuffer());
    if (sortField()) {
        // A stable sort keeps rows of equal keys in their present order, which matches
        // insertPosition placing new rows after their equals.
        std::stable_sort(rows_.begin(), rows_.end(), [this](const auto& a, const auto& b) {
            return compareRows(a->data.data(), b->data.data()) < 0;
        });
    }
    // The sort moves rows, so the current row is found again by id. If it is gone, the dataset
    // starts again from the first row.
    cursor_ = current ? indexOfId(current) : -1;
    if (cursor_ < 0) {
        First();
    } else {
        Resync(rmCenter);
    }
}

void TMemDataSet::EmptyTable() {
    CheckActive();
    // A pending edit is cancelled first, so the edit buffer is never posted into the emptied
    // table.
    if (State() == dsEdit || State() == dsInsert) Cancel();
    rows_.clear();
    First();
}

void TMemDataSet::SetMasterSource(TDataSource* source) {
    // Refuses a master source that already leads back to this dataset.
    if (source && IsLinkedTo(source)) DatabaseError(dbmsg::CircularDataLink);
    masterLink_.SetDataSource(source);
}

void TMemDataSet::SetDetailFields(const std::string& names) {
    detailFields_ = names;
    // New detail fields change which rows match the master, so visibility is re-evaluated from the
    // first row.
    if (Active()) masterChanged();
}

void TMemDataSet::masterChanged() {
    if (!Active()) return;
    First();
}

void TMemDataSet::SetFiltered(bool value) {
    // A pending edit is settled before the filter changes which rows are visible.
    if (Active()) CheckBrowseMode();
    TDataSet::SetFiltered(value);
    if (Active()) First();
}

void TMemDataSet::SetFilterText(const std::string& text) {
    // Rows in memory are filtered by OnFilterRecord only; a text would be silently ignored.
    if (!text.empty()) DatabaseError(dbmsg::NotSupported);
    TDataSet::SetFilterText(text);
}

TField* TMemDataSet::sortField() const {
    return sortedField_.empty() ? nullptr : FindField(sortedField_);
}

// Opening and closing.

void TMemDataSet::InternalInitFieldDefs() {
    // Without explicit definitions, the columns are taken from the persistent fields.
    if (FieldDefs().Count() == 0) InitFieldDefsFromFields();
}

void TMemDataSet::InternalOpen() {
    InternalInitFieldDefs();
    if (DefaultFields()) CreateFields();
    BindFields(true);
    // Layout: each column gets one null-flag byte, then DataSize bytes. Blob columns get one byte
    // and a slot in the blob strings instead. Example: a String of size 10 then a Boolean give
    // offsets 0 and 12 (1 + 11), and recordSize_ 15 (12 + 1 + 2).
    columns_.assign(FieldDefs().Count(), Column{});
    blobCount_ = 0;
    recordSize_ = 0;
    for (int i = 0; i < FieldDefs().Count(); ++i) {
        const TFieldDef& def = FieldDefs()[i];
        columns_[i].offset = recordSize_;
        if (def.DataType == ftMemo || def.DataType == ftBlob) {
            columns_[i].blobIndex = blobCount_++;
            recordSize_ += 1;
        } else {
            // The probe field exists only to learn the column's DataSize; a type with no field
            // class stops the open.
            auto probe = CreateFieldOfType(def.DataType, def.Size);
            if (!probe) DatabaseErrorFmt(dbmsg::FieldAccessError, {def.Name, "Unknown"});
            recordSize_ += 1 + probe->DataSize();
        }
    }
    // Example: a recordSize_ of 15 and no calculated fields give infoOffset 16, so bufferSize_ is
    // 21.
    bufferSize_ = infoOffset(recordSize_ + CalcFieldsSize()) + kInfoSize;
    rows_.clear();
    cursor_ = -1;
    open_ = true;
}

void TMemDataSet::InternalClose() {
    rows_.clear();
    // Blob strings of the cursor's own buffers are dropped with the rows.
    bufferBlobs_.clear();
    BindFields(false);
    if (DefaultFields()) DestroyFields();
    open_ = false;
}

// Buffers.

std::unique_ptr<uint8_t[]> TMemDataSet::AllocRecordBuffer() {
    auto buffer = std::make_unique<uint8_t[]>(bufferSize_);
    // Every buffer is registered with one empty string per blob column, so blob reads never miss
    // the key.
    bufferBlobs_[buffer.get()].assign(blobCount_, std::string());
    return buffer;
}

void TMemDataSet::FreeRecordBuffer(std::unique_ptr<uint8_t[]>& buffer) {
    // The entry is removed before the memory is released, so a later buffer at the same address
    // starts clean.
    bufferBlobs_.erase(buffer.get());
    buffer.reset();
}

int32_t& TMemDataSet::idOf(TRecordBuffer buffer) const {
    // The id is used through this reference, which is why infoOffset aligns it.
    return *reinterpret_cast<int32_t*>(buffer + infoOffset(recordSize_ + CalcFieldsSize()));
}

uint8_t& TMemDataSet::flagOf(TRecordBuffer buffer) const {
    return buffer[infoOffset(recordSize_ + CalcFieldsSize()) + sizeof(int32_t)];
}

int32_t& TMemDataSet::bookmarkOf(TRecordBuffer buffer) const { return idOf(buffer); }

void TMemDataSet::GetBookmarkData(const TRecordBuffer buffer, TBookmark& data) {
    int32_t id = bookmarkOf(buffer);
    data.assign(reinterpret_cast<const char*>(&id), sizeof id);
}

void TMemDataSet::SetBookmarkData(TRecordBuffer buffer, const TBookmark& data) {
    int32_t id = 0;
    // A bookmark of the wrong size becomes id 0, which no lookup accepts.
    if (data.size() == sizeof id) std::memcpy(&id, data.data(), sizeof id);
    bookmarkOf(buffer) = id;
}

TBookmarkFlag TMemDataSet::GetBookmarkFlag(const TRecordBuffer buffer) {
    return static_cast<TBookmarkFlag>(flagOf(buffer));
}

void TMemDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
    flagOf(buffer) = static_cast<uint8_t>(flag);
}

void TMemDataSet::ClearCalcFields(TRecordBuffer buffer) {
    // The calculated area begins right after the record area.
    std::memset(buffer + recordSize_, 0, CalcFieldsSize());
}

void TMemDataSet::InternalInitRecord(TRecordBuffer buffer) {
    // Zeroing clears every null flag, so all fields read null. Id 0 marks the buffer as bound to
    // no row.
    std::memset(buffer, 0, recordSize_);
    idOf(buffer) = 0;
    bufferBlobs_[buffer].assign(blobCount_, std::string());
}

int TMemDataSet::indexOfId(int32_t id) const {
    // Navigation asks for the row at or next to the cursor almost always.
    int n = static_cast<int>(rows_.size());
    // Checks cursor - 1 to cursor + 1 first, then all rows. Example: cursor 7 checks rows 6, 7 and
    // 8 before scanning from row 0.
    for (int i = std::max(cursor_ - 1, 0); i <= cursor_ + 1 && i < n; ++i) {
        if (rows_[i]->id == id) return i;
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->id == id) return static_cast<int>(i);
    }
    return -1;
}

void TMemDataSet::loadRow(int index, TRecordBuffer buffer) {
    const Row& row = *rows_[index];
    std::memcpy(buffer, row.data.data(), recordSize_);
    // The blob strings travel with the record bytes, so the buffer shows the row's contents.
    bufferBlobs_[buffer] = row.blobs;
    idOf(buffer) = row.id;
    flagOf(buffer) = bfCurrent;
}

void TMemDataSet::storeRow(Row& row, const TRecordBuffer buffer) {
    // Only the record area is stored: calculated fields, the id and the flag stay out of the row.
    row.data.assign(buffer, buffer + recordSize_);
    row.blobs = bufferBlobs_[buffer];
}

// Reading records.

bool TMemDataSet::matchesMaster(TRecordBuffer buffer) {
    // Without an active link with fields and a detail field list, every row matches.
    if (!masterLink_.Active() || masterLink_.Fields().empty() || detailFields_.empty()) {
        return true;
    }
    std::vector<TField*> detail = GetFieldList(detailFields_);
    const auto& master = masterLink_.Fields();
    // Under dsFilter with filterBuffer_ set, the detail fields read the candidate buffer rather
    // than the active one. Both are restored even when a read raises.
    TDataSetState saved = SetTempState(dsFilter);
    TRecordBuffer savedBuffer = filterBuffer_;
    filterBuffer_ = buffer;
    bool match = true;
    try {
        for (size_t i = 0; i < detail.size() && i < master.size() && match; ++i) {
            // Fields are paired in order and compared as text. When one list is longer, its extra
            // fields are ignored.
            match = detail[i]->AsString() == master[i]->AsString();
        }
    } catch (...) {
        filterBuffer_ = savedBuffer;
        RestoreState(saved);
        throw;
    }
    filterBuffer_ = savedBuffer;
    RestoreState(saved);
    return match;
}

bool TMemDataSet::isVisible(TRecordBuffer buffer) {
    if (!matchesMaster(buffer)) return false;
    // OnFilterRecord is consulted only while Filtered is on; the master test applies either way.
    if (!Filtered() || !OnFilterRecord) return true;
    bool accept = true;
    TDataSetState saved = SetTempState(dsFilter);
    TRecordBuffer savedBuffer = filterBuffer_;
    filterBuffer_ = buffer;
    try {
        OnFilterRecord(*this, accept);
    } catch (...) {
        filterBuffer_ = savedBuffer;
        RestoreState(saved);
        throw;
    }
    filterBuffer_ = savedBuffer;
    RestoreState(saved);
    return accept;
}

TGetResult TMemDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool) {
    int n = static_cast<int>(rows_.size());
    // cursor_ may be -1 (before the first row) or n (past the last). gmNext from n gives n + 1 and
    // ends at once; gmPrior from n starts at n - 1.
    int i = cursor_;
    int step = 1;
    switch (mode) {
        case gmCurrent:
            if (i < 0) return grBOF;
            if (i >= n) return grEOF;
            break;  // a hidden current row gives way to the next visible one
        case gmNext:
            i = std::max(i, -1) + 1;
            break;
        case gmPrior:
            i = std::min(i, n) - 1;
            step = -1;
            break;
    }
    // Hidden rows are skipped in the direction of travel. A visible row becomes the cursor and
    // gets its calculated fields.
    for (; i >= 0 && i < n; i += step) {
        loadRow(i, buffer);
        if (isVisible(buffer)) {
            cursor_ = i;
            GetCalcFields(buffer);
            return grOK;
        }
    }
    // Running off either end parks the cursor on that edge, so the next move in the other
    // direction starts at the first or last row.
    cursor_ = i < 0 ? -1 : n;
    return i < 0 ? grBOF : grEOF;
}

TRecordBuffer TMemDataSet::recordOfState() {
    switch (State()) {
        case dsCalcFields:
            return CalcBuffer();
        case dsFilter:
            return filterBuffer_;
        case dsBrowse:
            // An empty browse has no row, so every field reads null.
            return IsEmpty() ? nullptr : ActiveBuffer();
        case dsInactive:
            return nullptr;
        default:
            return ActiveBuffer();
    }
}

bool TMemDataSet::GetFieldData(TField* field, void* buffer) {
    TRecordBuffer record = recordOfState();
    if (!record) return false;
    if (field->FieldNo() < 1) {
        // Calculated fields have no field number and live in the area after the record.
        return GetCalcFieldData(record + recordSize_, field, buffer);
    }
    const Column& col = columns_[field->FieldNo() - 1];
    // A blob is null exactly when its contents are empty.
    if (col.blobIndex >= 0) return !bufferBlobs_[record][col.blobIndex].empty();
    const uint8_t* slot = record + col.offset;
    if (slot[0] == 0) return false;
    // An empty text reads as null even though its flag is set.
    if (field->DataType() == ftString && slot[1] == 0) return false;  // empty text is null
    // A null buffer asks only whether the field has a value.
    if (buffer) std::memcpy(buffer, slot + 1, field->DataSize());
    return true;
}

void TMemDataSet::SetFieldData(TField* field, const void* buffer) {
    TDataSetState state = State();
    // Writes are allowed in the editing and the internal states only; browse refuses.
    bool writable = state == dsEdit || state == dsInsert || state == dsSetKey ||
                    state == dsCalcFields || state == dsFilter || state == dsNewValue ||
                    state == dsInternalCalc;
    if (!writable) DatabaseError(dbmsg::NotEditing);
    TRecordBuffer record = recordOfState();
    if (field->FieldNo() < 1) {
        SetCalcFieldData(record + recordSize_, field, buffer);
    } else {
        // During calculation only calculated fields may change.
        if (state == dsCalcFields) DatabaseError(dbmsg::NotEditing);
        // Key and filter states may set read-only fields, since these writes do not reach a stored
        // row.
        if (field->ReadOnly() && state != dsSetKey && state != dsFilter) {
            DatabaseErrorFmt(dbmsg::FieldReadOnly, {field->DisplayName()});
        }
        field->Validate(buffer);
        const Column& col = columns_[field->FieldNo() - 1];
        uint8_t* slot = record + col.offset;
        int size = field->DataSize();
        if (!buffer) {
            std::memset(slot, 0, 1 + size);
        } else if (field->DataType() == ftString) {
            // Nothing is cut: only blanks may stand beyond the field's size.
            const char* text = static_cast<const char*>(buffer);
            // Example with Size 5: "abc  " stores "abc  ", "abcde   " stores "abcde", and "abcdef"
            // raises because "f" lies beyond the size.
            size_t length = std::strlen(text);
            size_t keep = std::min<size_t>(length, field->Size());
            for (size_t i = keep; i < length; ++i) {
                if (text[i] != ' ') DatabaseErrorFmt(dbmsg::ValueTooLong, {field->FieldName()});
            }
            // Zero-filling first leaves the terminator that AsString reads, since the slot has
            // Size + 1 bytes.
            std::memset(slot + 1, 0, size);
            std::memcpy(slot + 1, text, keep);
            slot[0] = 1;
        } else {
            std::memcpy(slot + 1, buffer, size);
            slot[0] = 1;
        }
    }
    // Change notices go out only for real edits, not for keys, calculations, filtering or new
    // values.
    if (state != dsSetKey && state != dsCalcFields && state != dsFilter && state != dsNewValue) {
        DataEvent(deFieldChange, field);
    }
}

std::unique_ptr<TBlobStream> TMemDataSet::CreateBlobStream(TField& field, TBlobStreamMode mode) {
    // Only columns laid out as blobs can have a stream.
    if (field.FieldNo() < 1 || columns_.at(field.FieldNo() - 1).blobIndex < 0) {
        DatabaseErrorFmt(dbmsg::FieldAccessError, {field.DisplayName(), "Blob"});
    }
    if (mode != bmRead) {
        if (field.ReadOnly()) DatabaseErrorFmt(dbmsg::FieldReadOnly, {field.DisplayName()});
        if (State() != dsEdit && State() != dsInsert) DatabaseError(dbmsg::NotEditing);
    }
    // The stream binds to the buffer of the current state, which is null on an empty browse.
    return std::make_unique<BlobStream>(*this, field, recordOfState(), mode);
}

bool TMemDataSet::GetCurrentRecord(TRecordBuffer buffer) {
    // Only a buffer that holds a row (flag bfCurrent) can be copied. The copy includes the id and
    // flag, and the blob strings too.
    if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != bfCurrent) return false;
    UpdateCursorPos();
    std::memcpy(buffer, ActiveBuffer(), bufferSize_);
    bufferBlobs_[buffer] = bufferBlobs_[ActiveBuffer()];
    return true;
}

// Positions.

void TMemDataSet::InternalGotoBookmark(const TBookmark& bookmark) {
    int32_t id = 0;
    if (bookmark.size() == sizeof id) std::memcpy(&id, bookmark.data(), sizeof id);
    // Id 0 and malformed bookmarks never match a row.
    int i = id ? indexOfId(id) : -1;
    if (i < 0) DatabaseError(dbmsg::BookmarkNotFound);
    cursor_ = i;
}

void TMemDataSet::InternalSetToRecord(TRecordBuffer buffer) {
    int i = indexOfId(idOf(buffer));
    // If the buffer's row has gone, the cursor stays where it was.
    if (i >= 0) cursor_ = i;
}

bool TMemDataSet::BookmarkValid(const TBookmark& bookmark) {
    int32_t id = 0;
    // A closed dataset has no rows, so no bookmark is valid there.
    if (!open_ || bookmark.size() != sizeof id) return false;
    std::memcpy(&id, bookmark.data(), sizeof id);
    return indexOfId(id) >= 0;
}

int TMemDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) {
    auto position = [this](const TBookmark& bm) {
        int32_t id = 0;
        // -2 sorts malformed bookmarks below deleted ones (-1), and both below any row, so
        // comparing two of them gives 0.
        if (bm.size() != sizeof id) return -2;
        std::memcpy(&id, bm.data(), sizeof id);
        return indexOfId(id);
    };
    int pa = position(a), pb = position(b);
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

int TMemDataSet::GetRecordCount() {
    CheckActive();
    // When nothing can hide a row, the count is the row count without loading each one.
    if ((!Filtered() || !OnFilterRecord) && detailFields_.empty()) {
        return static_cast<int>(rows_.size());
    }
    int count = 0;
    scan([&count] {
        ++count;
        return false;
    });
    return count;
}

int TMemDataSet::GetRecNo() {
    CheckActive();
    // -1 when there is no current row, such as on an empty dataset or an inserted, unposted
    // record.
    if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != bfCurrent) return -1;
    int32_t id = idOf(ActiveBuffer());
    int number = 0;
    // Counts visible rows up to and including the one with the current id, giving a number from 1.
    int found = scan([&] {
        ++number;
        return idOf(TempBuffer()) == id;
    });
    return found < 0 ? -1 : number;
}

void TMemDataSet::SetRecNo(int value) {
    CheckBrowseMode();
    int number = 0;
    // value counts visible rows from 1. Zero, a negative value or one past the last visible row
    // finds nothing and leaves the position unchanged.
    int index = scan([&] { return ++number == value; });
    if (index < 0) return;
    DoBeforeScroll();
    cursor_ = index;
    Resync(rmCenter);
    DoAfterScroll();
}

// Writing.

void TMemDataSet::InternalInsert() {
    // A detail row belongs to the master's current record.
    if (!masterLink_.Active() || masterLink_.Fields().empty() || detailFields_.empty()) return;
    // Copies the master's values into the detail fields of the new record under dsInsert. Pairs go
    // by position, as in matchesMaster.
    std::vector<TField*> detail = GetFieldList(detailFields_);
    const auto& master = masterLink_.Fields();
    TDataSetState saved = SetTempState(dsInsert);
    try {
        for (size_t i = 0; i < detail.size() && i < master.size(); ++i) {
            detail[i]->SetValue(master[i]->Value());
        }
    } catch (...) {
        RestoreState(saved);
        throw;
    }
    RestoreState(saved);
}

int TMemDataSet::compareRows(const uint8_t* a, const uint8_t* b) const {
    TField* f = sortField();
    // With no sort field, or a calculated one, all rows compare equal and keep their order.
    if (!f || f->FieldNo() < 1) return 0;
    const Column& col = columns_[f->FieldNo() - 1];
    if (col.blobIndex >= 0) return 0;
    const uint8_t* sa = a + col.offset;
    const uint8_t* sb = b + col.offset;
    // The null flag is 0 or 1, so null rows sort before rows with a value.
    if (sa[0] != sb[0]) return sa[0] < sb[0] ? -1 : 1;  // null first
    if (sa[0] == 0) return 0;
    auto cmp = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    switch (f->DataType()) {
        case ftString: {
            std::string x(reinterpret_cast<const char*>(sa + 1));
            std::string y(reinterpret_cast<const char*>(sb + 1));
            int c = upper(x).compare(upper(y));
            // Texts are compared ignoring case, then with case to break ties. Example: "abc" and
            // "ABC" fold equal, then "ABC" comes first since 'A' is below 'a'.
            if (c == 0) c = x.compare(y);
            return cmp(c, 0);
        }
        case ftSmallint: {
            int16_t x, y;
            std::memcpy(&x, sa + 1, 2);
            std::memcpy(&y, sb + 1, 2);
            return cmp(x, y);
        }
        case ftInteger:
        case ftDate: {
            int32_t x, y;
            std::memcpy(&x, sa + 1, 4);
            std::memcpy(&y, sb + 1, 4);
            return cmp(x, y);
        }
        case ftLargeint: {
            int64_t x, y;
            std::memcpy(&x, sa + 1, 8);
            std::memcpy(&y, sb + 1, 8);
            return cmp(x, y);
        }
        case ftBoolean: {
            int16_t x, y;
            std::memcpy(&x, sa + 1, 2);
            std::memcpy(&y, sb + 1, 2);
            // Any non-zero value is true, so false sorts before true.
            return cmp(x != 0, y != 0);
        }
        default: {
            // The remaining fixed-size types (float, currency, date-time) are stored as doubles.
            double x, y;
            std::memcpy(&x, sa + 1, 8);
            std::memcpy(&y, sb + 1, 8);
            return cmp(x, y);
        }
    }
}

int TMemDataSet::insertPosition(const Row& row, const TRecordBuffer buffer, bool append) const {
    int n = static_cast<int>(rows_.size());
    // Example with keys 1, 2, 2, 3 and a new key 2: the loop stops at index 3.
    if (sortField()) {
        // After the rows of an equal key, so rows of one key keep the order of adding.
        int i = 0;
        while (i < n && compareRows(rows_[i]->data.data(), row.data.data()) <= 0) ++i;
        return i;
    }
    // Without a sort, a new row goes before the row whose bookmark the buffer holds. bfEOF
    // appends, bfBOF goes first, and an unknown row appends.
    if (append || n == 0) return n;
    TBookmarkFlag flag = static_cast<TBookmarkFlag>(flagOf(buffer));
    if (flag == bfEOF) return n;
    if (flag == bfBOF) return 0;
    int before = indexOfId(bookmarkOf(buffer));
    return before < 0 ? n : before;
}

int TMemDataSet::placeRow(std::unique_ptr<Row> row, int position) {
    rows_.insert(rows_.begin() + position, std::move(row));
    return position;
}

void TMemDataSet::InternalPost() {
    TRecordBuffer buffer = ActiveBuffer();
    if (State() == dsEdit) {
        // The row is taken out before its place is looked up, so the search does not compare it
        // with itself. Unsorted, it goes back to the same index.
        int i = indexOfId(idOf(buffer));
        if (i < 0) DatabaseError(dbmsg::RecordNotFound);
        std::unique_ptr<Row> row = std::move(rows_[i]);
        rows_.erase(rows_.begin() + i);
        storeRow(*row, buffer);
        int at = sortField() ? insertPosition(*row, buffer, true) : i;
        cursor_ = placeRow(std::move(row), at);
    } else {
        // A record inserted at the end (bfEOF) is appended; otherwise it goes before the row it
        // was inserted at.
        InternalAddRecord(buffer, GetBookmarkFlag(buffer) == bfEOF);
    }
}

void TMemDataSet::InternalAddRecord(const TRecordBuffer buffer, bool append) {
    auto row = std::make_unique<Row>();
    storeRow(*row, buffer);
    // Ids come from a counter that only grows here, so a deleted row's bookmark does not match a
    // later row.
    row->id = nextId_++;
    int at = insertPosition(*row, buffer, append);
    cursor_ = placeRow(std::move(row), at);
}

void TMemDataSet::InternalDelete() {
    int i = indexOfId(idOf(ActiveBuffer()));
    if (i < 0) DatabaseError(dbmsg::RecordNotFound);
    rows_.erase(rows_.begin() + i);
    // After the erase, index i holds the following row, or equals the row count when the last row
    // went.
    cursor_ = i;  // the row after it, or past the end
}

// Searching.

template <typename Match>
int TMemDataSet::scan(Match match) {
    // Each row is loaded into the temporary buffer and skipped if hidden. The match then reads
    // fields from that buffer under dsFilter. The result is the index in rows_, not a visible
    // record number, and the cursor does not move.
    TRecordBuffer scratch = TempBuffer();
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        loadRow(i, scratch);
        if (!isVisible(scratch)) continue;
        TDataSetState saved = SetTempState(dsFilter);
        TRecordBuffer savedBuffer = filterBuffer_;
        filterBuffer_ = scratch;
        bool hit;
        try {
            hit = match();
        } catch (...) {
            filterBuffer_ = savedBuffer;
            RestoreState(saved);
            throw;
        }
        filterBuffer_ = savedBuffer;
        RestoreState(saved);
        if (hit) return i;
    }
    return -1;
}

bool TMemDataSet::fieldsMatch(const std::vector<TField*>& fields,
                              const std::vector<Variant>& values, TLocateOptions options) {
    for (size_t i = 0; i < fields.size(); ++i) {
        TField* f = fields[i];
        // Key values missing at the end count as null and match only null fields.
        const Variant& v = i < values.size() ? values[i] : Variant();
        if (v.IsNull()) {
            if (!f->IsNull()) return false;
            continue;
        }
        // The values are compared as text when either side is text. Partial keys apply only to
        // string fields, as a prefix test on the field's text.
        if (f->DataType() == ftString || f->DataType() == ftMemo || v.kind() == Variant::String) {
            std::string have = f->AsString();
            std::string want = v.AsString();
            if (options & loCaseInsensitive) {
                have = upper(have);
                want = upper(want);
            }
            if ((options & loPartialKey) && f->DataType() == ftString) {
                if (have.compare(0, want.size(), want) != 0) return false;
            } else if (have != want) {
                return false;
            }
        } else if (f->DataType() == ftBoolean) {
            if (f->IsNull() || f->AsBoolean() != v.AsBoolean()) return false;
        } else {
            // Other fields compare as doubles, and a null field never matches a non-null value.
            if (f->IsNull() || f->AsFloat() != v.AsFloat()) return false;
        }
    }
    return true;
}

bool TMemDataSet::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                         TLocateOptions options) {
    CheckBrowseMode();
    std::vector<TField*> fields = GetFieldList(keyFields);
    int index = scan([&] { return fieldsMatch(fields, keyValues, options); });
    if (index < 0) return false;
    DoBeforeScroll();
    cursor_ = index;
    // The found row is loaded with rmExact and centred in the buffers.
    Resync(rmExact | rmCenter);
    DoAfterScroll();
    return true;
}

Variant TMemDataSet::Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                            const std::string& resultFields) {
    CheckBrowseMode();
    std::vector<TField*> fields = GetFieldList(keyFields);
    std::vector<TField*> results = GetFieldList(resultFields);
    // Stays null when no row matches. One result field gives its value, and several give an array
    // in field order.
    Variant result;
    scan([&] {
        if (!fieldsMatch(fields, keyValues, 0)) return false;
        if (results.size() == 1) {
            result = results[0]->Value();
        } else {
            std::vector<Variant> items;
            for (TField* r : results) items.push_back(r->Value());
            result = Variant(std::move(items));
        }
        return true;
    });
    return result;
}
