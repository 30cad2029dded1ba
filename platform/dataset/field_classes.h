#pragma once

#include <memory>

#include "platform/dataset/field.h"
#include "platform/dataset/stream.h"

// The field classes, one per field type. Native formats: ftString a zero-terminated text, read
// into Size + 1 bytes (a written text may be longer: the dataset refuses it); ftSmallint,
// ftInteger, ftLargeint signed integers of 2, 4 and 8 bytes; ftBoolean a 16-bit integer, non-zero
// for true; ftFloat and ftCurrency a double; ftDate the 32-bit day count of a time stamp;
// ftDateTime a double of milliseconds (datenative).

// Text. Reads without a value give "". A text longer than Size (blanks beyond it aside) is
// refused by the dataset, never cut.
class TStringField : public TField {
  public:
    explicit TStringField(int size = 20);
    int DataSize() const override { return Size() + 1; }
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t value) override { SetAsString(std::to_string(value)); }
    int64_t AsLargeInt() const override;
    void SetAsLargeInt(int64_t value) override { SetAsString(std::to_string(value)); }
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    Currency AsCurrency() const override { return Currency::fromDouble(AsFloat()); }
    void SetAsCurrency(Currency value) override;
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override { SetAsString(value ? "T" : "F"); }
    Variant Value() const override;
};

// Whole numbers within [min, max]; a null field reads 0; "" written as text clears it.
class TIntegerField : public TField {
  public:
    TIntegerField() : TIntegerField(ftInteger, -2147483647 - 1, 2147483647) {}
    int DataSize() const override;
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    int32_t AsInteger() const override { return static_cast<int32_t>(AsLargeInt()); }
    void SetAsInteger(int32_t value) override { SetAsLargeInt(value); }
    int64_t AsLargeInt() const override;
    void SetAsLargeInt(int64_t value) override;
    double AsFloat() const override { return static_cast<double>(AsLargeInt()); }
    void SetAsFloat(double value) override;
    Currency AsCurrency() const override { return Currency::fromInt(AsLargeInt()); }
    void SetAsCurrency(Currency value) override { SetAsFloat(value.toDouble()); }
    Variant Value() const override;

  protected:
    TIntegerField(TFieldType type, int64_t min, int64_t max);

  private:
    int64_t min_, max_;
};

class TSmallintField : public TIntegerField {
  public:
    TSmallintField() : TIntegerField(ftSmallint, -32768, 32767) {}
};

class TLargeintField : public TIntegerField {
  public:
    TLargeintField() : TIntegerField(ftLargeint, INT64_MIN, INT64_MAX) {}
};

// Floating-point numbers; a null field reads 0.
class TFloatField : public TField {
  public:
    TFloatField() : TFloatField(ftFloat) {}
    int DataSize() const override { return sizeof(double); }
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    int32_t AsInteger() const override;
    void SetAsInteger(int32_t value) override { SetAsFloat(value); }
    int64_t AsLargeInt() const override;
    void SetAsLargeInt(int64_t value) override { SetAsFloat(static_cast<double>(value)); }
    double AsFloat() const override;
    void SetAsFloat(double value) override;
    Currency AsCurrency() const override { return Currency::fromDouble(AsFloat()); }
    void SetAsCurrency(Currency value) override { SetAsFloat(value.toDouble()); }
    Variant Value() const override;

  protected:
    explicit TFloatField(TFieldType type) : TField(type, 0) {}
};

// Money held as a double in the record; AsCurrency rounds to the currency's four places.
class TCurrencyField : public TFloatField {
  public:
    TCurrencyField() : TFloatField(ftCurrency) {}
    Variant Value() const override;
};

// Truth values; a null field reads false and its text is "".
class TBooleanField : public TField {
  public:
    TBooleanField() : TField(ftBoolean, 0) {}
    int DataSize() const override { return sizeof(int16_t); }
    std::string AsString() const override;
    // "" clears; otherwise a beginning of "False" or "True" in any letter case.
    void SetAsString(const std::string& value) override;
    bool AsBoolean() const override;
    void SetAsBoolean(bool value) override;
    Variant Value() const override;
};

// Date and time; a null field reads 0 (30 December 1899) and its text is "".
class TDateTimeField : public TField {
  public:
    TDateTimeField() : TDateTimeField(ftDateTime) {}
    int DataSize() const override;
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    double AsFloat() const override { return AsDateTime(); }
    void SetAsFloat(double value) override { SetAsDateTime(value); }
    TDateTime AsDateTime() const override;
    void SetAsDateTime(TDateTime value) override;
    Variant Value() const override;

  protected:
    explicit TDateTimeField(TFieldType type) : TField(type, 0) {}
};

// A date without time of day.
class TDateField : public TDateTimeField {
  public:
    TDateField() : TDateTimeField(ftDate) {}
};

// Binary contents of any length, read and written through the dataset's blob stream. A blob
// without contents is null.
class TBlobField : public TField {
  public:
    TBlobField() : TBlobField(ftBlob) {}
    int DataSize() const override { return 0; }
    std::string AsString() const override;
    void SetAsString(const std::string& value) override;
    Variant Value() const override;
    void Clear() override { SetAsString(""); }

    void LoadFromStream(TStream& source);
    void SaveToStream(TStream& target) const;
    // EDatabaseError "Cannot open file %s" or "Cannot create file %s" when the file fails.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;
    int64_t BlobSize() const;

    // Set when contents were written through a stream since the record was read.
    bool Modified() const { return modified_; }
    void SetModified(bool b) { modified_ = b; }

  protected:
    explicit TBlobField(TFieldType type) : TField(type, 0) {}

  private:
    bool modified_ = false;
};

// Text of any length; transliterated like string fields.
class TMemoField : public TBlobField {
  public:
    TMemoField();
};

// The field class of a field type (ftUnknown gives none).
std::unique_ptr<TField> CreateFieldOfType(TFieldType type, int size);
const char* FieldTypeName(TFieldType type);
