// Writers appending and rewriting records with memos, killed at random moments: after each
// round, once the table was opened again, every tag, the memo file and the header agree with
// the records (xbtool check is clean) without a reindex, and no journal is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/stress.h"
#include "support/xbase_dump.h"
#include "xb_table_indexes.h"

namespace kill_check_test {

namespace {

constexpr int kWriters = 4;

// Rewrites records at random (a new NAME and memo of another length) until killed.
void RewriteStressRecords(const std::string& path, int p) {
    TableWithIndexes t(path, true, true);
    t.OpenProductionIndex();
    std::mt19937 random(static_cast<unsigned>(p));
    for (int s = 1;; ++s) {
        const int32_t count = t.RecordCount();
        if (count == 0) {
            t.RefreshHeader();
            ::usleep(1000);
            continue;
        }
        const int32_t r = 1 + static_cast<int32_t>(random() % static_cast<unsigned>(count));
        t.GotoRecord(r);
        if (!t.LockRecord()) continue;
        t.GotoRecordFromFile(r);
        t.PutTextAt(3, StressName(p, s));
        t.PutTextAt(4, StressMemo(p, s));
        t.UpdateRecord(r);
        t.ReleaseLock();
    }
}

TEST(StressKillCheck, TablesOfKilledWritersCheckCleanWithoutAReindex) {
    const int rounds = 8 * StressScale();
    const std::string folder = MakeTempFolder("stress-kill-check");
    const std::string path = MakeStressTable(folder);
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> pauseUs(5000, 60000);
    // Each appender numbers its rows in a range of its own that SEQ (six digits) can hold.
    const int range = 999999 / (rounds * kWriters);
    int next = 1;
    int32_t written = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<pid_t> writers;
        for (int w = 0; w < kWriters; ++w) {
            const int p = 1 + (round * kWriters + w) % 90;
            const int first = next;
            next += range;
            writers.push_back(w % 2 == 0 ? RunChild([&, p, first] {
                AppendStressRecords(path, p, range - 1, first);
            })
                                         : RunChild([&, p] { RewriteStressRecords(path, p); }));
        }
        // The kills fall while the writers are writing, however slow the machine: once the
        // appenders have added some rows (a slow start would otherwise see them killed first).
        const int32_t target = written + 10;
        written = WaitForRecordCount(path, target);
        ASSERT_GE(written, target) << "the appenders wrote nothing within a minute";
        for (pid_t pid : writers) {
            ::usleep(static_cast<useconds_t>(pauseUs(random)));
            ::kill(pid, SIGKILL);
            ChildSucceeded(pid);
        }
        // The next open takes back a write that a kill cut short.
        { TableWithIndexes opened(path, true, false); }
        EXPECT_FALSE(std::filesystem::exists(folder + "/S.jnl"));
        std::string out;
        ASSERT_EQ(RunXbtool({"check", path}, out), 0) << out;
    }
    TableWithIndexes t(path, true, false);
    EXPECT_GT(t.RecordCount(), rounds * 10);
}

}  // namespace

}  // namespace kill_check_test
