/*
 * Builds small image files in memory whose headers claim a size their data does not back, for
 * tests that feed them to a decoder: a little-endian TIFF with one directory, and a PNG that stops
 * after its header chunk.
 */
#include "support/tiff_bytes.h"

#include <zlib.h>

#include <cstdint>

namespace testtiff {
namespace {

// Low byte first, matching the "II" byte order written at the start of the TIFF.
void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// High byte first, as PNG stores its numbers.
void putBig32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

std::string claimedSize(unsigned width, unsigned height) {
    struct Entry {
        unsigned tag, type;
        uint32_t value;
    };
    const Entry entries[] = {
        {256, 4, width}, {257, 4, height}, {258, 3, 8},      {259, 3, 1},  {262, 3, 1},
        {273, 4, 0},     {277, 3, 1},      {278, 4, height}, {279, 4, 16},
    };
    const uint32_t count = sizeof entries / sizeof entries[0];
    // Pixels start right after the directory: 8 header bytes, a 2-byte entry count, 9 entries of
    // 12 bytes and the 4-byte next-directory offset, 122 bytes in all.
    const uint32_t dataOffset = 8 + 2 + count * 12 + 4;
    std::string s = "II";
    put16(s, 42);
    put32(s, 8);
    put16(s, count);
    for (const Entry& e : entries) {
        put16(s, e.tag);
        put16(s, e.type);
        put32(s, 1);
        // Type 3 values take the low 2 bytes of the 4-byte value field, padded with zero.
        if (e.type == 3) {
            put16(s, e.value);
            put16(s, 0);
        } else {
            put32(s, e.tag == 273 ? dataOffset : e.value);
        }
    }
    put32(s, 0);
    // Only these 16 bytes of pixels follow, however large the claimed width and height are.
    s.append(16, '\x7f');
    return s;
}

std::string pngClaimingSize(unsigned width, unsigned height) {
    std::string chunk = "IHDR";
    putBig32(chunk, width);
    putBig32(chunk, height);
    chunk += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
    std::string s = "\x89PNG\r\n\x1a\n";
    // 13 is the length of the chunk data: two 4-byte sizes and five single bytes.
    putBig32(s, 13);
    s += chunk;
    // The checksum covers the chunk type and its data, not the length written before them.
    putBig32(s, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                            static_cast<uInt>(chunk.size()))));
    return s;
}

}  // namespace testtiff
