/*
 * Checks Currency's fixed-point arithmetic with four decimal places (12.5 is 125000 units):
 * rounding from doubles and to text goes half to even, and sums and products stay exact.
 */
#include "platform/core/currency.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/exception.h"

namespace currency_test {

TEST(Currency, FromDoubleRoundsHalvesToEven) {
    struct Case {
        double in;
        int64_t units;
    } cases[] = {
        // Products that land exactly on a half go to the even unit.
        {0.00025, 2},      {0.00035, 4},
        {-0.00025, -2},    {-0.00035, -4},
        {2.00015, 20002},  {12.5, 125000},
        {1.23456, 12346},  {-1.23456, -12346},
        {0.1 + 0.2, 3000}, {123456789.1234, 1234567891234},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Currency::fromDouble(c.in).units(), c.units) << c.in;
    }
    // Out-of-range and NaN inputs throw rather than wrap.
    EXPECT_THROW(Currency::fromDouble(1e300), EConvertError);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), EConvertError);
}

TEST(Currency, RoundedAndText) {
    struct Case {
        int64_t units;
        int decimals;
        const char* text;
    } cases[] = {
        {125000, 2, "12.50"}, {125, 2, "0.01"},  {150, 2, "0.02"},     {50, 2, "0.00"},
        {-150, 2, "-0.02"},   {-50, 2, "0.00"},  {12345, 4, "1.2345"}, {15000, 0, "2"},
        {25000, 0, "2"},      {-25001, 0, "-3"}, {0, 2, "0.00"},
    };
    // toString rounds half to even: 125 units is 0.0125, giving 0.01, and 150 is 0.015, giving
    // 0.02; a result that rounds to zero keeps no minus sign.
    for (const auto& c : cases) {
        EXPECT_EQ(Currency::fromUnits(c.units).toString(c.decimals), c.text) << c.units;
    }
    // Counts times money stay exact where doubles would drift.
    Currency sum;
    for (int i = 0; i < 1000; ++i) sum += Currency::fromDouble(0.1);
    EXPECT_EQ(sum, Currency::fromInt(100));
    // 1.15 * 3 = 3.45, that is 34500 units.
    EXPECT_EQ(Currency::fromDouble(1.15) * 3, Currency::fromUnits(34500));
}

}  // namespace currency_test
