#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// One typed value of the engine; its Compare is the key comparison that orders every index.
class TxbVariant {
  public:
    enum Type : uint8_t { None = 0, Character = 1, Numeric = 2, Date = 3, Logical = 4, Raw = 5 };

    // Values up to this many bytes are held in the object itself: most index keys, numbers,
    // dates.
    static constexpr int kInlineBytes = 23;

    explicit TxbVariant(int initialCapacity = 0);
    TxbVariant(const TxbVariant& other);
    TxbVariant(TxbVariant&& other) noexcept;
    TxbVariant& operator=(const TxbVariant& other);
    TxbVariant& operator=(TxbVariant&& other) noexcept;
    ~TxbVariant() { freeHeap(); }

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

    bool IsEmpty() const { return length_ == 0 || capacity_ == 0; }
    Type ValueType() const { return type_; }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }
    const uint8_t* Data() const { return bytes(); }
    uint8_t* Data() { return bytes(); }

  private:
    int compareAs(Type leftType, const TxbVariant* other, int& position, const uint8_t* table,
                  int prefixResult) const;

    bool onHeap() const { return capacity_ > kInlineBytes; }
    uint8_t* heap() const {
        uint8_t* p;
        std::memcpy(&p, inline_, sizeof p);
        return p;
    }
    void setHeap(uint8_t* p) { std::memcpy(inline_, &p, sizeof p); }
    uint8_t* bytes() { return onHeap() ? heap() : inline_; }
    const uint8_t* bytes() const { return onHeap() ? heap() : inline_; }
    // Makes the capacity `n` (> the current one): the bytes kept, the new ones zero.
    void grow(int n);
    void freeHeap() {
        if (onHeap()) delete[] heap();
    }
    void copyFrom(const TxbVariant& other);

    // Up to kInlineBytes of capacity the bytes sit in the object, so that a key's bytes share
    // its cache line; past that the buffer holds the address of one heap block of exactly the
    // capacity. Byte-aligned, so that a key with its two numbers takes 40 bytes.
    uint8_t inline_[kInlineBytes];
    Type type_ = None;
    int capacity_ = 0;  // grows with Resize, back to 0 on Clear
    int length_ = 0;
};
