// Eight processes edit random records of one indexed table through the dataset, each retrying
// an edit whose record another process holds: no post is lost and none counted twice.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/dataset_table.h"
#include "support/stress.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dataset.h"
#include "xb_table_indexes.h"

namespace counter_test {

namespace {

constexpr int kProcesses = 8;
constexpr int kRecords = 200;
// This is the exact text of the exception Edit throws while another process holds the record; any
// other exception is rethrown and fails the child.
const char* const kLocked = "Record is locked by another user";

// Posts `posts` increments of COUNTER on random records; a quarter of the picks go to the first
// five records so that processes meet on the same record. Writes the posts made per record and
// the refused edits to `report`.
void IncrementCounters(const std::string& folder, int p, int posts, const std::string& report) {
    TXbDataSet ds;
    ds.SetDatabaseName(folder);
    ds.SetTableName("C.DBF");
    ds.SetIndexFiles({"C.cdx"});
    ds.Open();
    // Each process gets its own fixed seed, so runs repeat while processes pick differently.
    std::mt19937 random(static_cast<unsigned>(p * 7919 + 1));
    // When pick returns 0, one time in four, the record comes from hot (1..5); otherwise any of
    // the 200 records is chosen.
    std::uniform_int_distribution<int> any(1, kRecords), hot(1, 5), pick(0, 3);
    std::vector<int> made(kRecords + 1, 0);
    int refused = 0;
    for (int i = 0; i < posts; ++i) {
        const int r = pick(random) == 0 ? hot(random) : any(random);
        ds.SetRecNo(r);
        // Edit is retried until it succeeds. Each refusal is counted and followed by a 100 µs
        // pause, so a post is never skipped.
        for (;;) {
            try {
                ds.Edit();
                break;
            } catch (const std::exception& e) {
                if (std::string(e.what()) != kLocked) throw;
                ++refused;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        // The counter is read between Edit and Post, so an increment lost by another process's
        // write shows as a counter below the expected value.
        TField& counter = ds.FieldByName("COUNTER");
        counter.SetAsInteger(counter.AsInteger() + 1);
        ds.Post();
        // A post is counted only after Post returns; made has slots 1..kRecords, and slot 0 is
        // unused.
        ++made[static_cast<size_t>(r)];
    }
    ds.Close();
    std::ostringstream out;
    // The report holds the refusals first, then one count per record from 1 to kRecords.
    out << refused << "\n";
    for (int r = 1; r <= kRecords; ++r) out << made[static_cast<size_t>(r)] << "\n";
    WriteBytes(report, out.str());
}

TEST(StressCounter, EightProcessesPostingRandomRecordsLoseNoIncrement) {
    const int posts = 150 * StressScale();
    const std::string folder = MakeTempFolder("stress-counter");
    const std::string path = MakeDataSetTable(folder, "C.DBF", kRecords);
    {
        TableWithIndexes t(path, false, true);
        GSobjCDXFile* cdx = t.ProductionIndex();
        // Both tags are added before any child starts, so every post must keep their keys up to
        // date.
        cdx->AddTag("COUNTER", "COUNTER", "", true, false);
        cdx->AddTag("ORDCOUNT", "STR(ORDER,6)+STR(COUNTER,8)", "", true, true);
        t.CloseIndexes();
    }
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p)
        children.push_back(RunChild([&, p] {
            IncrementCounters(folder, p, posts, folder + "/posts" + std::to_string(p));
        }));
    // ASSERT stops the test here because a failed child may have left no report to read.
    for (pid_t pid : children) ASSERT_TRUE(ChildSucceeded(pid));

    std::vector<int> expected(kRecords + 1, 0);
    int refused = 0, total = 0;
    for (int p = 0; p < kProcesses; ++p) {
        std::istringstream in(ReadBytes(folder + "/posts" + std::to_string(p)));
        int n = 0;
        in >> n;
        refused += n;
        // A short report stops the loop instead of reading past its end.
        for (int r = 1; r <= kRecords && in >> n; ++r) {
            expected[static_cast<size_t>(r)] += n;
            total += n;
        }
    }
    // Every child must report exactly `posts` posts.
    EXPECT_EQ(total, kProcesses * posts);
    std::printf("%d posts, %d edits refused and retried\n", total, refused);

    std::string out;
    EXPECT_EQ(RunXbtool({"check", path}, out), 0) << out;
    TableWithIndexes t(path, true, false);
    t.OpenProductionIndex();
    ASSERT_EQ(t.RecordCount(), kRecords);
    int sum = 0;
    for (int32_t r = 1; r <= kRecords; ++r) {
        t.GotoRecord(r);
        const int counter = static_cast<int>(t.GetNumber("COUNTER"));
        // Each record's counter must equal the sum of the increments all processes reported for
        // it.
        EXPECT_EQ(counter, expected[static_cast<size_t>(r)]) << "record " << r;
        EXPECT_EQ(static_cast<int>(t.GetNumber("ORDER")), r);
        sum += counter;
    }
    EXPECT_EQ(sum, total);
    // Each tag keeps one key per record, so a post that changed COUNTER must have replaced that
    // record's old key rather than added another.
    EXPECT_EQ(TagKeyCount(t, "COUNTER"), kRecords);
    EXPECT_EQ(TagKeyCount(t, "ORDCOUNT"), kRecords);
}

}  // namespace

}  // namespace counter_test
