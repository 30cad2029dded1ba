/*
 * Tests the numbers and dates helpers: FloatToStr's 15-digit text, decimal reading that ignores
 * the locale, the short reader matching std::from_chars bit for bit, date serial arithmetic, token
 * formatting, and reading dates in the short format's order. ShortDateFormatGuard sets that format
 * in each test that needs one.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/date_format.h"
#include "platform/core/exception.h"
#include "platform/core/number_format.h"
#include "platform/core/typed_date.h"
#include "platform/tests/support/short_date_format_guard.h"

namespace date_number_format_test {

namespace {

TEST(NumberFormat, GeneralTextWithFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen significant digits: 0.1 + 0.2 and 1/3 are cut to 15; plain notation runs from 0.0001
    // up to below 1E15, and -0.0 prints as 0.
    for (const Case c :
         {Case{0, "0"}, Case{-0.0, "0"}, Case{12.5, "12.5"}, Case{-2, "-2"}, Case{0.1 + 0.2, "0.3"},
          Case{1.0 / 3, "0.333333333333333"}, Case{100, "100"},
          Case{123456789012345.0, "123456789012345"}, Case{1e15, "1E15"},
          Case{1234567890123456789.0, "1.23456789012346E18"}, Case{0.0001, "0.0001"},
          Case{0.00001, "1E-5"}, Case{-1.5e-7, "-1.5E-7"}, Case{2.5e300, "2.5E300"}}) {
        EXPECT_EQ(numbers::FloatToStr(c.value), c.text) << c.text;
    }
}

TEST(NumberFormat, ReadsPlainDecimalsOnlyWhateverTheLocale) {
    std::setlocale(LC_NUMERIC, "C");
    struct Case {
        const char* text;
        double value;
    };
    for (const Case c :
         {Case{"12", 12}, Case{" -1.5 ", -1.5}, Case{"+3", 3}, Case{".5", 0.5}, Case{"-.5", -0.5},
          Case{"5.", 5}, Case{"1E3", 1000}, Case{"2.5e-2", 0.025}}) {
        EXPECT_DOUBLE_EQ(numbers::StrToFloat(c.text), c.value) << c.text;
    }
    // Each refused text must leave v at 42, so a failed read never writes its output.
    for (const char* bad : {"", " ", "1,5", "abc", "1e", "--1", "inf", "nan", "0x10", "1 2", "."}) {
        double v = 42;
        EXPECT_FALSE(numbers::TryStrToFloat(bad, v)) << bad;
        EXPECT_EQ(v, 42);
    }
    try {
        numbers::StrToFloat("12,5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12,5' is not a valid floating point value");
    }
}

// Stored numbers are read by a short way (digits and a power of ten); it must give the very
// double the general reader gives, sign of zero included.
TEST(NumberFormat, ShortDecimalsReadAsTheGeneralReaderReadsThem) {
    // Reshapes text into what std::from_chars accepts: blanks trimmed, no leading '+', and a 0
    // before a leading dot.
    auto general = [](std::string text) {
        text.erase(0, text.find_first_not_of(" \t"));
        text.erase(text.find_last_not_of(" \t") + 1);
        if (!text.empty() && text[0] == '+') text.erase(0, 1);
        if (text.rfind("-.", 0) == 0) text.insert(1, "0");
        if (!text.empty() && text[0] == '.') text.insert(0, "0");
        double v = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be consumed, so a partial parse cannot pass.
        EXPECT_EQ(res.ptr, text.data() + text.size()) << text;
        return v;
    };
    auto expectSame = [&](const std::string& text) {
        double got = 0;
        ASSERT_TRUE(numbers::TryStrToFloat(text, got)) << text;
        const double want = general(text);
        // Bytes are compared, not values, so 0.0 against -0.0 fails here where == would pass.
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "'" << text << "'";
    };
    // Cases at the edge of double precision: 15, 16 and 20 nines, digits beyond 17 significant
    // ones, and leading zeros.
    for (const char* text : {"0",
                             "-0",
                             "-0.00",
                             "   -12.50",
                             "0.1",
                             "0.3",
                             "-.5",
                             "5.",
                             "+7.25",
                             "999999999999999",
                             "9999999999999999",
                             "99999999999999999999",
                             "0.000000000000001",
                             "0.0000000000000001",
                             "123456789.012345",
                             "1234567890.12345",
                             "000000000000000001.5",
                             "4503599627370497",
                             "9007199254740993",
                             "   -99999999.99",
                             "0.1234567890123456789"}) {
        expectSame(text);
    }
    // Seed 5 makes the 200000 texts the same on every run.
    std::mt19937 rng(5);
    for (int i = 0; i < 200000; ++i) {
        // Each text has 0 to 2 leading spaces, a sign half the time, and 0 to 17 digits on each
        // side; a dot comes whenever there is a fraction and one time in four otherwise, then 0 to
        // 2 trailing spaces.
        std::string text(rng() % 3, ' ');
        text += "+-"[rng() % 2];
        if (rng() % 2 != 0) text.pop_back();
        const unsigned whole = rng() % 18, fraction = rng() % 18;
        for (unsigned d = 0; d < whole; ++d) text += static_cast<char>('0' + rng() % 10);
        if (fraction > 0 || rng() % 4 == 0) text += '.';
        for (unsigned d = 0; d < fraction; ++d) text += static_cast<char>('0' + rng() % 10);
        // A text with no digits, such as "+." or ".", is not a number, so it is skipped.
        if (whole + fraction == 0) continue;
        text += std::string(rng() % 3, ' ');
        expectSame(text);
    }
}

TEST(DateFormat, CalendarArithmetic) {
    // Day 0 is 30 Dec 1899, and dates count days from it: 29221 of them to 1 Jan 1980.
    EXPECT_EQ(dates::EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(dates::EncodeDate(1899, 12, 29), -1);
    EXPECT_EQ(dates::EncodeDate(1980, 1, 1), 29221);
    EXPECT_EQ(dates::EncodeDate(2024, 2, 29), 45351);
    EXPECT_THROW(dates::EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(dates::EncodeDate(1900, 2, 29), EConvertError);  // not a leap year
    EXPECT_NO_THROW(dates::EncodeDate(2000, 2, 29));
    int y, m, d;
    // The whole part -1 gives 29 Dec 1899, so the date part is cut toward zero, not floored.
    dates::DecodeDate(-1.25, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    int h, n, s, ms;
    dates::DecodeTime(-1.25, h, n, s, ms);  // the fraction counts from midnight
    // A quarter of a day is 6 hours.
    EXPECT_EQ(h, 6);
    dates::DecodeTime(45351.0 + 0.99999999999, h, n, s, ms);  // never rolls into the next day
    // 0.99999999999 of a day is 86399.999999 seconds, which must stay 23:59:59.
    EXPECT_EQ(h * 10000 + n * 100 + s, 235959);
    // A day has 1440 minutes, so 12:30 is half a day plus 30 / 1440.
    EXPECT_EQ(dates::EncodeTime(12, 30, 0, 0), 0.5 + 30.0 / 1440);
    EXPECT_THROW(dates::EncodeTime(24, 0, 0, 0), EConvertError);
    // Days of the week run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(dates::DayOfWeek(0), 7);      // a Saturday
    EXPECT_EQ(dates::DayOfWeek(45351), 5);  // a Thursday
}

TEST(DateFormat, FormatsByTokens) {
    const double t = dates::EncodeDate(2024, 3, 5) + dates::EncodeTime(14, 7, 9, 45);
    struct Case {
        const char* format;
        const char* text;
    };
    // t is 5 Mar 2024 14:07:09.045. mm after an hour token means minutes, nn means minutes, am/pm
    // gives a 12-hour clock, and quoted text is copied as it stands.
    for (const Case c : {Case{"mm/dd/yyyy", "03/05/2024"}, Case{"M/D/YY", "3/5/24"},
                         Case{"yyyymmdd", "20240305"}, Case{"dddd, mmmm d", "Tuesday, March 5"},
                         Case{"ddd mmm", "Tue Mar"}, Case{"hh:mm:ss.zzz", "14:07:09.045"},
                         Case{"h:nn am/pm", "2:07 PM"}, Case{"\"at\" hh:nn", "at 14:07"}}) {
        EXPECT_EQ(dates::FormatDateTime(c.format, t), c.text) << c.format;
    }
    ShortDateFormatGuard guard("mm/dd/yyyy");
    // DateToStr follows the short format the guard sets.
    EXPECT_EQ(dates::DateToStr(t), "03/05/2024");
}

TEST(DateFormat, ReadsDatesInTheShortFormatOrder) {
    int thisYear, m, d;
    dates::DecodeDate(dates::Today(), thisYear, m, d);
    ShortDateFormatGuard guard("mm/dd/yyyy");
    EXPECT_EQ(dates::StrToDate("02/29/2024"), dates::EncodeDate(2024, 2, 29));
    EXPECT_EQ(dates::StrToDate(" 2/9/2024 "), dates::EncodeDate(2024, 2, 9));
    // A missing year is taken as this year.
    EXPECT_EQ(dates::StrToDate("12/31"), dates::EncodeDate(thisYear, 12, 31));
    // Two-digit years fall within 50 years of now.
    const int yy = (thisYear + 10) % 100;
    EXPECT_EQ(dates::StrToDate("1/1/" + std::to_string(yy)),
              dates::EncodeDate(thisYear + 10, 1, 1));
    // In 2025, old is 65 (from 1965), which is read as 2065 = 2025 + 40.
    const int old = (thisYear - 60) % 100;
    EXPECT_EQ(dates::StrToDate("1/1/" + std::to_string(old)),
              dates::EncodeDate(thisYear + 40, 1, 1));
    for (const char* bad :
         {"", "02/30/2024", "13/01/2024", "2024-02-29", "02/29/2024x", "1/2/3/4", "20240229"}) {
        // A failed read leaves v at 7.
        TDateTime v = 7;
        EXPECT_FALSE(dates::TryStrToDate(bad, v)) << bad;
        EXPECT_EQ(v, 7);
    }
    try {
        dates::StrToDate("02/30/2024");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'02/30/2024' is not a valid date");
    }
    ShortDateFormatGuard dayFirst("dd.mm.yyyy");
    EXPECT_EQ(dates::StrToDate("29.02.2024"), dates::EncodeDate(2024, 2, 29));
    // Under the day-first format the month-first text is refused.
    EXPECT_FALSE([] {
        TDateTime v;
        return dates::TryStrToDate("02/29/2024", v);
    }());
}

// A day typed into a date box: with or without slashes, with a short or a long year, within
// 1900 to 2099; anything else is no day.
TEST(DateFormat, ReadsADayAsADateBoxTakesIt) {
    int thisYear, m, d;
    dates::DecodeDate(dates::Today(), thisYear, m, d);
    ShortDateFormatGuard guard("mm/dd/yyyy");
    struct Case {
        const char* typed;
        int year, month, day;  // year 0: no day
    };
    // Digits alone read as month, day and year in the format's order: 6 digits with a 2-digit
    // year, 8 with a 4-digit one, and 4 with no year. Other lengths, years outside 1900 to 2099,
    // other separators and blanks give no day.
    const Case cases[] = {
        {"112026", 2026, 11, 20},
        {"11/20/26", 2026, 11, 20},
        {"11202026", 2026, 11, 20},
        {"11/20/2026", 2026, 11, 20},
        {" 11/20/2026 ", 2026, 11, 20},
        {"1/5/27", 2027, 1, 5},
        {"010527", 2027, 1, 5},
        {"12311999", 1999, 12, 31},
        {"01012099", 2099, 1, 1},
        {"1120", thisYear, 11, 20},
        // Out of the years a box takes, or no day at all.
        {"11/20/2150", 0, 0, 0},
        {"12311899", 0, 0, 0},
        {"01012100", 0, 0, 0},
        {"11/20/202", 0, 0, 0},
        {"13012026", 0, 0, 0},
        {"11312026", 0, 0, 0},
        {"1120202", 0, 0, 0},
        {"112", 0, 0, 0},
        {"1120202612", 0, 0, 0},
        {"11-20-2026", 0, 0, 0},
        {"1e9", 0, 0, 0},
        {"", 0, 0, 0},
        {"  ", 0, 0, 0},
        {"11/20/", 0, 0, 0},
    };
    for (const Case& c : cases) {
        TDateTime v = 7;
        const bool read = dates::TryTypedDate(c.typed, v);
        EXPECT_EQ(read, c.year != 0) << c.typed;
        // A failure must leave v at 7.
        EXPECT_EQ(v, read ? dates::EncodeDate(c.year, c.month, c.day) : 7) << c.typed;
    }
    try {
        dates::TypedDate("11/20/2150");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'11/20/2150' is not a valid date");
    }
    // Digits alone follow the format's order.
    ShortDateFormatGuard dayFirst("dd.mm.yyyy");
    EXPECT_EQ(dates::TypedDate("201126"), dates::EncodeDate(2026, 11, 20));
}

}  // namespace

}  // namespace date_number_format_test
