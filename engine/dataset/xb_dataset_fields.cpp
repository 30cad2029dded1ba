// The dataset's field definitions and the conversion of field values between the record bytes
// and the platform's native values, with the character-set translation.
#include <cmath>
#include <cstring>

#include "platform/core/date_format.h"
#include "platform/dataset/date_native.h"
#include "xb_codepage.h"
#include "xb_dataset.h"
#include "xb_dataset_error.h"
#include "xb_dbfobject.h"
#include "xb_error.h"
#include "xb_messages.h"

namespace {
// Strips only trailing blanks, the padding of fixed-width character columns; leading blanks stay.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The platform field type of a DBF field; ftUnknown for a type the dataset does not show.
TFieldType fieldTypeOf(char type, int width, int decimals, TxbIntFields largeAs) {
    switch (type) {
        case 'C':
            return ftString;
        case 'D':
            return ftDate;
        case 'N':
        case 'F':
            // With no decimals, width 4 gives ftSmallint, width 9 gives ftInteger, and width 10 or
            // more follows LargeIntegerAs, with asInteger falling through to ftInteger; any
            // decimals give ftFloat.
            if (decimals > 0) return ftFloat;
            if (width < 5) return ftSmallint;
            if (width < 10) return ftInteger;
            switch (largeAs) {
                case TxbIntFields::asLargeInt:
                    return ftLargeint;
                case TxbIntFields::asFloat:
                    return ftFloat;
                case TxbIntFields::asInteger:
                    break;
            }
            return ftInteger;
        case 'I':
            return ftInteger;
        case 'L':
            return ftBoolean;
        case 'M':
            return ftMemo;
        case 'B':
        case 'G':
            return ftBlob;
        case 'T':
            return ftDateTime;
        case 'Y':
            return ftCurrency;
        default:
            return ftUnknown;
    }
}
}  // namespace

// Rebuilds FieldDefs and dbfFields_ in step: entry i holds the DBF field number of definition i+1,
// so a skipped field shifts later ones, e.g. with DBF field 2 skipped, definition 2 maps to DBF
// field 3.
void TXbDataSet::InternalInitFieldDefs() {
    FieldDefs().Clear();
    dbfFields_.clear();
    std::unique_ptr<DBFObject> probe;
    DBFObject* table = handler_.get();
    if (!table) {
        // Definitions of a closed dataset come from a short read-only look at the file.
        probe = createHandler(true);
        table = probe.get();
    }
    for (int n = 1; n <= table->FieldCount(); ++n) {
        const int width = table->FieldWidthAt(n);
        TFieldType type =
            fieldTypeOf(table->FieldTypeAt(n), width, table->FieldDecimalsAt(n), largeIntegerAs_);
        // In version 0x30 tables "B" is a binary double, not a memo.
        if (type == ftBlob && !table->IsMemoField(n)) type = ftFloat;
        if (type == ftUnknown) continue;
        // Only character fields carry a size, which is the column width.
        FieldDefs().Add(table->FieldNameAt(n), type, type == ftString ? width : 0, false);
        dbfFields_.push_back(n);
    }
}

// FieldNo counts from 1, and at() throws past the mapped fields; GetFieldData and SetFieldData
// call it only for FieldNo of 1 or more.
int TXbDataSet::dbfFieldOf(const TField* field) const {
    return dbfFields_.at(static_cast<size_t>(field->FieldNo() - 1));
}

// Browsing an empty dataset yields no record, so reads there give null; the filter state reads the
// handler's record under test rather than a platform buffer.
char* TXbDataSet::recordOfState() {
    switch (State()) {
        case dsInactive:
            return nullptr;
        case dsBrowse:
            return IsEmpty() ? nullptr : reinterpret_cast<char*>(ActiveBuffer());
        case dsCalcFields:
            return reinterpret_cast<char*>(CalcBuffer());
        case dsFilter:
            return handler_->CurrentRecord();
        case dsOldValue:
            // During an edit, old values come from the handler's saved record, copied and
            // zero-padded to a full buffer so offsets into the calculated area and record number
            // stay inside the copy.
            if (editInProgress_) {
                const char* saved = handler_->SavedRecord();
                oldRecord_.assign(saved, saved + layout_.recordLength);
                // The calculated area and the record number follow the record in a buffer.
                oldRecord_.resize(layout_.bufferSize, '\0');
                return oldRecord_.data();
            }
            return reinterpret_cast<char*>(ActiveBuffer());
        default:
            return reinterpret_cast<char*>(ActiveBuffer());
    }
}

bool TXbDataSet::GetFieldData(TField* field, void* buffer) {
    if (!handler_) return false;
    char* record = recordOfState();
    if (!record) return false;
    auto* bytes = reinterpret_cast<TRecordBuffer>(record);
    // Calculated fields (FieldNo below 1) come from the buffer's calculated area without binding
    // the handler.
    if (field->FieldNo() < 1) return GetCalcFieldData(bytes + layout_.calcOffset, field, buffer);
    // The binding points the handler's fields at this buffer so the Get*At calls read its bytes.
    Binding bind(*this, bytes);
    return readField(field, dbfFieldOf(field), buffer);
}

bool TXbDataSet::readField(TField* field, int n, void* buffer) {
    DBFObject& t = *handler_;
    switch (field->DataType()) {
        case ftString: {
            // An all-blank column reads as null (false).
            const std::string text = trimRight(t.GetRawAt(n));
            if (text.empty()) return false;
            if (buffer) {
                char* out = static_cast<char*>(buffer);
                // The copy is cut to the field's size and ends with a zero, so buffer needs
                // Size()+1 bytes.
                const size_t len = std::min<size_t>(text.size(), field->Size());
                std::memcpy(out, text.data(), len);
                out[len] = '\0';
            }
            return true;
        }
        case ftSmallint:
        case ftInteger:
        case ftLargeint: {
            // For example, 2.5 reads as 2 and 3.5 as 4.
            const double value = std::nearbyint(t.GetNumberAt(n));  // halves to even
            const double limit = field->DataType() == ftSmallint  ? 32767.0
                                 : field->DataType() == ftInteger ? 2147483647.0
                                                                  : 9.2e18;
            // Example: 40000 in a ftSmallint field exceeds 32767 and is reported with the column
            // text and the bounds -32768 and 32767.
            if (value > limit || value < -limit - 1) {
                // A value the field's class cannot hold is reported, never wrapped around.
                DatabaseErrorFmt(dbmsg::FieldRangeError,
                                 {t.GetTextAt(n), field->DisplayName(),
                                  std::to_string(static_cast<int64_t>(-limit - 1)),
                                  std::to_string(static_cast<int64_t>(limit))});
            }
            // A null buffer only asks whether the field has a value; the range check still runs
            // first.
            if (!buffer) return true;
            if (field->DataType() == ftSmallint) {
                const int16_t v = static_cast<int16_t>(value);
                std::memcpy(buffer, &v, sizeof v);
            } else if (field->DataType() == ftInteger) {
                const int32_t v = static_cast<int32_t>(value);
                std::memcpy(buffer, &v, sizeof v);
            } else {
                const int64_t v = static_cast<int64_t>(value);
                std::memcpy(buffer, &v, sizeof v);
            }
            return true;
        }
        case ftFloat:
        case ftCurrency: {
            const double value = t.GetNumberAt(n);
            if (buffer) std::memcpy(buffer, &value, sizeof value);
            return true;
        }
        case ftBoolean: {
            // Logicals are handed over as a 16-bit 0 or 1.
            const int16_t value = t.GetLogicalAt(n) ? 1 : 0;
            if (buffer) std::memcpy(buffer, &value, sizeof value);
            return true;
        }
        case ftDate: {
            // An empty, zero or impossible date reads as null, without an error.
            const std::string text = trimRight(t.GetRawAt(n));
            // Only eight digits other than all zeros go on to the calendar check, which rejects,
            // for example, month 13 or day 31 of a 30-day month.
            if (text.size() != 8 || text == "00000000") return false;
            for (char c : text) {
                if (c < '0' || c > '9') return false;
            }
            TDateTime date;
            if (!dates::TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                                      std::stoi(text.substr(6, 2)), date)) {
                return false;
            }
            // The date is passed as the platform's 32-bit day stamp.
            const int32_t day = datenative::DateTimeToStampDate(date);
            if (buffer) std::memcpy(buffer, &day, sizeof day);
            return true;
        }
        case ftDateTime: {
            const double msecs = t.GetNumberAt(n);
            // Zero, which writeField stores for a null datetime, reads back as null.
            if (msecs == 0) return false;
            if (buffer) std::memcpy(buffer, &msecs, sizeof msecs);
            return true;
        }
        case ftMemo:
        case ftBlob:
            // Memo fields report only whether a memo exists; their contents go through
            // THCBlobStream.
            return t.HasMemoAt(n);
        case ftUnknown:
            break;
    }
    return false;
}

void TXbDataSet::SetFieldData(TField* field, const void* buffer) {
    const TDataSetState state = State();
    // Besides edit and insert, the internal states (key entry, calculation, filter, new value and
    // internal calculation) may write.
    const bool writable = state == dsEdit || state == dsInsert || state == dsSetKey ||
                          state == dsCalcFields || state == dsFilter || state == dsNewValue ||
                          state == dsInternalCalc;
    if (!writable || !handler_) xbDatasetError(XbMsg::NotInEditMode);
    auto* record = reinterpret_cast<TRecordBuffer>(recordOfState());
    // Calculated fields are written to the calculated area in any writable state.
    if (field->FieldNo() < 1) {
        SetCalcFieldData(record + layout_.calcOffset, field, buffer);
    } else {
        if (state == dsCalcFields) xbDatasetError(XbMsg::NotInEditMode);
        // Read-only fields may still take values in the key and filter states.
        if (field->ReadOnly() && state != dsSetKey && state != dsFilter) {
            xbDatasetError(XbMsg::FieldCannotBeModified, {field->DisplayName()});
        }
        field->Validate(buffer);
        // Internal calculated fields are validated but never stored in the record bytes.
        if (field->FieldKind() != fkInternalCalc) {
            Binding bind(*this, record);
            writeField(field, dbfFieldOf(field), buffer);
        }
    }
    // No deFieldChange event is sent in the key, calculation, filter or new-value states.
    if (state != dsSetKey && state != dsCalcFields && state != dsFilter && state != dsNewValue) {
        DataEvent(deFieldChange, field);
    }
}

void TXbDataSet::writeField(TField* field, int n, const void* buffer) {
    DBFObject& t = *handler_;
    switch (field->DataType()) {
        case ftString:
            // A null buffer clears the column to empty text.
            t.PutTextAt(n, buffer ? static_cast<const char*>(buffer) : "");
            return;
        case ftSmallint:
        case ftInteger:
        case ftLargeint: {
            // A missing number breaks out to the blank handling after the switch.
            if (!buffer) break;
            int64_t v;
            if (field->DataType() == ftSmallint) {
                int16_t s;
                std::memcpy(&s, buffer, sizeof s);
                v = s;
            } else if (field->DataType() == ftInteger) {
                int32_t i;
                std::memcpy(&i, buffer, sizeof i);
                v = i;
            } else {
                std::memcpy(&v, buffer, sizeof v);
            }
            // Every integer class is written through PutNumberAt as a double.
            t.PutNumberAt(n, static_cast<double>(v));
            return;
        }
        case ftFloat:
        case ftCurrency: {
            if (!buffer) break;
            double v;
            std::memcpy(&v, buffer, sizeof v);
            t.PutNumberAt(n, v);
            return;
        }
        case ftBoolean: {
            int16_t v = 0;
            if (buffer) std::memcpy(&v, buffer, sizeof v);
            t.PutLogicalAt(n, v != 0);
            return;
        }
        case ftDate: {
            // Null, or a year outside 1..9999 that cannot fit the eight-character YYYYMMDD form,
            // stores eight blanks.
            std::string stored(8, ' ');
            if (buffer) {
                int32_t day;
                std::memcpy(&day, buffer, sizeof day);
                int y, m, d;
                dates::DecodeDate(datenative::StampDateToDateTime(day), y, m, d);
                if (y >= 1 && y <= 9999) {
                    char text[16];
                    std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
                    stored = text;
                }
            }
            t.PutRawAt(n, stored);
            return;
        }
        case ftDateTime: {
            double msecs = 0;
            if (buffer) std::memcpy(&msecs, buffer, sizeof msecs);
            t.PutNumberAt(n, msecs);
            return;
        }
        case ftMemo:
        case ftBlob:
        case ftUnknown:
            return;  // memo contents go through the blob stream
    }
    // No value for a number: a blank column, or zero where the file keeps binary numbers.
    const char type = t.FieldTypeAt(n);
    if (type == 'N' || type == 'F') {
        t.PutRawAt(n, "");
    } else {
        t.PutNumberAt(n, 0);
    }
}

// A null source gives an empty dest and 0; a null dest just returns the source length, so callers
// can size a buffer first. Source and dest may be the same buffer, as in the blob stream.
int TXbDataSet::Translate(const char* source, char* dest, bool toOem) {
    if (!source) {
        if (dest) dest[0] = '\0';
        return 0;
    }
    const size_t length = std::strlen(source);
    if (!dest) return static_cast<int>(length);
    if (translateASCII_) {
        if (toOem) {
            xbToOem(source, dest, length);
        } else {
            xbToAnsi(source, dest, length);
        }
        // The converted text keeps the source length, so dest needs length+1 bytes.
        dest[length] = '\0';
    } else if (dest != source) {
        // Without translation the text is copied with its terminator; memmove allows overlap, and
        // an in-place call is left alone.
        std::memmove(dest, source, length + 1);
    }
    return static_cast<int>(length);
}
