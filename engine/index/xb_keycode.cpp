/*
 * Turns a double into 8 bytes whose unsigned byte order follows numeric order, and back. Positives
 * get the top bit set and negatives are inverted whole, so 1.0 (0x3FF0...) becomes 0xBFF0... while
 * -1.0 becomes 0x400F.... Decoding pads short forms with zero bytes.
 */
#include "xb_keycode.h"

#include <cstring>

namespace xbkey {

std::string EncodeDouble(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if (bits >> 63)
        bits = ~bits;
    else
        bits |= uint64_t{1} << 63;
    std::string out(kDoubleKeyBytes, '\0');
    for (int i = 0; i < kDoubleKeyBytes; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
    return out;
}

double DecodeDouble(const uint8_t* bytes, int length) {
    uint64_t bits = 0;
    for (int i = 0; i < kDoubleKeyBytes; ++i) bits = (bits << 8) | (i < length ? bytes[i] : 0);
    if (bits >> 63)
        bits &= ~(uint64_t{1} << 63);
    else
        bits = ~bits;
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

int LengthWithoutTrailingZeros(const uint8_t* bytes, int length) {
    while (length > 0 && bytes[length - 1] == 0) --length;
    return length;
}

}  // namespace xbkey
