#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One typed value of the engine; its Compare is the key comparison that orders every index.
class TxbVariant {
  public:
    enum Type : uint8_t { None = 0, Character = 1, Numeric = 2, Date = 3, Logical = 4, Raw = 5 };

    explicit TxbVariant(int initialCapacity = 0);

    bool Assign(const TxbVariant* other);
    void Clear();
    void Resize(int n);
    void SetText(const std::string& text);
    void SetText(const void* bytes, int n);
    void SetNumber(double x);
    void SetDay(int32_t day);
    void SetLogical(bool b);
    void SetRaw(const void* bytes, int n);
    void AppendRaw(const void* bytes, int n);

    std::string AsText() const;
    void ToBuffer(char* destination) const;  // AsText, zero-terminated
    double AsNumber() const;                 // EConvertError for a text that is no number
    int32_t AsDay() const;
    bool AsLogical() const;

    void MakeUpper();
    void PadRight(int n);
    void DropTrailingBlanks();

    // -1, 0 or 1; `position` gets the 1-based position of the first differing byte of character
    // and raw values (0 otherwise). `table` is an optional 256-byte collation table.
    // `prefixResult` is returned when the left character value is a proper prefix of the right.
    int Compare(const TxbVariant* other, int& position, const uint8_t* table,
                int prefixResult) const;
    // As Compare, but a numeric left side counts as raw bytes for the type check.
    int CompareLoose(const TxbVariant* other, int& position, const uint8_t* table,
                     int prefixResult) const;

    bool IsEmpty() const { return length_ == 0 || data_.empty(); }
    Type ValueType() const { return type_; }
    int Length() const { return length_; }
    int Capacity() const { return static_cast<int>(data_.size()); }
    const uint8_t* Data() const { return bytes(); }
    uint8_t* Data() { return bytes(); }

  private:
    int compareAs(Type leftType, const TxbVariant* other, int& position, const uint8_t* table,
                  int prefixResult) const;

    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(data_.data()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(data_.data()); }

    // A string for its short-value buffer: keys, numbers and dates need no allocation.
    std::string data_;  // capacity = data_.size()
    int length_ = 0;
    Type type_ = None;
};
