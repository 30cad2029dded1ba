/*
 * Tests for dialString, which reduces a phone number to the characters a modem dial command takes,
 * and for HayesDialler, which sends an init string, dials once the modem answers OK, and reports
 * the modem's final result. The dialogue cases feed the modem's output in chunks and compare
 * everything the dialler writes back.
 */
#include "platform/comm/hayes_dialler.h"

#include <gtest/gtest.h>

namespace hayes_dialler_test {

namespace {

using comm::HayesDialler;

TEST(DialString, KeepsDialCharactersAndRefusesEverythingElse) {
    // Spaces, parentheses and hyphens are dropped while digits, comma, W, * and # are kept; a
    // semicolon, a line break, any other letter, a NUL, or nothing left over gives nullopt.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"5551234", "5551234"},
        {"(555) 123-4", "5551234"},
        {"9,555-1234   ", "9,5551234"},
        {"*70 W 555#", "*70W555#"},
        {"555;1234", std::nullopt},
        {"555\r\nATH", std::nullopt},
        {"555\n1234", std::nullopt},
        {"555A", std::nullopt},
        {"", std::nullopt},
        {"  ( ) - ", std::nullopt},
        {std::string("555\0"
                     "1",
                     5),
         std::nullopt},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(comm::dialString(number), expected) << number;
}

// One scripted dialogue: the modem output chunks in order, the bytes expected after the init
// string, the outcome of the last feed, and the bytes after CONNECT.
struct DialogueCase {
    const char* what;
    std::vector<std::string> modem;  // what the modem writes, read by read
    std::string sent;                // everything the dialler writes after the init string
    HayesDialler::Outcome outcome;
    std::string rest;
};

TEST(HayesDialler, DialsAfterOkAndEndsOnTheModemsResult) {
    using O = HayesDialler::Outcome;
    const std::vector<DialogueCase> cases = {
        {"connect",
         {"ATZ\r\r\nOK\r\n", "\r\nCONNECT 33600\r\nWelcome"},
         "ATDT5551234\r",
         O::Connected,
         "Welcome"},
        {"result split over reads",
         {"\r\nO", "K\r\n\r\nCONN", "ECT\r"},
         "ATDT5551234\r",
         O::Connected,
         ""},
        {"busy", {"\r\nOK\r\n\r\nBUSY\r\n"}, "ATDT5551234\r", O::Failed, ""},
        {"no carrier", {"\r\nOK\r\n", "\r\nNO CARRIER\r\n"}, "ATDT5551234\r", O::Failed, ""},
        {"no dial tone", {"\r\nOK\r\n\r\nNO DIALTONE\r\n"}, "ATDT5551234\r", O::Failed, ""},
        {"no answer", {"\r\nOK\r\n\r\nNO ANSWER\r\n"}, "ATDT5551234\r", O::Failed, ""},
        {"init refused", {"\r\nERROR\r\n"}, "", O::Failed, ""},
        {"connect before the dial counts for nothing", {"\r\nCONNECT\r\n"}, "", O::Pending, ""},
        {"no answer yet", {"\r\nOK\r\n"}, "ATDT5551234\r", O::Pending, ""},
    };
    // Each case starts a fresh dialler, and only the Step returned by the last feed is compared
    // for the outcome.
    for (const DialogueCase& c : cases) {
        HayesDialler d("ATZ", "5551234");
        EXPECT_EQ(d.start(), "ATZ\r");
        std::string sent;
        HayesDialler::Step last;
        for (const std::string& read : c.modem) {
            last = d.feed(read);
            sent += last.send;
        }
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_EQ(last.outcome, c.outcome) << c.what;
        // The rest is compared only on a connect; "Welcome" shows that bytes after the result line
        // are kept for the caller.
        if (c.outcome == O::Connected) {
            EXPECT_EQ(d.rest(), c.rest) << c.what;
        }
    }
}

}  // namespace

}  // namespace hayes_dialler_test
