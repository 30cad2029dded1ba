#include "support/test_shards.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

namespace test_shards_test {

namespace {

std::vector<int> numbered(int count) {
    std::vector<int> cases;
    for (int i = 0; i < count; ++i) cases.push_back(i);
    return cases;
}

}  // namespace

// However many cases the table holds (a count a probe finds may change), every case runs in
// exactly one shard and every shard gets some.
TEST(TestShards, EveryCaseRunsInExactlyOneShardAndNoShardIsEmpty) {
    for (const int shards : {3, 4, 6}) {
        for (int count = shards; count <= 3 * shards + 1; ++count) {
            SCOPED_TRACE(std::to_string(count) + " cases over " + std::to_string(shards));
            std::vector<int> runs(count, 0);
            for (int shard = 0; shard < shards; ++shard) {
                const std::vector<int> mine = ShardCases(numbered(count), shard, shards);
                EXPECT_GE(mine.size(), static_cast<size_t>(count / shards));
                EXPECT_LE(mine.size(), static_cast<size_t>(count / shards + 1));
                for (const int c : mine) ++runs[c];
            }
            EXPECT_EQ(runs, std::vector<int>(count, 1));
        }
    }
}

// A shard left without a case would pass while checking nothing.
TEST(TestShards, AShardWithoutACaseFails) {
    EXPECT_NONFATAL_FAILURE(ShardCases(numbered(3), 3, 4), "shard 3 of 4 has none of the 3 cases");
}

}  // namespace test_shards_test
