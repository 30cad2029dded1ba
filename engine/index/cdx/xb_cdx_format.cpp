/*
 * Reads and writes the tag header block of a compound index file and builds the sort keys of the
 * GENERAL collation. DecodeTagHeader and EncodeTagHeader map a TagHeader to the fixed offsets
 * below, with the key and FOR expressions lying zero-terminated one after the other from
 * kExpressionsAt. GeneralWeights turns text into its weight bytes followed by mark bytes whose
 * high nibble is set. StripGeneralMarks clears that nibble at a key's end before the key is
 * stored, and RestoreGeneralMarks sets it again when the key is read back.
 */
#include "xb_cdx_format.h"

#include <cstring>

namespace cdx {

namespace {

// Tag header offsets.
constexpr int kRootAt = 0;
constexpr int kFreeListAt = 4;
constexpr int kCounterAt = 8;
constexpr int kKeyLengthAt = 12;
constexpr int kOptionsAt = 14;
// EncodeTagHeader writes 2 here for the GENERAL collation and 1 otherwise.
constexpr int kSignatureAt = 15;
// The collation name takes up to kCollationBytes bytes and has no terminator when full, hence the
// bounded strnlen on reading.
constexpr int kCollationAt = 494;
constexpr int kCollationBytes = 8;
constexpr int kDescendingAt = 502;
constexpr int kKeyExprLengthAt = 504;
constexpr int kForLengthAt = 506;
constexpr int kKeyExprLength2At = 510;
constexpr int kExpressionsAt = 512;

// Primary weight of each byte value, indexed by the unsigned byte; GeneralWeights replaces a
// weight that equals an entry of kExpansions by that entry's two weights.
const uint8_t kWeights[256] = {
    0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x11, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
    0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20,
    0x56, 0x57, 0x58, 0x59, 0x5a, 0x5b, 0x5c, 0x5d, 0x5e, 0x5f, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26,
    0x27, 0x60, 0x61, 0x62, 0x64, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x6b, 0x6c, 0x6d, 0x6f, 0x70, 0x72,
    0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x7a, 0x7b, 0x7c, 0x7d, 0x7e, 0x28, 0x29, 0x2a, 0x2b, 0x2c,
    0x2d, 0x60, 0x61, 0x62, 0x64, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x6b, 0x6c, 0x6d, 0x6f, 0x70, 0x72,
    0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x7a, 0x7b, 0x7c, 0x7d, 0x7e, 0x2e, 0x2f, 0x30, 0x31, 0x10,
    0x10, 0x10, 0x18, 0x32, 0x13, 0x33, 0x34, 0x35, 0x36, 0x37, 0x76, 0x18, 0x00, 0x10, 0x10, 0x10,
    0x10, 0x18, 0x18, 0x13, 0x13, 0x38, 0x1e, 0x1e, 0x39, 0x3a, 0x76, 0x18, 0x00, 0x10, 0x10, 0x7d,
    0x20, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f, 0x40, 0x41, 0x42, 0x43, 0x44, 0x13, 0x45, 0x1e, 0x46, 0x47,
    0x48, 0x49, 0x58, 0x59, 0x4a, 0x4b, 0x4c, 0x4d, 0x4e, 0x57, 0x4f, 0x13, 0x50, 0x51, 0x52, 0x53,
    0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x06, 0x62, 0x66, 0x66, 0x66, 0x66, 0x6a, 0x6a, 0x6a, 0x6a,
    0x65, 0x70, 0x72, 0x72, 0x72, 0x72, 0x72, 0x54, 0x81, 0x78, 0x78, 0x78, 0x78, 0x7d, 0x12, 0x0c,
    0x60, 0x60, 0x60, 0x60, 0x60, 0x60, 0x06, 0x62, 0x66, 0x66, 0x66, 0x66, 0x6a, 0x6a, 0x6a, 0x6a,
    0x65, 0x70, 0x72, 0x72, 0x72, 0x72, 0x72, 0x55, 0x81, 0x78, 0x78, 0x78, 0x78, 0x7d, 0x12, 0x7d,
};

// One mark value and the zero-terminated list of byte codes that carry it, so a zero byte can
// never be given a mark.
struct MarkGroup {
    uint8_t mark;
    const char* codes;
};

const MarkGroup kMarkGroups[] = {
    {0x20, "\x41\x43\x45\x49\x4E\x4F\x53\x55\x59\x61\x63\x65\x69\x6E\x6F\x73\x75\x79"},
    {0x28, "\x8A\x9A"},
    {0x80, "\x8C\x9C\xC6\xDE\xDF\xE6\xFE"},
    {0x24, "\x9F\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC\xFF"},
    {0x21, "\xA0\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
    {0x22, "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
    {0x23, "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
    {0x25, "\xC3\xD1\xD5\xE3\xF1\xF5"},
    {0x26, "\xC5\xE5"},
    {0x27, "\xC7\xE7"},
};

// Code-to-mark lookup, built from kMarkGroups in list order on first use of GeneralWeights; a code
// in no group keeps mark 0 and adds no mark byte.
struct MarkTable {
    uint8_t marks[256] = {};
    MarkTable() {
        for (const MarkGroup& g : kMarkGroups)
            for (const char* c = g.codes; *c; ++c) marks[static_cast<uint8_t>(*c)] = g.mark;
    }
};

// A weight written as the two weights first and second; mark1 and mark2 are added only for a byte
// whose own mark is 0x80, and a zero mark adds nothing.
struct Expansion {
    uint8_t weight, first, second, mark1, mark2;
};

const Expansion kExpansions[] = {
    {0x00, 0x72, 0x66, 0x20, 0x20},
    {0x06, 0x60, 0x66, 0x20, 0x20},
    {0x0C, 0x76, 0x76, 0x20, 0x20},
    {0x12, 0x77, 0x69, 0x00, 0x00},
};

}  // namespace

// Compares after turning ASCII letters upper case, so "general" and "General" both give
// kCollationGeneral; any other name gives kCollationNone.
int CollationCodeOf(const std::string& name) {
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper == "GENERAL") return kCollationGeneral;
    if (upper == "MACHINE") return kCollationMachine;
    return kCollationNone;
}

// The free list, the signature and the length fields are not read: the expressions are found by
// their zero terminators within kExpressionArea bytes.
TagHeader DecodeTagHeader(const uint8_t* bytes) {
    TagHeader h;
    h.root = static_cast<int32_t>(Get32(bytes + kRootAt));
    h.counter = static_cast<int32_t>(Get32(bytes + kCounterAt));
    h.keyLength = static_cast<int16_t>(Get16(bytes + kKeyLengthAt));
    h.options = bytes[kOptionsAt];
    const char* name = reinterpret_cast<const char*>(bytes + kCollationAt);
    h.collationName.assign(name, strnlen(name, kCollationBytes));
    h.descending = Get16(bytes + kDescendingAt) != 0;
    const char* text = reinterpret_cast<const char*>(bytes + kExpressionsAt);
    const size_t keyLen = strnlen(text, kExpressionArea);
    if ((h.options & kOptDirectory) != 0 || keyLen > 0) {
        h.keyExpression.assign(text, keyLen);
        // The FOR text starts one past the key's terminator: with key "NAME" it starts at
        // kExpressionsAt + 5 and is bounded to kExpressionArea - 5 bytes. A key that fills the
        // whole area leaves no room, so no FOR is read.
        if ((h.options & kOptFor) != 0 && keyLen + 1 < kExpressionArea) {
            const char* forText = text + keyLen + 1;
            h.forExpression.assign(forText, strnlen(forText, kExpressionArea - keyLen - 1));
        }
    }
    return h;
}

// Gives false with bytes untouched when the expressions and their terminators exceed
// kExpressionArea; key "NAME" with FOR "X > 1" needs 5 + 6 = 11 bytes. The memset zeroes every
// field not written here, which also terminates the expressions.
bool EncodeTagHeader(const TagHeader& h, uint8_t* bytes) {
    const size_t keyLen = h.keyExpression.size(), forLen = h.forExpression.size();
    if (keyLen + 1 + (forLen > 0 ? forLen + 1 : 0) > static_cast<size_t>(kExpressionArea))
        return false;
    std::memset(bytes, 0, kHeaderSize);
    Put32(bytes + kRootAt, static_cast<uint32_t>(h.root));
    Put32(bytes + kFreeListAt, 0);
    Put32(bytes + kCounterAt, static_cast<uint32_t>(h.counter));
    Put16(bytes + kKeyLengthAt, static_cast<uint16_t>(h.keyLength));
    bytes[kOptionsAt] = h.options;
    const bool general = CollationCodeOf(h.collationName) == kCollationGeneral;
    bytes[kSignatureAt] = general ? 2 : 1;
    // Only the GENERAL name is written; for any other collation the name field stays zero.
    if (general) std::memcpy(bytes + kCollationAt, "GENERAL", 7);
    Put16(bytes + kDescendingAt, h.descending ? 1 : 0);
    Put16(bytes + kKeyExprLengthAt, static_cast<uint16_t>(keyLen > 0 ? keyLen + 1 : 0));
    Put16(bytes + kForLengthAt, static_cast<uint16_t>(forLen + 1));
    Put16(bytes + kKeyExprLength2At, static_cast<uint16_t>(keyLen + 1));
    std::memcpy(bytes + kExpressionsAt, h.keyExpression.data(), keyLen);
    if (forLen > 0)
        std::memcpy(bytes + kExpressionsAt + keyLen + 1, h.forExpression.data(), forLen);
    return true;
}

// Each input byte gives one weight byte, or two when its weight has an expansion, and up to two
// mark bytes; all weights come first and all marks after them, each ORed with 0xF0. A byte whose
// weight has no expansion and whose mark is 0x21 adds its weight to the first part and 0xF1 to the
// second.
std::string GeneralWeights(const std::string& text) {
    static const MarkTable markTable;
    std::string weights, marks;
    for (char ch : text) {
        const uint8_t c = static_cast<uint8_t>(ch);
        const uint8_t p = kWeights[c], m = markTable.marks[c];
        const Expansion* ex = nullptr;
        for (const Expansion& e : kExpansions)
            if (e.weight == p) ex = &e;
        if (ex != nullptr) {
            weights += static_cast<char>(ex->first);
            weights += static_cast<char>(ex->second);
        } else {
            weights += static_cast<char>(p);
        }
        // Mark 0x80 is never written itself: it stands for the expansion's marks, and adds nothing
        // for a byte whose weight has no expansion.
        if (m == 0x80) {
            if (ex != nullptr) {
                if (ex->mark1 != 0) marks += static_cast<char>(ex->mark1 | 0xF0);
                if (ex->mark2 != 0) marks += static_cast<char>(ex->mark2 | 0xF0);
            }
        } else if (m != 0) {
            marks += static_cast<char>(m | 0xF0);
        }
    }
    while (!marks.empty() && static_cast<uint8_t>(marks.back()) == 0xF0) marks.pop_back();
    return weights + marks;
}

// Clears the high nibble of the run of bytes of at least 0xF0 at the key's end, stopping at the
// first lower byte; a length of zero or less changes nothing.
void StripGeneralMarks(uint8_t* key, int length) {
    for (int i = length - 1; i >= 0 && key[i] >= 0xF0; --i) key[i] &= 0x0F;
}

// Sets the high nibble again on the run of bytes below 0x10 at the key's end; it stops at index 1,
// so the first byte is never changed, and a trailing blank (0x20) ends the run at once.
void RestoreGeneralMarks(uint8_t* key, int length) {
    for (int i = length - 1; i > 0 && key[i] < 0x10; --i) key[i] |= 0xF0;
}

}  // namespace cdx
