#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "xb_error.h"
#include "xb_sort.h"

namespace {

using Pair = std::pair<std::string, int32_t>;

void add(TxbSort& s, const std::string& key, int32_t recno) {
    s.AddEncoded(TxbSort::kCharCode, reinterpret_cast<const uint8_t*>(key.data()),
                 static_cast<int>(key.size()), recno);
}

std::vector<Pair> drain(TxbSort& s) {
    std::vector<Pair> out;
    uint8_t type;
    std::string key;
    int32_t recno;
    while (s.NextEncoded(type, key, recno)) out.emplace_back(key, recno);
    return out;
}

}  // namespace

TEST(KeySorter, EqualKeysComeBackByRecordNumberAndUniqueKeepsTheLowest) {
    for (bool unique : {false, true}) {
        TxbSort s(10, nullptr, true, unique);
        add(s, "B", 7);
        add(s, "A", 9);
        add(s, "A", 2);
        add(s, "", 5);  // an all-blank key sorts first
        const auto got = drain(s);
        const std::vector<Pair> want =
            unique ? std::vector<Pair>{{"", 5}, {"A", 2}, {"B", 7}}
                   : std::vector<Pair>{{"", 5}, {"A", 2}, {"A", 9}, {"B", 7}};
        EXPECT_EQ(got, want);
    }
}

TEST(KeySorter, RefusalsAndOneWayRetrieval) {
    EXPECT_THROW(TxbSort(241, nullptr, true, false), EXbError);
    TxbSort s(4, nullptr, true, false);
    try {
        add(s, "ABCDE", 1);
        FAIL();
    } catch (const EXbError& e) {
        EXPECT_STREQ(e.what(), "Sort key length must be 1-4 bytes, is 5");
    }
    add(s, "AB", 1);
    EXPECT_EQ(drain(s).size(), 1u);
    EXPECT_THROW(add(s, "C", 2), EXbError);
    TxbSort empty(4, nullptr, true, false);
    EXPECT_TRUE(drain(empty).empty());
}

// A small batch limit forces many runs; the merge must still give one ordered sequence, in
// both directions, with the prefix rule (a key before its own extensions).
TEST(KeySorter, ManyRunsMergeIntoOneOrder) {
    std::mt19937 rng(42);
    std::vector<Pair> input;
    for (int32_t i = 1; i <= 20000; ++i) {
        std::string k = std::to_string(rng() % 5000);
        if (i % 7 == 0) k += std::string(1, '\x01');
        input.emplace_back(k, i);
    }
    for (bool ascending : {true, false}) {
        TxbSort s(20, nullptr, ascending, false, 4096);
        for (const auto& p : input) add(s, p.first, p.second);
        const auto got = drain(s);
        EXPECT_GT(s.RunCount(), 10);
        auto want = input;
        std::sort(want.begin(), want.end());
        if (!ascending) std::reverse(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

// Typed keys come back in their type. Numbers that differ only in their low-order bytes keep
// their order whatever their record numbers (the sortable form keeps its trailing zero bytes).
TEST(KeySorter, TypedKeysSortByValue) {
    TxbSort s(10, nullptr, true, false);
    const double values[] = {1.5, -2, 1.0000000000000002, 0, -3, 1};
    int32_t recno = 9;
    for (double v : values) {
        TxbVariant k;
        k.SetNumber(v);
        s.AddSortKey(k, recno--);
    }
    TxbVariant logical;
    logical.SetLogical(true);
    EXPECT_THROW(s.AddSortKey(logical, 1), EXbError);
    std::vector<double> got;
    TxbVariant k;
    int32_t r;
    while (s.NextSortedKey(k, r)) {
        EXPECT_EQ(k.ValueType(), TxbVariant::Numeric);
        got.push_back(k.AsNumber());
    }
    EXPECT_EQ(got, (std::vector<double>{-3, -2, 0, 1, 1.0000000000000002, 1.5}));

    TxbSort text(10, nullptr, true, false);
    TxbVariant t;
    t.SetText("B   ");
    text.AddSortKey(t, 1);
    t.SetText("    ");
    text.AddSortKey(t, 2);
    ASSERT_TRUE(text.NextSortedKey(k, r));
    EXPECT_EQ(r, 2);
    EXPECT_EQ(k.AsText(), "");  // trailing blanks are not kept
    ASSERT_TRUE(text.NextSortedKey(k, r));
    EXPECT_EQ(k.AsText(), "B");
}
