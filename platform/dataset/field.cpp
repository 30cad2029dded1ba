/*
 * A field reaches its value only through its dataset's GetFieldData and SetFieldData, except while
 * Validate runs, when GetData serves the pending buffer instead. Typed getters and setters default
 * to raising an access error. SetValue routes a Variant to the setter of its kind, so subclasses
 * override only the conversions they support.
 */
#include "platform/dataset/field.h"

#include <cstring>

#include "platform/dataset/dataset.h"

TField::TField(TFieldType type, int size) : dataType_(type), size_(size) {}

const std::string& TField::DisplayName() const {
    return displayLabel_.empty() ? fieldName_ : displayLabel_;
}

// Linear search by address over the dataset's fields, one pass per call.
int TField::Index() const {
    if (!dataSet_) return -1;
    for (int i = 0; i < dataSet_->FieldCount(); ++i) {
        if (&dataSet_->Fields(i) == this) return i;
    }
    return -1;
}

bool TField::IsIndexField() const {
    return dataSet_ && dataSet_->GetIsIndexField(const_cast<TField*>(this));
}

bool TField::GetData(void* buffer) const {
    if (validating_) {
        // OnValidate sees the value about to be written.
        if (!validatingBuffer_) return false;
        // DataSize bytes are copied, so buffer must hold at least that many.
        if (buffer) std::memcpy(buffer, validatingBuffer_, DataSize());
        return true;
    }
    if (!dataSet_) DatabaseErrorFmt("Field '%s' has no dataset", {DisplayName()});
    return dataSet_->GetFieldData(const_cast<TField*>(this), buffer);
}

void TField::SetData(const void* buffer) {
    if (!dataSet_) DatabaseErrorFmt("Field '%s' has no dataset", {DisplayName()});
    dataSet_->SetFieldData(this, buffer);
}

void TField::Validate(const void* buffer) {
    if (!OnValidate) return;
    validating_ = true;
    validatingBuffer_ = buffer;
    // The flag and the buffer are reset on both paths, so a handler that throws does not leave the
    // field reading a stale buffer.
    try {
        OnValidate(*this);
    } catch (...) {
        validating_ = false;
        validatingBuffer_ = nullptr;
        throw;
    }
    validating_ = false;
    validatingBuffer_ = nullptr;
}

// A null buffer asks only whether a value exists and copies nothing.
bool TField::IsNull() const { return !GetData(nullptr); }

void TField::Clear() { SetData(nullptr); }

void TField::SetValue(const Variant& value) {
    switch (value.kind()) {
        case Variant::Null:
            Clear();
            break;
        case Variant::Boolean:
            SetAsBoolean(value.AsBoolean());
            break;
        case Variant::Integer:
            // Every integer kind goes through the 64-bit setter, so subclass range checks see the
            // full value.
            SetAsLargeInt(value.AsInteger());
            break;
        case Variant::Float:
            SetAsFloat(value.AsFloat());
            break;
        case Variant::Money:
            SetAsCurrency(value.AsCurrency());
            break;
        case Variant::Date:
            SetAsDateTime(value.AsDateTime());
            break;
        case Variant::String:
            SetAsString(value.AsString());
            break;
        case Variant::Array:
            // AccessError never returns, so nothing falls through after it.
            AccessError("Array");
    }
}

void TField::AccessError(const char* typeName) const {
    DatabaseErrorFmt(dbmsg::FieldAccessError, {DisplayName(), typeName});
}

void TField::RangeError(const std::string& value, const std::string& min,
                        const std::string& max) const {
    // The arguments follow the order of the %s markers of FieldRangeError: value, field name, min,
    // max.
    DatabaseErrorFmt(dbmsg::FieldRangeError, {value, DisplayName(), min, max});
}

// Each base accessor raises through AccessError, which is [[noreturn]], so the missing return
// value is never reached.
std::string TField::AsString() const { AccessError("String"); }
void TField::SetAsString(const std::string&) { AccessError("String"); }
int32_t TField::AsInteger() const { AccessError("Integer"); }
void TField::SetAsInteger(int32_t) { AccessError("Integer"); }
int64_t TField::AsLargeInt() const { AccessError("LargeInt"); }
void TField::SetAsLargeInt(int64_t) { AccessError("LargeInt"); }
double TField::AsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
Currency TField::AsCurrency() const { AccessError("Currency"); }
void TField::SetAsCurrency(Currency) { AccessError("Currency"); }
TDateTime TField::AsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("DateTime"); }
bool TField::AsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
