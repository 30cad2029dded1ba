/*
 * Checks the lien rules: isLienHoliday's calendar of holidays with weekend moves and its errors on
 * text that is no date, daysToLienSale's day counts per hold class, and lienStorageCharge's
 * days-times-rate sum with caps and STD. Each test fills LienOrderValues and LienSettings by hand
 * and compares against a table of worked cases. Dates are TDateTime day numbers and money is
 * Currency, both built by the helpers below.
 */
#include "data/lien_rules.h"

#include <gtest/gtest.h>

#include <QDate>

#include "platform/core/exception.h"

namespace lien_rules_test {

namespace {

// Day numbers count from 30 Dec 1899, so day(1899, 12, 31) is 1 and day(1900, 1, 1) is 2; the
// storage case with a stored date of 2.0 leans on this.
TDateTime day(int y, int m, int d) { return QDate(1899, 12, 30).daysTo(QDate(y, m, d)); }

Currency dollars(int64_t n) { return Currency::fromInt(n); }

// Cases give money in hundredths: cents(1000) charges the same per day as dollars(10), as the two
// storage tests together show.
Currency cents(int64_t n) { return Currency::fromUnits(n * 100); }

TEST(LienHolidays, TenHolidaysWithWeekendMoves) {
    struct Case {
        const char* date;
        bool holiday;
    };
    // A Sunday holiday moves to Monday (01/01/2023 to 01/02); a Saturday one moves to Monday too
    // (07/04/2026 to 07/06), but Veterans Day moves back to Friday (11/11/2023 to 11/10).
    const Case cases[] = {
        // 2023: New Year's Day on a Sunday, Veterans Day on a Saturday.
        {"01/01/2023", false},
        {"01/02/2023", true},
        {"01/16/2023", true},
        {"02/20/2023", true},
        {"05/29/2023", true},
        {"05/22/2023", false},
        {"07/04/2023", true},
        {"09/04/2023", true},
        {"10/09/2023", true},
        {"10/02/2023", false},
        {"11/10/2023", true},
        {"11/11/2023", false},
        {"11/23/2023", true},
        {"11/24/2023", false},
        {"12/25/2023", true},
        // 2024: leap year, every fixed date on a weekday.
        {"01/01/2024", true},
        {"01/15/2024", true},
        {"02/19/2024", true},
        {"05/27/2024", true},
        {"07/04/2024", true},
        {"09/02/2024", true},
        {"10/14/2024", true},
        {"11/11/2024", true},
        {"11/28/2024", true},
        {"12/25/2024", true},
        {"02/29/2024", false},
        // Saturday moves forward to Monday, except Veterans Day.
        {"07/04/2026", false},
        {"07/06/2026", true},
        {"07/03/2026", false},
        {"01/01/2022", false},
        {"01/03/2022", true},
        {"12/31/2021", false},
        {"12/25/2021", false},
        {"12/27/2021", true},
        {"12/26/2022", true},
        {"11/12/2018", true},
        // The first and last years of the calendar.
        {"01/01/0001", true},
        {"11/12/0001", true},
        {"07/05/9999", true},
        {"12/25/9999", false},
        {"12/27/9999", true},
        {"11/11/9999", true},
        // Short forms of month and day read as the same date.
        {"1/2/2023", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isLienHoliday(c.date, true), c.holiday) << c.date;
        // With holidays switched off no date is a holiday, yet the text is still parsed, as the
        // next test shows.
        EXPECT_FALSE(isLienHoliday(c.date, false)) << c.date;
    }
}

TEST(LienHolidays, TextThatIsNoDateRaises) {
    for (const char* text : {"", "13/01/2023", "02/29/2023", "00/10/2023", "2023-01-02",
                             "a1/02/2023", "01//2023", "01/02/20231", "12/31/10000"}) {
        // Both settings must reject each text, including a 29 February outside a leap year and a
        // year past 9999.
        EXPECT_THROW(isLienHoliday(text, true), EConvertError) << text;
        EXPECT_THROW(isLienHoliday(text, false), EConvertError) << text;
    }
}

TEST(LienSaleDate, DaysFromMailingPerClass) {
    struct Case {
        const char* what;
        const char* hold;
        TDateTime lien;
        bool skipHolidays;
        int saleDay;
        int days;
    };
    // Worked case: SV from Wednesday 1 Mar 2023 plus 31 reaches Saturday 1 Apr, moved to Monday 3
    // Apr, so 33. The R classes get 20 with no move, even when the day reached is a Sunday (12 Dec
    // 2022 plus 20 is 1 Jan 2023). Sale days 1 to 6 run Monday to Saturday; 0 or anything outside
    // 0..6 means no sale day.
    const Case cases[] = {
        {"short, Wednesday + 31 is a Saturday", "SV", day(2023, 3, 1), true, 0, 33},
        {"short, lands on a Thursday", "SL", day(2023, 3, 6), true, 0, 31},
        {"short, Thursday + 31 is a Sunday", "SL", day(2023, 3, 2), true, 0, 32},
        {"short, lands on Thanksgiving", "SV", day(2023, 10, 23), true, 0, 32},
        {"short, Thanksgiving not skipped", "SV", day(2023, 10, 23), false, 0, 31},
        {"short, holiday Friday moves to Saturday", "SL", day(2023, 10, 10), true, 0, 32},
        {"short, holiday Friday not skipped", "SL", day(2023, 10, 10), false, 0, 31},
        {"short boat", "SB", day(2023, 3, 1), true, 0, 36},
        {"short boat onto a Saturday", "SB", day(2023, 3, 3), true, 0, 38},
        {"sale day Wednesday from a Monday", "SL", day(2023, 3, 3), true, 3, 33},
        {"sale day equals the day reached", "SL", day(2023, 3, 6), true, 4, 31},
        {"sale day Monday after a Thursday", "SV", day(2023, 3, 6), true, 1, 35},
        {"sale day after the Saturday move", "SV", day(2023, 3, 1), true, 6, 38},
        {"sale day outside 0..6 counts as any day", "SV", day(2023, 3, 6), true, 7, 31},
        {"negative sale day counts as any day", "SV", day(2023, 3, 6), true, -1, 31},
        {"disposal", "VV", day(2023, 3, 1), true, 0, 15},
        {"disposal onto a Saturday", "VL", day(2023, 3, 3), true, 0, 17},
        {"disposal onto a Sunday", "VV", day(2023, 3, 4), true, 0, 16},
        {"disposal onto Memorial Day", "VV", day(2023, 5, 14), true, 0, 16},
        {"disposal, Sunday then moved New Year", "VV", day(2022, 12, 17), true, 0, 17},
        {"disposal, Sunday, holidays not skipped", "VV", day(2022, 12, 17), false, 0, 16},
        {"disposal ignores the sale day", "VV", day(2023, 3, 1), true, 3, 15},
        {"long final", "RL", day(2023, 3, 1), true, 0, 20},
        {"long final vessel", "RB", day(2023, 3, 3), true, 0, 20},
        {"long final by VIN", "RV", day(2022, 12, 12), true, 3, 20},
        {"long application", "LL", day(2023, 3, 1), true, 0, 0},
        {"trailer", "TV", day(2023, 3, 1), true, 0, 0},
        {"notice only", "NL", day(2023, 3, 1), true, 0, 0},
        {"cancelled and billed", "CB", day(2023, 3, 1), true, 0, 0},
        {"hold", "HH", day(2023, 3, 1), true, 0, 0},
        {"acquisition", "AK", day(2023, 3, 1), true, 0, 0},
        {"no class", "", day(2023, 3, 1), true, 0, 0},
        {"past the calendar's last year", "SV", day(9999, 12, 20), true, 0, 31},
    };
    for (const Case& c : cases) {
        LienOrderValues order;
        order.hold = c.hold;
        // The extra 0.4 of a day must not change the count.
        order.lienDate = c.lien + 0.4;  // a time of day in LIEN does not count
        order.customerSaleDay = c.saleDay;
        LienSettings settings{c.skipHolidays, 0.0};
        EXPECT_EQ(daysToLienSale(order, settings, false), c.days) << c.what;

        // The same count from the Print tab's mail date, which carries the time of day.
        LienOrderValues fromMail = order;
        // With LIEN cleared and the third argument true, the count starts from the settings' mail
        // date instead.
        fromMail.lienDate = 0;
        LienSettings mail{c.skipHolidays, c.lien + 0.75};
        EXPECT_EQ(daysToLienSale(fromMail, mail, true), c.days) << c.what << " (mail date)";
    }
}

TEST(LienSaleDate, StoredSaleDateWithinItsWindowWins) {
    const TDateTime mail = day(2023, 3, 6) + 0.6;  // + 31 is a Thursday
    const TDateTime lien = day(2023, 3, 4);        // + 31 is a Tuesday
    struct Case {
        const char* hold;
        int saleAfterMail;  // whole days from the mail date to SALE; -99: no sale date
        int fromMail, fromLien;
    };
    // The stored sale date is kept only when it falls 31 to 41 days after the mail date, and only
    // for the S classes other than SB. When kept, both modes return its distance from the mail
    // date, e.g. 35 even though LIEN is two days earlier. Otherwise the usual count applies: from
    // LIEN, 4 Mar plus 36 is a Sunday, so SB gives 37.
    const Case cases[] = {
        {"SV", 35, 35, 35}, {"SL", 31, 31, 31},  {"SL", 41, 41, 41}, {"SV", 30, 31, 31},
        {"SV", 42, 31, 31}, {"SV", -99, 31, 31}, {"SB", 35, 36, 37},  // not for boats
        {"VV", 35, 15, 16},                                           // nor for other classes
    };
    for (const Case& c : cases) {
        LienOrderValues order;
        order.hold = c.hold;
        // -99 leaves SALE at 0, which stands for no sale date.
        order.saleDate = c.saleAfterMail == -99 ? 0.0 : day(2023, 3, 6) + c.saleAfterMail;
        order.lienDate = lien;
        LienSettings settings{true, mail};
        EXPECT_EQ(daysToLienSale(order, settings, true), c.fromMail)
            << c.hold << " sale +" << c.saleAfterMail;
        // Counted from LIEN, the window is still measured from the mail date.
        EXPECT_EQ(daysToLienSale(order, settings, false), c.fromLien)
            << c.hold << " sale +" << c.saleAfterMail << " from LIEN";
    }

    // Without a mail date the stored sale date is not consulted.
    LienOrderValues order;
    order.hold = "SV";
    order.lienDate = day(2023, 3, 6);
    order.saleDate = day(2023, 3, 6) + 35;
    // A mail date of 0 turns the stored-sale-date rule off, so the usual 31 comes back.
    EXPECT_EQ(daysToLienSale(order, LienSettings{true, 0.0}, false), 31);
}

TEST(LienStorage, DaysTimesRateWithCapsAndStd) {
    const TDateTime jan1 = day(2023, 1, 1);
    struct Case {
        const char* what;
        const char* hold;
        TDateTime stored, in, sale;
        int64_t rateCents, stdCents;
        int64_t cents;
    };
    // Both ends count: 1 Jan to 31 Jan is 31 days at 10.00, so 310.00. S and V classes and a blank
    // class stop at 60 days; RL stops at 120, while LL and RB run 91 days uncapped. Ending before
    // the start gives 1 - 30 = -29 days. A stored date of 1.0 counts as empty, so DATEIN (11 Jan)
    // starts the count, giving 21 days. STD is added after the cap unless it is negative.
    const Case cases[] = {
        {"both ends count", "SV", jan1, 0, day(2023, 1, 31), 1000, 0, 31000},
        {"short lien capped at 60 days", "SV", jan1, 0, jan1 + 90, 1000, 0, 60000},
        {"disposal capped at 60 days", "VV", jan1, 0, jan1 + 90, 1000, 0, 60000},
        {"long application under its cap", "LL", jan1, 0, jan1 + 90, 1000, 0, 91000},
        {"long final under its cap", "RB", jan1, 0, jan1 + 90, 1000, 0, 91000},
        {"long lien capped at 120 days", "RL", jan1, 0, jan1 + 200, 1000, 0, 120000},
        {"no class: 60-day cap", "", jan1, 0, jan1 + 90, 1000, 0, 60000},
        {"STD added", "SV", jan1, 0, day(2023, 1, 31), 1000, 2550, 33550},
        {"STD added after the cap", "SV", jan1, 0, jan1 + 90, 1000, 2550, 62550},
        {"negative STD not added", "SV", jan1, 0, day(2023, 1, 31), 1000, -500, 31000},
        {"no sale date: nothing", "SV", jan1, 0, 0, 1000, 0, 0},
        {"no sale date: STD only", "SV", jan1, 0, 0, 1000, 1500, 1500},
        {"end before start: negative", "SV", day(2023, 1, 31), 0, jan1, 1000, 0, -29000},
        {"stored date of day 1 is empty", "SV", 1.0, day(2023, 1, 11), day(2023, 1, 31), 1000, 0,
         21000},
        {"stored date of day 2 is a date", "SV", 2.0, day(2023, 1, 11), day(1900, 1, 5), 1000, 0,
         5000},
        {"no stored date: possession date", "SV", 0, day(2023, 1, 11), day(2023, 1, 31), 1250, 0,
         26250},
        {"cents in the rate", "SV", jan1, 0, day(2023, 1, 3), 333, 0, 999},
    };
    for (const Case& c : cases) {
        LienOrderValues order;
        order.hold = c.hold;
        order.storedDate = c.stored;
        order.dateIn = c.in;
        order.saleDate = c.sale;
        order.rate = cents(c.rateCents);
        order.std = cents(c.stdCents);
        // The default settings are enough, since with true the count ends at SALE.
        EXPECT_EQ(lienStorageCharge(order, LienSettings{}, true), cents(c.cents)) << c.what;
    }
}

TEST(LienStorage, ToMailingEndsAtLienOrTheMailDate) {
    LienOrderValues order;
    order.hold = "SV";
    order.dateIn = day(2023, 1, 1);
    order.saleDate = day(2023, 2, 28);
    order.rate = dollars(10);
    LienSettings settings{false, day(2023, 1, 20) + 0.9};

    order.lienDate = day(2023, 1, 10);
    // With false the count ends at LIEN: 1 to 10 Jan is 10 days at 10, so 100. With true it runs
    // to SALE: 59 days, so 590.
    EXPECT_EQ(lienStorageCharge(order, settings, false), dollars(100));
    EXPECT_EQ(lienStorageCharge(order, settings, true), dollars(590));

    order.lienDate = 0;  // not mailed yet: up to the Print tab's mail date
    // The mail date's 0.9 of a day is dropped: 1 to 20 Jan is 20 days, so 200.
    EXPECT_EQ(lienStorageCharge(order, settings, false), dollars(200));

    settings.mailDate = 0;  // neither: no end, no storage
    EXPECT_EQ(lienStorageCharge(order, settings, false), Currency());
}

}  // namespace

}  // namespace lien_rules_test
