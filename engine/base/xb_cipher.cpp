#include "xb_cipher.h"

#include <cstdint>

void xbCipher(const std::string& key, char* buffer, size_t count) {
    if (key.empty()) return;
    // A key stream from a xorshift generator seeded by an FNV-1a hash of the key.
    uint64_t state = 1469598103934665603ULL;
    for (unsigned char c : key) state = (state ^ c) * 1099511628211ULL;
    if (state == 0) state = 0x9E3779B97F4A7C15ULL;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        buffer[i] =
            static_cast<char>(static_cast<uint8_t>(buffer[i]) ^ static_cast<uint8_t>(state >> 24));
    }
}
