/*
 * Checks numbers::FormatFloat against a table in which each picture string and value is paired
 * with the exact text it must give, and each failure prints the picture and value.
 */
#include "platform/core/format_float.h"

#include <gtest/gtest.h>

namespace format_float_test {

TEST(FormatFloat, Pictures) {
    struct Case {
        const char* picture;
        double value;
        const char* text;
    };
    // A picture has up to three sections split by ';': positive, negative and zero. The rows for
    // 0.00;;"zero" with -2 expect the positive picture with a leading minus, so an empty negative
    // section falls back to it.
    const Case cases[] = {
        {"$,0.00;($,0.00)", 1234.5, "$1,234.50"},
        {"$,0.00;($,0.00)", -1234.5, "($1,234.50)"},
        {"$,0.00;($,0.00)", 0, "$0.00"},
        {"$,0.00;($,0.00)", -0.001, "$0.00"},  // rounds to zero: no parentheses
        {"$,0.00;($,0.00)", 1.005, "$1.01"},   // halves away from zero, as written
        {"$,0.00;($,0.00)", 0.125, "$0.13"},
        {"$,0.00;($,0.00)", -0.125, "($0.13)"},
        {"$,0.00;($,0.00)", 999.995, "$1,000.00"},
        {"$,0.00;($,0.00)", 1234567.891, "$1,234,567.89"},
        {"$,0.00;($,0.00)", 12, "$12.00"},
        {"$,0.00;($,0.00)", 0.07, "$0.07"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"#.##", 0.5, ".5"},
        {"0", -3.5, "-4"},
        {"#,##0", 1234567, "1,234,567"},
        {"0.00", -0.5, "-0.50"},
        {"000", 7, "007"},
        {"'Total: '0.00", 3, "Total: 3.00"},
        {"0.00;;\"zero\"", 0, "zero"},
        {"0.00;;\"zero\"", -2, "-2.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numbers::FormatFloat(c.picture, c.value), c.text) << c.picture << " " << c.value;
}

}  // namespace format_float_test
