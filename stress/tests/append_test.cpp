// Eight processes append to one table with a compound index of several tags and memos.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/stress.h"
#include "support/xbase_dump.h"
#include "xb_table_indexes.h"

namespace append_test {

namespace {

constexpr int kProcesses = 8;

TEST(StressAppend, EightProcessesWithTagsAndMemosLoseAndDoubleNothing) {
    // Each process appends perProcess records with sequences 1..perProcess; at scale 1 that is
    // 2400 records in all.
    const int perProcess = 300 * StressScale();
    const std::string path = MakeStressTable(MakeTempFolder("stress-append"));
    std::vector<pid_t> children;
    for (int p = 1; p <= kProcesses; ++p)
        children.push_back(RunChild([&, p] { AppendStressRecords(path, p, perProcess); }));
    // Every child must have ended well before the file is checked.
    for (pid_t pid : children) EXPECT_TRUE(ChildSucceeded(pid));

    std::string out;
    EXPECT_EQ(RunXbtool({"check", path}, out), 0) << out;

    const int total = kProcesses * perProcess;
    TableWithIndexes t(path, true, false);
    t.OpenProductionIndex();
    // The record count equals the number of appends, so no append was lost or written twice.
    ASSERT_EQ(t.RecordCount(), total);
    std::map<std::pair<int, int>, int> seen;
    int wrong = 0;
    for (int32_t r = 1; r <= t.RecordCount(); ++r) {
        t.GotoRecord(r);
        const int p = static_cast<int>(t.GetNumberAt(1));
        const int s = static_cast<int>(t.GetNumberAt(2));
        ++seen[{p, s}];
        // A record whose name or memo does not match its (process, sequence) pair counts as wrong,
        // as happens when data from two appends ends up in one record.
        if (t.GetTextAt(3) != StressName(p, s) || t.MemoTextAt(4) != StressMemo(p, s)) ++wrong;
    }
    // The number of distinct pairs must equal the total, so no pair is missing and none repeats.
    EXPECT_EQ(static_cast<int>(seen.size()), total);
    for (const auto& [key, times] : seen) {
        EXPECT_TRUE(key.first >= 1 && key.first <= kProcesses && key.second >= 1 &&
                    key.second <= perProcess);
        EXPECT_EQ(times, 1) << key.first << "/" << key.second;
    }
    EXPECT_EQ(wrong, 0);
    for (const char* tag : {"PROCSEQ", "NAME", "SEQ"}) EXPECT_EQ(TagKeyCount(t, tag), total) << tag;
    // THIRDS must hold perProcess / 3 keys per process; at scale 1 that is 8 * 100 = 800.
    EXPECT_EQ(TagKeyCount(t, "THIRDS"), kProcesses * (perProcess / 3));
}

}  // namespace

}  // namespace append_test
