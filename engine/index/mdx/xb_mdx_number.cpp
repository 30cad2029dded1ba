// The decimal key form of numbers in multiple-index files.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xb_mdx.h"

namespace {

// The first byte holds the decimal exponent plus 52, so exponents down to -52 still fit an
// unsigned byte; smaller magnitudes encode as zero.
constexpr int kExponentBias = 52;
constexpr int kMostDigits = 15;
constexpr int kDigitBytesAt = 2;
constexpr int kMostDigitBytes = mdx::kNumericLength - kDigitBytesAt;
constexpr uint8_t kNegative = 0x80;

// 10^n for n up to 22 exactly, so that scaling a whole number of digits rounds once.
double powerOfTen(int n) {
    static const double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n <= 22 ? exact[n] : std::pow(10.0, n);
}

}  // namespace

// Writes the exponent byte, then a count-and-sign byte, then the trimmed significant digits two
// per byte, high nibble first. For 123.45, snprintf gives 1.23450000000000e+02, the digits trim to
// 12345 and the exponent is 3. So out[0] is 55, the digit bytes are 0x12 0x34 0x50 and out[1] is
// 4*6+1 = 25. Zero and NaN keep no digits, giving exponent byte 52 and out[1] of 1; infinities
// become fifteen nines.
void mdx::EncodeBcdNumber(double x, uint8_t* out) {
    std::memset(out, 0, kNumericLength);
    std::string digits;
    int exponent = 0;
    if (std::isinf(x)) {
        digits.assign(kMostDigits, '9');
        exponent = kMostDigits;
    } else if (x != 0 && !std::isnan(x)) {
        char buf[64];
        // d.dddddddddddddde±x: fifteen significant digits, rounded.
        std::snprintf(buf, sizeof buf, "%.*e", kMostDigits - 1, std::fabs(x));
        const char* e = std::strchr(buf, 'e');
        digits = buf[0];
        digits.append(buf + 2, static_cast<size_t>(e - (buf + 2)));
        exponent = std::atoi(e + 1) + 1;
        // Trailing zeros are dropped so that the digit count in out[1] covers only significant
        // digits. The leading digit of a nonzero value is never 0, so the search always finds one.
        digits.erase(digits.find_last_not_of('0') + 1);
        // Magnitudes of 10^15 and above clamp to the largest form, fifteen nines with exponent 15.
        if (exponent > kMostDigits) {
            digits.assign(kMostDigits, '9');
            exponent = kMostDigits;
        } else if (exponent + kExponentBias < 0) {
            digits.clear();  // too small for the form: zero
            exponent = 0;
        }
    }
    out[0] = static_cast<uint8_t>(exponent + kExponentBias);
    for (size_t i = 0; i < digits.size(); ++i) {
        const auto d = static_cast<uint8_t>(digits[i] - '0');
        out[kDigitBytesAt + i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? d << 4 : d);
    }
    const int digitBytes = static_cast<int>((digits.size() + 1) / 2);
    // Equals 8 * digitBytes + 1, which leaves bit 7 free for the sign; DecodeBcdNumber recovers
    // digitBytes as (out[1] / 8) % 16.
    out[1] = static_cast<uint8_t>(4 * (2 * digitBytes) + 1);
    if (x < 0 && !digits.empty()) out[1] |= kNegative;
}

// Rebuilds the value as a whole number made of the stored digits, scaled by a power of ten. For
// the bytes of 123.45 above, 25 / 8 gives 3 digit bytes, whole is 123450, scale is 55 - 52 - 6 =
// -3, and the result is 123.45.
double mdx::DecodeBcdNumber(const uint8_t* bytes) {
    // The modulo drops the sign bit 0x80, which would otherwise add 16 to the count.
    int digitBytes = (bytes[1] / 8) % 16;
    // A damaged count is clamped so that reading never passes the key's bytes.
    if (digitBytes > kMostDigitBytes) digitBytes = kMostDigitBytes;
    double whole = 0;
    for (int i = 0; i < digitBytes; ++i) {
        const uint8_t b = bytes[kDigitBytesAt + i];
        whole = whole * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    const int scale = bytes[0] - kExponentBias - 2 * digitBytes;
    const double x = scale >= 0 ? whole * powerOfTen(scale) : whole / powerOfTen(-scale);
    return (bytes[1] & kNegative) != 0 ? -x : x;
}
