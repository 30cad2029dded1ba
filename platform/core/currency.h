#pragma once

#include <compare>
#include <cstdint>
#include <string>

// Money: a 64-bit integer holding the value times 10,000 (four decimal places), so sums and
// counts times amounts are exact. Conversions from floating point round to the nearest unit,
// halves to the even neighbour.
class Currency {
  public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    // A value given in units of 1/10,000.
    static constexpr Currency fromUnits(int64_t units) {
        Currency c;
        c.units_ = units;
        return c;
    }
    static constexpr Currency fromInt(int64_t whole) { return fromUnits(whole * kScale); }
    // Rounds to the nearest unit, halves to even. Throws EConvertError outside the range.
    static Currency fromDouble(double value);

    constexpr int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / kScale; }
    // Rounded to `decimals` places (0 to 4), halves to even.
    Currency rounded(int decimals) const;
    // Plain decimal text with `decimals` places (0 to 4), "." as separator, "-" when negative.
    std::string toString(int decimals = 2) const;

    constexpr Currency operator-() const { return fromUnits(-units_); }
    constexpr Currency operator+(Currency o) const { return fromUnits(units_ + o.units_); }
    constexpr Currency operator-(Currency o) const { return fromUnits(units_ - o.units_); }
    constexpr Currency operator*(int64_t n) const { return fromUnits(units_ * n); }
    Currency& operator+=(Currency o) {
        units_ += o.units_;
        return *this;
    }
    Currency& operator-=(Currency o) {
        units_ -= o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

  private:
    int64_t units_ = 0;
};
