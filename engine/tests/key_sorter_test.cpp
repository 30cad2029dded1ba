/*
 * Checks the key sorter through its encoded and typed interfaces. Keys go in with record numbers
 * through AddEncoded or AddSortKey, then come out once, in order, through NextEncoded or
 * NextSortedKey. The tests check that equal keys come back by record number and that unique mode
 * keeps only the first of them. They also check that key length and key type limits are refused,
 * and that batch limits small enough to split input into runs still merge into the order a plain
 * sort of the pairs gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "xb_error.h"
#include "xb_sort.h"

namespace key_sorter_test {

namespace {

using Pair = std::pair<std::string, int32_t>;

// Passes the key's raw bytes, so low bytes such as \x01 reach the sorter unchanged.
void add(TxbSort& s, const std::string& key, int32_t recno) {
    s.AddEncoded(TxbSort::kCharCode, reinterpret_cast<const uint8_t*>(key.data()),
                 static_cast<int>(key.size()), recno);
}

// Pulls until NextEncoded reports the end and ignores the type byte, giving (key text, record
// number) pairs in output order.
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
    // The same input both ways: A goes in with record 9 before record 2, yet A/2 comes out first,
    // and unique mode keeps A/2 and drops A/9 although A/9 arrived first.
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
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << i;
    }
}

TEST(KeySorter, RefusalsAndOneWayRetrieval) {
    // A maximum key length of 241 is refused when the sorter is built; with 4, a 2-byte key is
    // taken and a 5-byte key is refused with the message below.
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
    // After draining, retrieval is over: another add throws, and a sorter that got no keys drains
    // to nothing.
    EXPECT_THROW(add(s, "C", 2), EXbError);
    TxbSort empty(4, nullptr, true, false);
    EXPECT_TRUE(drain(empty).empty());
}

// A small batch limit forces many runs; the merge must still give one ordered sequence, in
// both directions, with the prefix rule (a key before its own extensions).
TEST(KeySorter, ManyRunsMergeIntoOneOrder) {
    // The fixed seed keeps failures repeatable. 5000 possible numbers over 20000 records give many
    // equal keys, and every seventh key gets a trailing \x01, so a key and its own extension can
    // both occur.
    std::mt19937 rng(42);
    std::vector<Pair> input;
    for (int32_t i = 1; i <= 20000; ++i) {
        std::string k = std::to_string(rng() % 5000);
        if (i % 7 == 0) k += std::string(1, '\x01');
        input.emplace_back(k, i);
    }
    for (bool ascending : {true, false}) {
        // Key length 20 and a 4096-byte batch limit must give more than ten runs; reversing the
        // std::sort result for descending also puts equal keys in falling record order.
        TxbSort s(20, nullptr, ascending, false, 4096);
        for (const auto& p : input) add(s, p.first, p.second);
        const auto got = drain(s);
        EXPECT_GT(s.RunCount(), 10);
        auto want = input;
        std::sort(want.begin(), want.end());
        if (!ascending) std::reverse(want.begin(), want.end());
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << i;
    }
}

// Typed keys come back in their type. Numbers that differ only in their low-order bytes keep
// their order whatever their record numbers (the sortable form keeps its trailing zero bytes).
TEST(KeySorter, TypedKeysSortByValue) {
    TxbSort s(10, nullptr, true, false);
    const double values[] = {1.5, -2, 1.0000000000000002, 0, -3, 1};
    // Records count down from 9, so the two nearly equal values 1.0000000000000002 and 1 go in as
    // records 7 and 4.
    int32_t recno = 9;
    for (double v : values) {
        TxbVariant k;
        k.SetNumber(v);
        s.AddSortKey(k, recno--);
    }
    TxbVariant logical;
    logical.SetLogical(true);
    // A logical key is refused; the numeric keys already added stay and drain in value order.
    EXPECT_THROW(s.AddSortKey(logical, 1), EXbError);
    std::vector<double> got;
    TxbVariant k;
    int32_t r;
    while (s.NextSortedKey(k, r)) {
        EXPECT_EQ(k.ValueType(), TxbVariant::Numeric);
        got.push_back(k.AsNumber());
    }
    EXPECT_EQ(got, (std::vector<double>{-3, -2, 0, 1, 1.0000000000000002, 1.5}));

    // The all-blank key drains first, as record 2, and reads back as an empty string; "B   " reads
    // back as "B".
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

// The order against a plain comparison of the same keys, over keys that share long prefixes,
// keys shorter than 8 bytes, low bytes below the blank, a collation that folds letter case,
// both directions, unique keys and batches small enough to make runs.
TEST(KeySorter, OrderMatchesAPlainComparison) {
    // Maps a-z onto A-Z and leaves every other byte alone, so "a" and "A" weigh the same.
    uint8_t folding[256];
    for (int b = 0; b < 256; ++b)
        folding[b] = static_cast<uint8_t>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
    struct Case {
        const char* label;
        const uint8_t* collation;
        bool ascending, unique;
        size_t batchBytes;
    };
    const Case cases[] = {
        {"plain", nullptr, true, false, TxbSort::kDefaultBatchBytes},
        {"descending", nullptr, false, false, TxbSort::kDefaultBatchBytes},
        {"unique", nullptr, true, true, TxbSort::kDefaultBatchBytes},
        {"descending unique", nullptr, false, true, TxbSort::kDefaultBatchBytes},
        {"folded", folding, true, false, TxbSort::kDefaultBatchBytes},
        {"folded descending", folding, false, true, TxbSort::kDefaultBatchBytes},
        {"runs", nullptr, true, false, 6000},
        {"runs descending unique", nullptr, false, true, 6000},
    };
    std::mt19937 rng(7);
    std::vector<Pair> input;
    // Up to three bytes from "\x01 09AZaz" are added, with rng() % 8 never reaching the literal's
    // terminating NUL, and one key in five also gets a number under 100.
    const char* stems[] = {"", "A", "a", "AB", "ABCDEFGH", "ABCDEFGHIJ", "abcdefghij", "K00"};
    for (int32_t i = 1; i <= 6000; ++i) {
        std::string k = stems[rng() % 8];
        for (int extra = static_cast<int>(rng() % 4); extra > 0; --extra)
            k += static_cast<char>("\x01 09AZaz"[rng() % 8]);
        if (rng() % 5 == 0) k += std::to_string(rng() % 100);
        input.emplace_back(k, i);
    }
    std::shuffle(input.begin(), input.end(), rng);  // record numbers out of order
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const uint8_t* table = c.collation;
        auto weights = [table](const std::string& k) {
            std::string w = k;
            if (table != nullptr)
                for (char& ch : w) ch = static_cast<char>(table[static_cast<uint8_t>(ch)]);
            return w;
        };
        // Reference order: folded weights first, then record number as unsigned; descending flips
        // both, so equal keys then come by falling record number.
        auto before = [&](const Pair& a, const Pair& b) {
            const std::string wa = weights(a.first), wb = weights(b.first);
            if (wa != wb) return c.ascending ? wa < wb : wa > wb;
            const auto ra = static_cast<uint32_t>(a.second), rb = static_cast<uint32_t>(b.second);
            return c.ascending ? ra < rb : ra > rb;
        };
        std::vector<Pair> want = input;
        std::stable_sort(want.begin(), want.end(), before);
        // Keeps the first pair of each run of equal key text in the reference order: the lowest
        // record when ascending, the highest when descending.
        if (c.unique) {
            std::vector<Pair> kept;
            for (const Pair& p : want)
                if (kept.empty() || kept.back().first != p.first) kept.push_back(p);
            want = kept;
        }
        TxbSort s(20, c.collation, c.ascending, c.unique, c.batchBytes);
        for (const auto& p : input) add(s, p.first, p.second);
        const auto got = drain(s);
        if (c.batchBytes < TxbSort::kDefaultBatchBytes) {
            EXPECT_GT(s.RunCount(), 5);
        }
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << i;
    }
}

}  // namespace key_sorter_test
