// Several processes append to one shared table at once: nothing is lost or written twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_field.h"

namespace dbf_concurrent_append_test {

namespace {

// 8 × 500 = 4000 records are expected in the end.
constexpr int kProcesses = 8;
constexpr int kAppends = 500;

// A memo of its own length and bytes for each (process, sequence), crossing block edges.
std::string memoOf(int p, int s) {
    // The "p…s…:" prefix makes every memo different, so a memo written to the wrong record is
    // caught.
    std::string text = "p" + std::to_string(p) + "s" + std::to_string(s) + ":";
    // Lengths run from 10 to 909, so memos cover one or several 64- and 512-byte blocks; for
    // example, p = 1 and s = 1 give 10 + 148 = 158. The longest prefix, "p8s500:", has 7
    // characters and so always fits within 10.
    const size_t length = 10 + static_cast<size_t>(p * 131 + s * 17) % 900;
    while (text.size() < length) text += static_cast<char>('a' + (text.size() + p + s) % 26);
    return text;
}

// Each child opens its own handle after the fork and appends all its records with PROC = p and SEQ
// = s.
void appendAll(const std::string& path, int p) {
    GSO_dBaseFld t(path, true, true);
    for (int s = 1; s <= kAppends; ++s) {
        t.BlankRecord();
        t.PutNumberAt(1, p);
        t.PutNumberAt(2, s);
        t.PutTextAt(3, memoOf(p, s));
        t.AppendRecord();
    }
}

// The parameter is the table kind passed to NewTable.
class DbfConcurrentAppend : public ::testing::TestWithParam<char> {};

TEST_P(DbfConcurrentAppend, EightProcessesAppendFiveHundredRecordsEach) {
    const std::string path =
        NewTable(MakeTempFolder("concurrent"), "C.DBF", GetParam(),
                 {{"PROC", 'N', 2, 0}, {"SEQ", 'N', 4, 0}, {"NOTES", 'M', 10, 0}});
    std::vector<pid_t> children;
    for (int p = 1; p <= kProcesses; ++p) {
        // The table is created before the fork, so every child appends to the same file.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child turns any exception into exit status 1 and leaves with _exit, so it never
        // returns into the test framework's own flow in the copied process.
        if (pid == 0) {
            int status = 0;
            try {
                appendAll(path, p);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "process %d: %s\n", p, e.what());
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that failed or was killed by a signal fails this check.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // A fresh handle is opened after every child has ended, so it reads only what is on disk.
    GSO_dBaseFld t(path, true, false);
    ASSERT_EQ(t.RecordCount(), kProcesses * kAppends);
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(LE32At(bytes, 4), static_cast<uint32_t>(kProcesses * kAppends)) << "header count";
    // Header + 4000 records + one 0x1A: any lost, doubled or overlapping append would change the
    // size.
    EXPECT_EQ(bytes.size(), t.HeaderLength() + kProcesses * kAppends * t.RecordLength() + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    // The slot of (p, s) is (p − 1) × 500 + s − 1; for example, p = 2 and s = 1 give 500.
    std::vector<int> seen(kProcesses * kAppends, 0);
    int badMemos = 0;
    for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext)) {
        const int p = static_cast<int>(t.GetNumberAt(1));
        const int s = static_cast<int>(t.GetNumberAt(2));
        // This is checked before indexing seen, so a damaged record cannot index out of range.
        ASSERT_TRUE(p >= 1 && p <= kProcesses && s >= 1 && s <= kAppends) << t.RecordNumber();
        ++seen[static_cast<size_t>((p - 1) * kAppends + s - 1)];
        if (t.GetTextAt(3) != memoOf(p, s)) ++badMemos;
    }
    // 4000 slots all equal to 1 means no record is missing and none is written twice.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), kProcesses * kAppends);
    EXPECT_EQ(badMemos, 0);
}

// Runs for the FoxPro and dBase III kinds.
INSTANTIATE_TEST_SUITE_P(Kinds, DbfConcurrentAppend, ::testing::Values('F', '3'));

}  // namespace

}  // namespace dbf_concurrent_append_test
