/*
 * Checks the blank test, the clamping of Left and Right, and how InVal shows dates under two short
 * date formats.
 */
#include "data/text_helpers.h"

#include <gtest/gtest.h>

#include "platform/tests/support/short_date_format_guard.h"

namespace text_helpers_test {

namespace {

TEST(TextHelpers, IsBlankTreatsControlCharactersAsBlanks) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank("   \t"));
    // Built with length 4 so the NUL stays inside the text and is counted as a blank.
    EXPECT_TRUE(IsBlank(std::string("\r\n\0 ", 4)));
    EXPECT_FALSE(IsBlank("  x  "));
    EXPECT_FALSE(IsBlank("\xA0"));  // a no-break space of the code page is a character
}

TEST(TextHelpers, LeftAndRightClampTheirCount) {
    struct Case {
        int count;
        const char* left;
        const char* right;
    };
    // Each count is applied to "ABCDEFGH": 6 keeps ABCDEF for Left and CDEFGH for Right, 20 clamps
    // to the whole text, and 0 and -3 give empty.
    const Case cases[] = {
        {2, "AB", "GH"},
        {6, "ABCDEF", "CDEFGH"},
        {8, "ABCDEFGH", "ABCDEFGH"},
        {20, "ABCDEFGH", "ABCDEFGH"},
        {0, "", ""},
        {-3, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Left("ABCDEFGH", c.count), c.left) << c.count;
        EXPECT_EQ(Right("ABCDEFGH", c.count), c.right) << c.count;
    }
    EXPECT_EQ(Right("", 3), "");
}

TEST(TextHelpers, InValShowsOnlySetDatesWithoutTheirTime) {
    // The guard fixes the format for these checks; the second guard switches to a day-first format
    // for the last one.
    ShortDateFormatGuard guard("mm/dd/yyyy");
    EXPECT_EQ(InVal(0.0), "");
    EXPECT_EQ(InVal(0.5), "");
    EXPECT_EQ(InVal(-1.0), "");
    EXPECT_EQ(InVal(0.9999), "");
    EXPECT_EQ(InVal(1.0), "12/31/1899");
    EXPECT_EQ(InVal(dates::EncodeDate(2024, 2, 29) + 0.75), "02/29/2024");
    ShortDateFormatGuard other("dd.mm.yyyy");
    EXPECT_EQ(InVal(dates::EncodeDate(2024, 2, 9)), "09.02.2024");
}

}  // namespace

}  // namespace text_helpers_test
