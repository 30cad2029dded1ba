/*
 * Converts Currency's fixed-point units to and from other forms. A double is scaled and rounded
 * into units, rounded drops decimal places with halves going to even, and toString prints a
 * rounded copy.
 */
#include "platform/core/currency.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/exception.h"

Currency Currency::fromDouble(double value) {
    double scaled = value * kScale;
    // The largest magnitude a 64-bit integer holds exactly enough for money.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) {
        throw EConvertError("Floating point value out of range for currency");
    }
    // nearbyint rounds halves to even in the default rounding mode.
    return fromUnits(static_cast<int64_t>(std::nearbyint(scaled)));
}

Currency Currency::rounded(int decimals) const {
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i) step *= 10;
    int64_t q = units_ / step;
    int64_t r = units_ % step;
    int64_t twice = 2 * (r < 0 ? -r : r);
    // With 2 decimals step is 100: 12350 gives q 123 and r 50, a half with q odd, so 124 (1.24);
    // 12250 stays 1.22.
    if (twice > step || (twice == step && (q % 2 != 0))) q += (units_ < 0 ? -1 : 1);
    return fromUnits(q * step);
}

std::string Currency::toString(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    int64_t u = rounded(decimals).units();
    bool negative = u < 0;
    // Negating u+1 rather than u keeps the most negative int64 from overflowing.
    uint64_t mag = negative ? static_cast<uint64_t>(-(u + 1)) + 1 : static_cast<uint64_t>(u);
    uint64_t whole = mag / kScale;
    uint64_t frac = mag % kScale;
    std::string s = std::to_string(whole);
    if (decimals > 0) {
        std::string f = std::to_string(frac + kScale).substr(1, decimals);  // zero-padded
        s += "." + f;
    }
    return negative ? "-" + s : s;
}
