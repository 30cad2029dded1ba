#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/currency.h"
#include "platform/dataset/date_native.h"
#include "platform/dataset/db_types.h"
#include "platform/dataset/variant.h"

class TDataSet;
class TField;

using TFieldNotifyEvent = std::function<void(TField&)>;

// One column of a dataset as the program sees it. A field holds no value of its own: it reads
// and writes the dataset's current record through GetFieldData and SetFieldData in the native
// format of its type (see DataSize), and its typed accessors convert from and to that format
// with the null rules of its class.
class TField {
  public:
    TField(TFieldType type, int size);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;
    virtual ~TField() = default;

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(std::string name) { fieldName_ = std::move(name); }
    // Position of the column in the record, from 1; 0 or less for calculated fields.
    int FieldNo() const { return fieldNo_; }
    void SetFieldNo(int n) { fieldNo_ = n; }
    TFieldType DataType() const { return dataType_; }
    int Size() const { return size_; }
    TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind kind) { fieldKind_ = kind; }
    bool Calculated() const { return fieldKind_ == fkCalculated || fieldKind_ == fkLookup; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool b) { readOnly_ = b; }
    bool Required() const { return required_; }
    void SetRequired(bool b) { required_ = b; }
    bool Visible() const { return visible_; }
    void SetVisible(bool b) { visible_ = b; }
    const std::string& DisplayLabel() const { return displayLabel_; }
    void SetDisplayLabel(std::string s) { displayLabel_ = std::move(s); }
    // The label when set, else the field name.
    const std::string& DisplayName() const;
    // Whether text passes through the dataset's character-set translation.
    bool Transliterate() const { return transliterate_; }
    void SetTransliterate(bool b) { transliterate_ = b; }
    // Position in the dataset's field list, from 0; -1 when the field belongs to no dataset.
    int Index() const;
    TDataSet* DataSet() const { return dataSet_; }
    // Offset of a calculated field's slot in the calculated-field area of a record buffer.
    int Offset() const { return offset_; }
    // Bytes of the native value (0 for blobs, whose contents go through streams).
    virtual int DataSize() const = 0;
    bool IsBlob() const { return dataType_ == ftMemo || dataType_ == ftBlob; }
    // Whether the field takes part in the key of its dataset's active index order.
    bool IsIndexField() const;

    // Values. A field of no value is null; reading a null field gives "", 0 or false as the
    // class says. Conversions a class does not offer raise "Cannot access field '%s' as type %s".
    bool IsNull() const;
    virtual std::string AsString() const;
    virtual void SetAsString(const std::string& value);
    virtual int32_t AsInteger() const;
    virtual void SetAsInteger(int32_t value);
    virtual int64_t AsLargeInt() const;
    virtual void SetAsLargeInt(int64_t value);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double value);
    virtual Currency AsCurrency() const;
    virtual void SetAsCurrency(Currency value);
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime value);
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool value);
    // Null for a null field, else the value in the kind of the field's type.
    virtual Variant Value() const = 0;
    // Null clears the field; other values go through the setter of their kind.
    void SetValue(const Variant& value);
    // Makes the field null.
    virtual void Clear();

    // The native value: GetData is false for a null field (buffer may be null for the test);
    // SetData with a null buffer writes no value.
    bool GetData(void* buffer) const;
    void SetData(const void* buffer);

    // Runs OnValidate with the value about to be written; while it runs, the field reads that
    // value. Dataset classes call it from SetFieldData.
    void Validate(const void* buffer);

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;

  protected:
    [[noreturn]] void AccessError(const char* typeName) const;
    [[noreturn]] void RangeError(const std::string& value, const std::string& min,
                                 const std::string& max) const;

  private:
    friend class TDataSet;

    std::string fieldName_;
    std::string displayLabel_;
    TFieldType dataType_;
    int size_;
    int fieldNo_ = 0;
    TFieldKind fieldKind_ = fkData;
    bool readOnly_ = false;
    bool required_ = false;
    bool visible_ = true;
    bool transliterate_ = false;
    TDataSet* dataSet_ = nullptr;
    int offset_ = 0;
    bool validating_ = false;
    const void* validatingBuffer_ = nullptr;
};
