/*
 * Checks text::ansiToUtf8 and text::utf8ToAnsi between a single-byte code page and UTF-8. It
 * covers table cases in both directions, a round trip of all 256 bytes, and '?' for whatever
 * cannot be converted back.
 */
#include "platform/core/text_encoding.h"

#include <gtest/gtest.h>

namespace text_encoding_test {

namespace {

TEST(TextEncoding, CodePageCharactersBothWays) {
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    // Every row is checked in both directions, so each mapping must reverse exactly. The NUL row
    // uses the length form of std::string to keep the byte.
    const Case cases[] = {
        {"Voskard", "Voskard"},
        {"\x80", "\xE2\x82\xAC"},    // euro sign
        {"Caf\xE9", "Caf\xC3\xA9"},  // Latin-1 half
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\x9F", "\xC5\xB8"},  // last of the 0x80 row
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined bytes
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::ansiToUtf8(c.ansi), c.utf8) << c.ansi;
        EXPECT_EQ(text::utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
    }
}

TEST(TextEncoding, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(text::utf8ToAnsi(text::ansiToUtf8(all)), all);
}

TEST(TextEncoding, WhatTheCodePageCannotHoldBecomesQuestionMarks) {
    EXPECT_EQ(text::utf8ToAnsi("\xE6\x97\xA5\xE6\x9C\xAC"), "??");  // two CJK characters
    // A character of four UTF-8 bytes becomes one '?', not four.
    EXPECT_EQ(text::utf8ToAnsi("\xF0\x9F\x98\x80!"), "?!");         // outside the BMP
    EXPECT_EQ(text::utf8ToAnsi("a\xFF"
                               "b"),
              "a?b");                              // not UTF-8
    EXPECT_EQ(text::utf8ToAnsi("a\xC3"), "a?");    // cut sequence
    EXPECT_EQ(text::utf8ToAnsi("\xC3(x"), "?(x");  // bad continuation
}

}  // namespace

}  // namespace text_encoding_test
