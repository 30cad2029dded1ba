#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// A long table of cases split over a fixed number of instances of one value-parameterised test
// (the parameter is the shard), which CTest runs side by side:
//   using SomeKill = ShardTest;
//   TEST_P(SomeKill, Name) {
//       for (const Case& c : ShardCases(allCases(), GetParam(), kShards)) ...
//   }
//   INSTANTIATE_TEST_SUITE_P(Shards, SomeKill, ::testing::Range(0, kShards), ShardName);
// Every shard computes the whole table and runs the cases i with i % shards == shard, so each
// case runs once, and a table that grows or shrinks still spreads over every shard.
using ShardTest = ::testing::TestWithParam<int>;

template <typename Case>
std::vector<Case> ShardCases(const std::vector<Case>& cases, int shard, int shards) {
    std::vector<Case> mine;
    for (size_t i = static_cast<size_t>(shard); i < cases.size(); i += static_cast<size_t>(shards))
        mine.push_back(cases[i]);
    // An empty shard would pass while checking nothing: more shards than cases is a mistake.
    EXPECT_FALSE(mine.empty()) << "shard " << shard << " of " << shards << " has none of the "
                               << cases.size() << " cases";
    return mine;
}

inline std::string ShardName(const ::testing::TestParamInfo<int>& info) {
    return "Shard" + std::to_string(info.param);
}
