/*
 * Tests for TriggerMatcher: each case adds the same four texts, getting handles 1 to 4 in the
 * order added, then feeds its reads and compares the handles fired.
 */
#include "platform/comm/trigger_matcher.h"

#include <gtest/gtest.h>

namespace trigger_matcher_test {

namespace {

using comm::TriggerMatcher;

struct FeedCase {
    const char* what;
    std::vector<std::string> reads;
    std::vector<int> fired;
};

// "Select:Select:" fires 3 twice because each occurrence ends in new bytes, while "Selec" then "t"
// fires nothing because the colon never comes.
TEST(TriggerMatcher, FiresEachTextOnceWhereverItEndsInAnyLetterCase) {
    const std::vector<FeedCase> cases = {
        {"letter case", {"\r\nLOGIN NAME: "}, {1}},
        {"split over two reads", {"Login na", "me: "}, {1}},
        {"split one byte at a time", {"p", "a", "s", "s", "w", "o", "r", "d", ":"}, {2}},
        {"two texts in one read, in order", {"Password: x\r\nSelect: "}, {2, 3}},
        {"the same text twice", {"Select:Select:"}, {3, 3}},
        {"not fired again by the kept tail", {"Select:", " ", "more"}, {3}},
        {"a text inside another read", {"xxPLEASExx"}, {4}},
        {"nothing", {"Pleas", "e"}, {4}},
        {"no partial match", {"Selec", "t"}, {}},
    };
    for (const FeedCase& c : cases) {
        TriggerMatcher m;
        m.add("name:");
        m.add("password:");
        m.add("Select:");
        m.add("Please");
        std::vector<int> fired;
        for (const std::string& read : c.reads)
            for (int h : m.feed(read)) fired.push_back(h);
        EXPECT_EQ(fired, c.fired) << c.what;
    }
}

// Turning the matcher off clears its tail, so "Sel" before and "ect:" after do not join; clear
// then removes every trigger, so nothing fires.
TEST(TriggerMatcher, IsSilentWhileOffAndForgetsATextBegunBefore) {
    TriggerMatcher m;
    const int select = m.add("Select:");
    EXPECT_TRUE(m.feed("Sel").empty());
    m.setEnabled(false);
    EXPECT_TRUE(m.feed("ect: Select: Select:").empty());
    m.setEnabled(true);
    // "Sel" before the pause and "ect:" after it are not one text.
    EXPECT_TRUE(m.feed("ect:").empty());
    EXPECT_EQ(m.feed("Select:"), std::vector<int>{select});
    m.clear();
    EXPECT_TRUE(m.feed("Select:").empty());
}

}  // namespace

}  // namespace trigger_matcher_test
