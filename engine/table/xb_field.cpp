/*
 * Builds the per-field layout of an open table from its descriptors and serves name lookup, raw
 * field access, blanking and deletion-mark changes on the current record buffer. The constructor
 * walks the descriptors once. It gives each field its offset and number, writes both back into the
 * descriptor, and fills the upper-cased name map that every by-name operation reaches through
 * numberOrThrow. Field writes go through putField and touch, which set the field's changed flag
 * and the record-modified flag; GotoRecord and ClearChangeFlags reset those flags.
 */
#include "xb_field.h"

#include <algorithm>
#include <cstring>

#include "xb_bytes.h"
#include "xb_error.h"
#include "xb_expr_table.h"
#include "xb_filename.h"
#include "xb_text.h"

GSO_dBaseFld::GSO_dBaseFld(const std::string& fileName, bool shared, bool readWrite,
                           const std::string& password)
    : GSO_dBaseDBF(fileName, shared, readWrite, password) {
    // The table core has checked that the widths add up to the record length.
    uint32_t offset = 1;
    // Offsets start at 1 because byte 0 of every record holds the deletion mark that MarkDeleted
    // and UnmarkDeleted change.
    for (int n = 1; n <= FieldCount(); ++n) {
        uint8_t* d = Descriptor(n);
        const std::string name(reinterpret_cast<const char*>(d),
                               strnlen(reinterpret_cast<const char*>(d), 11));
        const char type = static_cast<char>(d[11]);
        int width = d[16];
        int decimals = d[17];
        if (type == 'C') {
            // For C fields the decimals byte is the high byte of the width: width byte 44 with
            // decimals byte 1 gives 300 characters, and the field then has no decimals.
            width += 256 * decimals;
            decimals = 0;
        }
        // The computed offset (little-endian, byte 12) and field number (byte 26) are stored in
        // the descriptor, so FieldDescByName callers see the same layout as the field objects.
        xbbytes::putLE32(d + 12, offset);
        xbbytes::putLE16(d + 26, static_cast<uint16_t>(n));
        fields_.push_back(
            std::make_unique<TxbDBFFields>(this, name, width, decimals, type, n, offset));
        // A field whose name repeats an earlier one is still reachable by its number.
        byName_.emplace(xbUpperCase(name), n);  // the first of two equal names wins
        offset += static_cast<uint32_t>(width);
    }
    // Expressions see the table through its link: the table-bound functions and every field.
    link_ = xbMakeTableLink(*this);
    for (auto& f : fields_) f->SetFieldVar(xbMakeFieldVar(*this, f->Number()));
    // The descriptor writes above do not count as field changes.
    ClearChangeFlags();
}

GSO_dBaseFld::~GSO_dBaseFld() = default;

void GSO_dBaseFld::GotoRecord(int32_t number) {
    GSO_dBaseDBF::GotoRecord(number);
    // Memos waiting for the table's buffer belong to the record just left, so they are dropped;
    // FieldChanged then reports only changes made since arriving.
    DropPendingMemos(RecordBuffer());
    ClearChangeFlags();
}

void GSO_dBaseFld::StampAppendNumber(int32_t number) {
    // Does nothing while no record-number field is set (0).
    if (recordNumberField_ > 0) PutNumberAt(recordNumberField_, number);
}

int GSO_dBaseFld::LocateFieldDesc(const std::string& name) const {
    // Keys were stored upper-cased, so "Name  " and "NAME" find the same field; leading blanks are
    // not trimmed.
    auto it = byName_.find(xbUpperCase(xbTrimSpacesRight(name)));
    return it == byName_.end() ? 0 : it->second;
}

int GSO_dBaseFld::numberOrThrow(const std::string& name) {
    const int n = LocateFieldDesc(name);
    if (n == 0) throw EXbError(XbMsg::NoFieldName, {FileName() + "->" + name});
    return n;
}

const uint8_t* GSO_dBaseFld::FieldDescByName(const std::string& name) {
    return Descriptor(numberOrThrow(name));
}

// Class 'N' accepts the memo pointer types too, since their pointers are read with GetNumberAt;
// class 'G' accepts B, G and M; any other class needs that exact type, so 'D' accepts only D.
int GSO_dBaseFld::TypedFieldDesc(const std::string& name, char typeClass) {
    const int n = numberOrThrow(name);
    const char t = at(n).Type();
    bool ok;
    switch (typeClass) {
        case 'N':
            ok = std::strchr("NFBGIM", t) != nullptr;
            break;
        case 'G':
            ok = t == 'B' || t == 'G' || t == 'M';
            break;
        default:
            ok = t == typeClass;
    }
    if (!ok) throw EXbError(XbMsg::FieldIncorrectType, {name});
    return n;
}

void GSO_dBaseFld::ClearChangeFlags() { setAllFieldsChanged(false); }

bool GSO_dBaseFld::FieldChanged(int n) const {
    // Number 0 is accepted and reports the deletion mark's flag, which changeDeletionMark sets.
    return n >= 0 && n <= FieldCount() && fieldChanged(n);
}

const TxbDBFFields* GSO_dBaseFld::Field(int n) const { return inRange(n) ? &at(n) : nullptr; }

void GSO_dBaseFld::touch(int n) {
    setFieldChanged(n, true);
    SetRecordModified(true);
}

bool GSO_dBaseFld::isBinary(char type) const {
    // The type 0 test is needed because strchr matches the string's terminator.
    return Version() == xbver::kVisual && type != 0 && std::strchr("BGIMTY", type) != nullptr;
}

void GSO_dBaseFld::invalidStored(XbMsg msg, int n, const std::string& text) const {
    throw EXbError(msg, {BareFileName(FileName()) + "->" + at(n).Name() + " (" + text + ")"});
}

int GSO_dBaseFld::FieldDecimalsAt(int n) { return inRange(n) ? at(n).Decimals() : 0; }
int GSO_dBaseFld::FieldWidthAt(int n) { return inRange(n) ? at(n).Width() : 0; }
int GSO_dBaseFld::FieldOffsetAt(int n) { return inRange(n) ? static_cast<int>(at(n).Offset()) : 0; }
std::string GSO_dBaseFld::FieldNameAt(int n) { return inRange(n) ? at(n).Name() : std::string(); }
char GSO_dBaseFld::FieldTypeAt(int n) { return inRange(n) ? at(n).Type() : '\0'; }

std::string GSO_dBaseFld::GetRaw(const std::string& name) { return GetRawAt(numberOrThrow(name)); }

std::string GSO_dBaseFld::GetRawAt(int n) {
    if (!inRange(n)) return std::string();
    // The bytes come back as stored, padding included.
    return std::string(CurrentRecord() + at(n).Offset(), static_cast<size_t>(at(n).Width()));
}

bool GSO_dBaseFld::PutRaw(const std::string& name, const std::string& text) {
    return PutRawAt(numberOrThrow(name), text);
}

bool GSO_dBaseFld::PutRawAt(int n, const std::string& text) {
    if (!inRange(n)) return false;
    putField(n, text.data(), text.size());
    return true;
}

void GSO_dBaseFld::putField(int n, const char* text, size_t count) {
    const TxbDBFFields& f = at(n);
    char* p = CurrentRecord() + f.Offset();
    const size_t width = static_cast<size_t>(f.Width());
    // Text longer than the field is cut to the width here without an error.
    const size_t len = std::min(width, count);
    // C, D and L fields are left-aligned with blanks after; others are right-aligned: "12" in a
    // width-5 N field becomes "   12", in a width-5 C field "12   ".
    const bool left = f.Type() == 'C' || f.Type() == 'D' || f.Type() == 'L';
    if (len < width) std::memset(left ? p + len : p, ' ', width - len);
    std::memcpy(left ? p : p + (width - len), text, len);
    touch(n);
}

void GSO_dBaseFld::BlankRecord() {
    // Memos given for this buffer belong to the contents being replaced.
    DropPendingMemos(CurrentRecord());
    if (blank_.empty()) {
        std::memset(CurrentRecord(), ' ', RecordLength());
        for (int n = 1; n <= FieldCount(); ++n) {
            const char t = at(n).Type();
            // Numeric and binary fields get their zero form rather than blanks: an N field of
            // width 5 with 2 decimals holds " 0.00".
            if (t == 'N' || t == 'F' || isBinary(t)) PutNumberAt(n, 0);
        }
        // The same for every record of this layout: made once.
        blank_.assign(CurrentRecord(), CurrentRecord() + RecordLength());
    } else {
        // Later blanks copy the cached bytes, skipping the per-field work.
        std::memcpy(CurrentRecord(), blank_.data(), RecordLength());
    }
    setAllFieldsChanged(true);
    SetRecordModified(true);
    RecordEvent(xbev::kBlanked, 0);
}

void GSO_dBaseFld::MarkDeleted() {
    // Already marked: nothing is written.
    if (CurrentRecord()[0] == '*') return;
    changeDeletionMark('*');
}

void GSO_dBaseFld::UnmarkDeleted() {
    if (CurrentRecord()[0] != '*') return;
    changeDeletionMark(' ');
}

void GSO_dBaseFld::changeDeletionMark(char mark) {
    const char was = CurrentRecord()[0];
    // The mark goes into the buffer before UpdateRecord, which writes it together with any memos
    // waiting for the buffer.
    CurrentRecord()[0] = mark;
    setFieldChanged(0, true);
    SetRecordModified(true);
    try {
        UpdateRecord(RecordNumber());
    } catch (...) {
        // Not written: the buffer shows the record as the file holds it.
        CurrentRecord()[0] = was;
        throw;
    }
}

std::string GSO_dBaseFld::NextListItem(const std::string& text, size_t& position) {
    // Positions are 1-based; 0 is read as 1.
    if (position < 1) position = 1;
    if (position > text.size()) {
        // Past the end, position is set one beyond the text so a loop on position <= size ends.
        position = text.size() + 1;
        return std::string();
    }
    const size_t start = position - 1;
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    // Position skips the ';': for "a; b" from 1, the item is "a" and position becomes 3; the next
    // call takes " b", returns "b" and sets position 6.
    position = end + 2;
    const size_t first = item.find_first_not_of(' ');
    // An item of only blanks yields "".
    if (first == std::string::npos) return std::string();
    return item.substr(first, item.find_last_not_of(' ') - first + 1);
}

void GSO_dBaseFld::FillFromValues(char* buffer, const std::string& names,
                                  const std::vector<std::optional<std::string>>& values) {
    XbRecordView view(*this, buffer);
    try {
        BlankRecord();
        size_t pos = 1;
        // i counts empty items too, so values stay matched by position: "A;;B" pairs A with
        // values[0] and B with values[2].
        for (size_t i = 0; pos <= names.size(); ++i) {
            const std::string name = NextListItem(names, pos);
            if (name.empty()) continue;
            const bool has = i < values.size() && values[i].has_value();
            // A missing or null value writes "": blanks for text, 0 for numbers, and an empty memo
            // clears the field.
            PutText(name, has ? *values[i] : std::string());
        }
    } catch (...) {
        // Memos given for the buffer before the failure are dropped with it.
        DropPendingMemos(buffer);
        throw;
    }
    // A key record is never written: a memo given for it goes nowhere.
    DropPendingMemos(buffer);
}
