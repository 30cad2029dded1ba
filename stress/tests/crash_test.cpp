// Writers killed at random moments while others append: the others go on, no lock of a dead
// process remains, the table stays readable and a reindex restores every index.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/file_locks.h"
#include "support/stress.h"
#include "support/xbase_dump.h"
#include "xb_table_indexes.h"

namespace crash_test {

namespace {

constexpr int kSteady = 2;
constexpr int kFirstVictim = 10;
constexpr int kVictimNumbers = 80;  // PROC holds two digits
constexpr int kRun = 10000;         // a reused PROC number goes on in the next run of SEQ

TEST(StressCrash, KilledWritersLeaveNoLockAndAReindexRestoresTheIndex) {
    const int kills = 50 * StressScale();
    const std::string folder = MakeTempFolder("stress-crash");
    const std::string path = MakeStressTable(folder);
    const std::string stop = folder + "/stop";
    std::vector<pid_t> steady;
    for (int p = 1; p <= kSteady; ++p)
        steady.push_back(RunChild([&, p] { AppendStressRecords(path, p, 999999, 1, stop); }));

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pauseUs(20000, 150000);
    for (int k = 0; k < kills; ++k) {
        const int p = kFirstVictim + k % kVictimNumbers;
        const int first = k / kVictimNumbers * kRun + 1;
        const pid_t victim =
            RunChild([&, p, first] { AppendStressRecords(path, p, kRun - 1, first); });
        ::usleep(static_cast<useconds_t>(pauseUs(random)));
        ::kill(victim, SIGKILL);
        EXPECT_FALSE(ChildSucceeded(victim));
    }
    { std::ofstream{stop}; }
    for (pid_t pid : steady) EXPECT_TRUE(ChildSucceeded(pid)) << "a steady writer failed";

    for (const char* ext : {".DBF", ".FPT", ".cdx"}) {
        const std::string file = folder + "/S" + ext;
        EXPECT_TRUE(ListedLocksOn(file).empty()) << file;
        EXPECT_FALSE(AnyLockOn(file)) << file;
    }

    // Every record reads back whole; every process's records are first..n of a run, each once.
    std::map<std::pair<int, int>, std::set<int>> sequences;
    int records = 0, duplicates = 0, wrong = 0;
    {
        TableWithIndexes t(path, true, false);
        records = t.RecordCount();
        for (int32_t r = 1; r <= records; ++r) {
            t.GotoRecord(r);
            const int p = static_cast<int>(t.GetNumberAt(1));
            const int s = static_cast<int>(t.GetNumberAt(2));
            if (!sequences[{p, (s - 1) / kRun}].insert(s).second) ++duplicates;
            if (t.GetTextAt(3) != StressName(p, s) || t.MemoTextAt(4) != StressMemo(p, s)) ++wrong;
        }
    }
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(wrong, 0);
    for (const auto& [run, seqs] : sequences) {
        const int p = run.first, first = run.second * kRun + 1;
        EXPECT_TRUE((p >= 1 && p <= kSteady) || p >= kFirstVictim) << p;
        EXPECT_EQ(*seqs.begin(), first) << p;
        EXPECT_EQ(*seqs.rbegin(), first + static_cast<int>(seqs.size()) - 1) << "a gap, " << p;
    }
    for (int p = 1; p <= kSteady; ++p) EXPECT_GT(sequences[std::make_pair(p, 0)].size(), 0u) << p;

    std::string out;
    EXPECT_EQ(RunXbtool({"reindex", path}, out), 0) << out;
    EXPECT_EQ(RunXbtool({"check", path}, out), 0) << out;
    TableWithIndexes t(path, true, false);
    t.OpenProductionIndex();
    for (const char* tag : {"PROCSEQ", "NAME", "SEQ"}) EXPECT_EQ(TagKeyCount(t, tag), records);
}

}  // namespace

}  // namespace crash_test
