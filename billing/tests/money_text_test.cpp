#include "billing/money_text.h"

#include <gtest/gtest.h>

#include "billing/run_prices.h"

namespace money_text_test {

namespace {

Currency units(int64_t u) { return Currency::fromUnits(u); }

}  // namespace

// The two phases of a long lien always add up to the fee, the first rounded half up.
TEST(MoneyTextTest, LongLienHalvesAddUpToTheFee) {
    struct Case {
        int64_t longUnits, app, final;
    } cases[] = {
        {1252500, 626300, 626200},  // 125.25: 62.63 and 62.62
        {1252400, 626200, 626200},  // 125.24
        {100, 100, 0},              // 0.01: the odd cent goes to the application
        {1000000, 500000, 500000},  // 100.00
        {1252550, 626300, 626250},  // four decimals stay exact
        {-1252500, -626300, -626200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longUnits);
        EXPECT_EQ(LongAppPhase(units(c.longUnits)), units(c.app));
        EXPECT_EQ(LongFinalPhase(units(c.longUnits)), units(c.final));
        EXPECT_EQ(LongAppPhase(units(c.longUnits)) + LongFinalPhase(units(c.longUnits)),
                  units(c.longUnits));
    }
}

TEST(MoneyTextTest, AmountsAreWrittenFromTheCentsWithoutFloatingPointDrift) {
    EXPECT_EQ(billing::MoneyField(units(10050)), "      1.01");  // 1.005 rounds half up
    EXPECT_EQ(billing::MoneyField(units(-15000)), "     -1.50");
    EXPECT_EQ(billing::MoneyField(Currency::fromInt(1234567890)), "1234567890.00");
    EXPECT_EQ(billing::FormatMoney(billing::kMoneyEditFormat, units(-12345000)), "($1,234.50)");
    EXPECT_EQ(billing::FormatMoney(billing::kStatementFormat, units(10050)), "1.01");
    EXPECT_EQ(billing::FormatMoney(billing::kAgingFormat, units(-10050)), "-1.01");
    EXPECT_EQ(billing::FormatMoney(billing::kDueAtSaleFormat, Currency::fromInt(70368744)),
              "$ 70,368,744.00");
    // 0.285 in binary floating point lies below the half; in cents it is exactly a half.
    EXPECT_EQ(billing::FormatMoney(billing::kStatementFormat, units(2850)), "0.29");
}

}  // namespace money_text_test
