/*
 * Tests the text helpers with table-driven cases: wildcard matching, conversion between two
 * single-byte code pages, case changes and collating comparison. Each case runs under
 * SCOPED_TRACE, so a failing row names its inputs.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "xb_codepage.h"
#include "xb_text.h"

namespace text_functions_test {

namespace {

TEST(WildcardMatch, PatternRules) {
    struct Case {
        const char* pattern;
        const char* text;
        int result;
    };
    // WildcardMatch returns the one-based position where the match starts, or 0: "AB*" in "XXABYY"
    // begins at the third character, so 3, while an empty pattern or empty text gives 0.
    for (const Case c : {Case{"AB*", "XXABYY", 3}, Case{"*", "Q", 1}, Case{"*", "", 0},
                         Case{"A?C", "ABC", 1}, Case{"*A?C", "XABC", 0},  // "?" plain after "*"
                         Case{"*A?C", "XA?C", 2}, Case{"ABCD", "ABC", 0},
                         Case{"**", "ABC", 1},   // the second star alone matches everything
                         Case{"*B*", "ABC", 2},  // anywhere
                         Case{"BC", "ABC", 2},   // no stars: anywhere too
                         Case{"?B", "XAB", 0},   // "?" counts from the start of the text
                         Case{"", "ABC", 0}, Case{"A*C", "A*C", 1}}) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
        EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.result);
    }
}

TEST(CodePages, OemAndAnsiTablesAreInverseAndKeepKnownLetters) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<char>(i);
    // All 256 byte values survive a round trip in either direction, so the two tables are
    // one-to-one inverses.
    EXPECT_EQ(xbToAnsi(xbToOem(all)), all);
    EXPECT_EQ(xbToOem(xbToAnsi(all)), all);
    const std::string oem = xbToOem(all);
    EXPECT_EQ(oem.substr(0, 128), all.substr(0, 128));  // ASCII unchanged

    // 1252 -> 437 of letters both code pages have.
    EXPECT_EQ(xbToOem("\xE9\xC7\xFC\xF1\xA3\xB0"), "\x82\x80\x81\xA4\x9C\xF8");
    char buf[3] = {'\x82', '\x9A', 'A'};
    // Source and destination are the same buffer; the third byte shows that ASCII passes through.
    xbToAnsi(buf, buf, 3);  // in place
    EXPECT_EQ(std::string(buf, 3),
              "\xE9\xDC"
              "A");
}

TEST(TextCase, CodePage1252Letters) {
    EXPECT_EQ(xbUpperCase("abc \xE9\xE0\xFE\x9A\x9C\x9E\xFF \xDF\xB5\xF7 1"),
              "ABC \xC9\xC0\xDE\x8A\x8C\x8E\x9F \xDF\xB5\xF7 1");
    EXPECT_EQ(xbLowerCase("ABC \xC9\xC0\xDE\x8A\x8C\x8E\x9F \xD7"),
              "abc \xE9\xE0\xFE\x9A\x9C\x9E\xFF \xD7");
}

// Reduces any comparison result to -1, 0 or 1, since only the sign of the result is checked.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(TextCompare, WesternOrderWithoutTheMachineLocale) {
    // A locale whose rules differ must not change anything.
    std::setlocale(LC_ALL, "C");
    struct Case {
        const char* a;
        const char* b;
        int exact;
        int ignoringCase;
    };
    for (const Case c :
         {Case{"abc", "ABD", -1, -1},     // letters before case
          Case{"abc", "ABC", -1, 0},      // lower case first
          Case{"Zoe", "\xC9mile", 1, 1},  // accents follow their letter
          Case{"resume", "r\xE9sum\xE9", -1, -1}, Case{"r\xE9sum\xE9", "resumes", -1, -1},
          Case{"9", "A", -1, -1}, Case{"#", "0", -1, -1},
          Case{"co-op", "coop", 1, 1},   // the hyphen only breaks a tie
          Case{"co-op", "cop", -1, -1},  // ... and is skipped otherwise
          Case{"ab", "abc", -1, -1}, Case{"", "a", -1, -1}, Case{"same", "same", 0, 0}}) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // Each pair is checked in both orders, and the Z variants must give the same signs as the
        // plain ones.
        EXPECT_EQ(sign(xbCompareExact(c.a, c.b)), c.exact);
        EXPECT_EQ(sign(xbCompareExact(c.b, c.a)), -c.exact);
        EXPECT_EQ(sign(xbCompareIgnoreCase(c.a, c.b)), c.ignoringCase);
        EXPECT_EQ(sign(xbCompareExactZ(c.a, c.b)), c.exact);
        EXPECT_EQ(sign(xbCompareIgnoreCaseZ(c.a, c.b)), c.ignoringCase);
    }
    // xbPositionOf is one-based and gives 0 when the needle is missing or empty.
    EXPECT_EQ(xbPositionOf("ABY", "XXABYY"), 3);
    EXPECT_EQ(xbPositionOf("Q", "XXABYY"), 0);
    EXPECT_EQ(xbPositionOf("", "X"), 0);
}

}  // namespace

}  // namespace text_functions_test
