#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// Little- and big-endian integers inside file buffers. Tables and dBase memo files store
// numbers little-endian, FoxPro memo files big-endian.
namespace xbbytes {

inline uint16_t getLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t getLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint32_t getBE32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline uint16_t getBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline void putLE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putBE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}
inline void putBE16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// A zero-terminated text of at most `area` bytes at `p`; false when no terminator is there.
inline bool ReadZeroTerminated(const uint8_t* p, int area, std::string& out) {
    const void* end = std::memchr(p, 0, static_cast<size_t>(area > 0 ? area : 0));
    if (end == nullptr) return false;
    out.assign(reinterpret_cast<const char*>(p),
               static_cast<size_t>(static_cast<const uint8_t*>(end) - p));
    return true;
}

}  // namespace xbbytes
