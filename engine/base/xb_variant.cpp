/*
 * TxbVariant keeps a value's bytes in the object while the capacity is at most kInlineBytes, and
 * otherwise in one heap block whose address is stored in those same inline bytes, so the capacity
 * alone decides where the bytes are. Setters resize, write the type's bytes and then set the type.
 * Readers convert between types through readBytes, which zero-fills a short value. compareAs
 * settles one compare type for both sides, a raw side taking the other side's type, then orders by
 * bytes, numbers, days or logical values. A copy duplicates the heap block; a move hands it over
 * by zeroing the source's capacity.
 */
#include "xb_variant.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/number_format.h"
#include "xb_constants.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_text.h"

namespace {

// Reads a value of type T from the start of a byte buffer; missing bytes count as zero.
template <typename T>
T readBytes(const uint8_t* data, int length) {
    // Zeroed first, so a value shorter than T keeps its remaining bytes zero: a 3-byte buffer read
    // as int32_t gets a zero fourth byte.
    uint8_t buf[sizeof(T)] = {};
    if (data && length > 0)
        std::memcpy(buf, data, std::min<size_t>(sizeof(T), static_cast<size_t>(length)));
    // Copying through memcpy rather than casting the pointer reads the value at any alignment.
    T value;
    std::memcpy(&value, buf, sizeof(T));
    return value;
}

// Whole days only: 2459000.7 gives 2459000, zero, negatives and NaN give 0, and anything at or
// past INT32_MAX gives INT32_MAX.
int32_t clampToDay(double x) {
    const double whole = std::trunc(x);
    if (!(whole > 0)) return 0;  // also NaN
    if (whole >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
}

// Byte-wise comparison of character and raw keys; `position` gets the first differing byte.
int compareBytes(const uint8_t* a, int la, const uint8_t* b, int lb, const uint8_t* table,
                 bool prefixRule, int prefixResult, int& position) {
    // With a table each byte is mapped before comparison, so two different bytes with the same
    // table entry compare equal.
    const int n = std::min(la, lb);
    for (int i = 0; i < n; ++i) {
        const uint8_t ca = table ? table[a[i]] : a[i];
        const uint8_t cb = table ? table[b[i]] : b[i];
        if (ca != cb) {
            // 1-based: "ABC" against "ABD" gives position 3 and -1.
            position = i + 1;
            return ca < cb ? -1 : 1;
        }
    }
    if (la == lb) return 0;
    // Equal up to the shorter length: "AB" against "ABC" gives position 3 and, with the prefix
    // rule, prefixResult instead of -1; a longer left side always gives 1.
    position = n + 1;
    if (la < lb) return prefixRule ? prefixResult : -1;
    return 1;
}

}  // namespace

TxbVariant::TxbVariant(int initialCapacity) {
    std::memset(inline_, 0, sizeof inline_);
    // The initial capacity is capped at 65535 bytes; above kInlineBytes it goes straight to the
    // heap.
    if (initialCapacity > 0) grow(std::min(initialCapacity, 65535));
}

TxbVariant::TxbVariant(const TxbVariant& other) { copyFrom(other); }

TxbVariant::TxbVariant(TxbVariant&& other) noexcept
    : type_(other.type_), capacity_(other.capacity_), length_(other.length_) {
    // When the source is on the heap its inline bytes hold the block's address, so the block
    // passes over without being copied; a capacity of 0 makes the source no longer own it.
    std::memcpy(inline_, other.inline_, sizeof inline_);
    // The source keeps its length and type with no bytes, as a moved-from string would.
    other.capacity_ = 0;
}

TxbVariant& TxbVariant::operator=(const TxbVariant& other) {
    // The self test matters because freeHeap would release the very block copyFrom is about to
    // read.
    if (this != &other) {
        freeHeap();
        copyFrom(other);
    }
    return *this;
}

TxbVariant& TxbVariant::operator=(TxbVariant&& other) noexcept {
    if (this != &other) {
        freeHeap();
        std::memcpy(inline_, other.inline_, sizeof inline_);
        capacity_ = other.capacity_;
        length_ = other.length_;
        type_ = other.type_;
        other.capacity_ = 0;
    }
    return *this;
}

// Expects its own heap block already released; the whole capacity is copied, not just the length,
// so bytes past the length come along too.
void TxbVariant::copyFrom(const TxbVariant& other) {
    capacity_ = other.capacity_;
    length_ = other.length_;
    type_ = other.type_;
    if (other.onHeap()) {
        auto* block = new uint8_t[static_cast<size_t>(capacity_)];
        std::memcpy(block, other.heap(), static_cast<size_t>(capacity_));
        setHeap(block);
    } else {
        std::memcpy(inline_, other.inline_, sizeof inline_);
    }
}

void TxbVariant::grow(int n) {
    const int old = capacity_;
    // The old bytes are copied out before freeHeap and setHeap, because setHeap overwrites the
    // inline bytes; capacity_ changes last so freeHeap still sees the old capacity. Growing from
    // 10 to 40 copies 10 inline bytes, zeroes 30, frees nothing, then stores the address.
    if (n > kInlineBytes) {
        auto* block = new uint8_t[static_cast<size_t>(n)];
        std::memcpy(block, bytes(), static_cast<size_t>(old));
        std::memset(block + old, 0, static_cast<size_t>(n - old));
        freeHeap();
        setHeap(block);
    } else {
        std::memset(inline_ + old, 0, static_cast<size_t>(n - old));
    }
    capacity_ = n;
}

bool TxbVariant::Assign(const TxbVariant* other) {
    // Clear runs first, so a null source leaves the variant empty and returns false.
    Clear();
    if (!other) return false;
    if (other != this) copyFrom(*other);
    return true;
}

void TxbVariant::Clear() {
    freeHeap();
    // With capacity 0 the next setter allocates afresh.
    capacity_ = 0;
    length_ = 0;
    type_ = None;
}

void TxbVariant::Resize(int n) {
    if (n < 0) n = 0;
    // Capacity never shrinks; only growing resets the type to None, which every setter then
    // overwrites with its own type.
    if (n > Capacity()) {
        grow(n);
        type_ = None;
    }
    length_ = n;
}

void TxbVariant::SetText(const std::string& text) {
    SetText(text.data(), static_cast<int>(text.size()));
}

void TxbVariant::SetText(const void* text, int n) {
    Resize(n);
    // A length of zero or less gives an empty Character value, and nothing is read from `text`.
    if (length_ > 0) std::memcpy(bytes(), text, static_cast<size_t>(length_));
    type_ = Character;
}

void TxbVariant::SetNumber(double x) {
    Resize(sizeof x);
    std::memcpy(bytes(), &x, sizeof x);
    type_ = Numeric;
}

void TxbVariant::SetDay(int32_t day) {
    Resize(sizeof day);
    std::memcpy(bytes(), &day, sizeof day);
    type_ = Date;
}

void TxbVariant::SetLogical(bool b) {
    Resize(1);
    bytes()[0] = b ? 1 : 0;
    type_ = Logical;
}

void TxbVariant::SetRaw(const void* bytes, int n) {
    Resize(n);
    if (length_ > 0 && bytes) std::memcpy(Data(), bytes, static_cast<size_t>(length_));
    type_ = Raw;
}

// A non-positive count leaves the value untouched; otherwise the result is Raw whatever the
// earlier type was.
void TxbVariant::AppendRaw(const void* bytes, int n) {
    if (n <= 0) return;
    const int old = length_;
    Resize(old + n);
    if (bytes) std::memcpy(Data() + old, bytes, static_cast<size_t>(n));
    type_ = Raw;
}

std::string TxbVariant::AsText() const {
    if (IsEmpty()) return {};
    switch (type_) {
        case Character:
        case Raw:
            return std::string(reinterpret_cast<const char*>(bytes()),
                               static_cast<size_t>(length_));
        case Numeric:
            // Numbers are formatted by the platform's FloatToStr and days by the date object's
            // local form; Logical gives "T" or "F", None an empty text.
            return numbers::FloatToStr(readBytes<double>(bytes(), length_));
        case Date:
            return xbDate().DayToLocal(readBytes<int32_t>(bytes(), length_));
        case Logical:
            return bytes()[0] ? "T" : "F";
        default:
            return {};
    }
}

void TxbVariant::ToBuffer(char* destination) const {
    if (!destination) return;
    const std::string text = AsText();
    // The destination must have room for the whole text plus its zero byte.
    std::memcpy(destination, text.c_str(), text.size() + 1);
}

double TxbVariant::AsNumber() const {
    if (IsEmpty()) return 0;
    switch (type_) {
        case Character:
            return numbers::StrToFloat(AsText());
        case Numeric:
        case Raw:
            return readBytes<double>(bytes(), length_);
        case Date:
            // A Date reads as its day number; a Raw value is taken as the bytes of a double.
            return readBytes<int32_t>(bytes(), length_);
        case Logical:
            return bytes()[0] ? 1 : 0;
        default:
            return 0;
    }
}

int32_t TxbVariant::AsDay() const {
    if (IsEmpty()) return 0;
    switch (type_) {
        case Character:
            return xbDate().TextToDay(AsText());
        case Numeric: {
            // Through the stored form, so an impossible day reads as the stored forms do.
            const TxbDBFDate& d = xbDate();
            return d.TextToDay(d.DayToStored(clampToDay(readBytes<double>(bytes(), length_))));
        }
        case Date:
        case Raw:
            return readBytes<int32_t>(bytes(), length_);
        default:
            return 0;
    }
}

bool TxbVariant::AsLogical() const {
    if (IsEmpty()) return false;
    switch (type_) {
        case Character:
            // strchr also finds the terminating zero byte, so the second test keeps a zero first
            // byte from counting as true.
            return std::strchr(xb::kTrueChars, static_cast<char>(bytes()[0])) != nullptr &&
                   bytes()[0] != 0;
        case Numeric:
            // Truncated first: 0.5 is false, -1.2 is true.
            return std::trunc(readBytes<double>(bytes(), length_)) != 0;
        case Logical:
        case Raw:
            return bytes()[0] != 0;
        default:
            return false;
    }
}

// Any type goes through its text form and ends up Character.
void TxbVariant::MakeUpper() { SetText(xbUpperCase(AsText())); }

void TxbVariant::PadRight(int n) {
    // Only character values are padded, and never shortened: "AB" padded to 5 gives "AB   ".
    if (type_ != Character || length_ >= n) return;
    const int old = length_;
    Resize(n);
    std::memset(bytes() + old, ' ', static_cast<size_t>(n - old));
    // Reset because Resize sets the type to None when it has to grow.
    type_ = Character;
}

void TxbVariant::DropTrailingBlanks() {
    if (type_ != Character) return;
    while (length_ > 0 && bytes()[length_ - 1] == ' ') --length_;
}

int TxbVariant::Compare(const TxbVariant* other, int& position, const uint8_t* table,
                        int prefixResult) const {
    return compareAs(type_, other, position, table, prefixResult);
}

int TxbVariant::CompareLoose(const TxbVariant* other, int& position, const uint8_t* table,
                             int prefixResult) const {
    // With a numeric left side taken as raw, the type check accepts any right side and the right
    // side's type decides how both are read.
    return compareAs(type_ == Numeric ? Raw : type_, other, position, table, prefixResult);
}

int TxbVariant::compareAs(Type leftType, const TxbVariant* other, int& position,
                          const uint8_t* table, int prefixResult) const {
    position = 0;
    // A None left side is lower than any non-empty right side and equal to an empty or null one.
    if (type_ == None) return (other && !other->IsEmpty()) ? -1 : 0;
    if (!other) return 1;

    Type type;
    // Same types compare as themselves, a raw side adopts the other's type, and any other pair,
    // such as Numeric against Date, throws a type mismatch.
    if (leftType == other->type_)
        type = leftType;
    else if (leftType == Raw)
        type = other->type_;
    else if (other->type_ == Raw)
        type = leftType;
    else
        throw EXbError(XbMsg::VariantTypeMismatch, {});

    const bool leftEmpty = IsEmpty(), rightEmpty = other->IsEmpty();
    // An empty value sorts before any non-empty one.
    if (leftEmpty || rightEmpty) return leftEmpty && rightEmpty ? 0 : (leftEmpty ? -1 : 1);

    // Both sides are read as the compare type; a raw side holds that type's bytes.
    const uint8_t* a = bytes();
    const uint8_t* b = other->bytes();
    switch (type) {
        case Character:
            return compareBytes(a, length_, b, other->length_, table, true, prefixResult, position);
        case Raw:
            return compareBytes(a, length_, b, other->length_, nullptr, false, 0, position);
        case Numeric: {
            const double x = readBytes<double>(a, length_),
                         y = readBytes<double>(b, other->length_);
            // A NaN on either side makes neither test true, so it compares as equal.
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case Date: {
            const int32_t x = readBytes<int32_t>(a, length_);
            const int32_t y = readBytes<int32_t>(b, other->length_);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case Logical:
            // Any nonzero first byte ranks above zero.
            if (a[0] == b[0]) return 0;
            return a[0] != 0 ? 1 : -1;
        default:
            return 0;
    }
}
