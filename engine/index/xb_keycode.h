#pragma once

#include <cstdint>
#include <string>

// Byte forms of numeric keys that sort as their values when compared as unsigned bytes: the
// double most significant byte first, the top bit set for zero and positive values, every bit
// inverted for negative ones. Used by the key sorter and by the index formats.
namespace xbkey {

inline constexpr int kDoubleKeyBytes = 8;

// The 8-byte form of x.
std::string EncodeDouble(double x);
// The value of a form of 1 to 8 bytes; missing low-order bytes count as zero.
double DecodeDouble(const uint8_t* bytes, int length);
// Length of `bytes` without its trailing zero bytes.
int LengthWithoutTrailingZeros(const uint8_t* bytes, int length);

}  // namespace xbkey
