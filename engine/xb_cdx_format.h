#pragma once

#include <cstdint>
#include <string>

// Byte layout of compound index files: 512-byte pages, a 1024-byte header per tag (the tag
// directory's at offset 0), interior nodes with fixed entries and compact leaves with
// bit-packed entries. Integers are little-endian except the record numbers and child offsets of
// interior entries, which are big-endian.
namespace cdx {

inline constexpr int kPageSize = 512;
inline constexpr int kHeaderSize = 1024;
inline constexpr int kNodeHeaderSize = 12;
inline constexpr int kLeafHeaderSize = 24;
inline constexpr int kLeafArea = kPageSize - kLeafHeaderSize;  // 488
inline constexpr int kInteriorArea = kPageSize - kNodeHeaderSize;  // 500
inline constexpr int kMaxKeyLength = 240;
inline constexpr int kDirectoryKeyLength = 10;
inline constexpr int kExpressionArea = 512;

// Option byte of a tag header.
inline constexpr uint8_t kOptUnique = 0x01;
inline constexpr uint8_t kOptFor = 0x08;
inline constexpr uint8_t kOptCompact = 0x20;
inline constexpr uint8_t kOptCompound = 0x40;
inline constexpr uint8_t kOptDirectory = 0x80;
inline constexpr uint8_t kTagOptions = kOptCompact | kOptCompound;   // 0x60
inline constexpr uint8_t kDirectoryOptions = kTagOptions | kOptDirectory;  // 0xE0

// Node attributes.
inline constexpr int kAttrInterior = 0;
inline constexpr int kAttrRoot = 1;
inline constexpr int kAttrLeaf = 2;
// Bits other writers set beyond root and leaf; read past and written back as found.
inline constexpr int kAttrForeign = 0xFFFF & ~(kAttrRoot | kAttrLeaf);

// Collation codes of a tag.
inline constexpr int kCollationNone = 0;
inline constexpr int kCollationMachine = 1;
inline constexpr int kCollationGeneral = 2;

// The fields of a tag header that the engine reads and writes.
struct TagHeader {
    int32_t root = 0;
    int32_t counter = 0;
    int keyLength = 0;
    uint8_t options = kTagOptions;
    std::string collationName;  // as stored at 494; empty for none
    bool descending = false;
    std::string keyExpression;
    std::string forExpression;
};

// Reads the header fields; the expressions only when the tag is the directory's or the text at
// 512 is not empty. Checks nothing (see ValidateTagHeader).
TagHeader DecodeTagHeader(const uint8_t* bytes);
// The full 1024 bytes. False when the expressions do not fit their 512 bytes.
bool EncodeTagHeader(const TagHeader& header, uint8_t* bytes);
// 2 for GENERAL, 1 for MACHINE, else 0; the name in any letter case.
int CollationCodeOf(const std::string& name);

// Little- and big-endian integers at a byte position.
inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Interior entries hold big-endian words.
inline uint32_t SwapBytes32(uint32_t v) { return __builtin_bswap32(v); }
inline uint32_t GetBig32(const uint8_t* p) { return SwapBytes32(Get32(p)); }
inline void PutBig32(uint8_t* p, uint32_t v) { Put32(p, SwapBytes32(v)); }

// The GENERAL collation's weight string of a character value (weights, then marks).
std::string GeneralWeights(const std::string& text);
// Stored keys of a GENERAL tag hold their trailing marks (0xF0 and above) with the high four
// bits cleared; these turn the stored form back and forth.
void StripGeneralMarks(uint8_t* key, int length);
void RestoreGeneralMarks(uint8_t* key, int length);

}  // namespace cdx
