// Table and memo workload: appends (exclusive, then shared under the lock protocol), a
// sequential scan reading every field, random reads, rewrites and memo reads.
// Prints "<operation> <milliseconds>" per line. Usage: dbf_bench [N] [folder]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_common.h"
#include "xb_dbf_build.h"
#include "xb_field.h"

namespace {

// Returns writer.FileName(), the name the builder wrote, which callers use to reopen the table.
std::string makeTable(const std::string& folder, const std::string& name) {
    GSO_DBFoxBuild writer(folder + "/" + name);
    writer.AddFieldDesc("ID", 'N', 8, 0);
    writer.AddFieldDesc("NAME", 'C', 20, 0);
    writer.AddFieldDesc("AMOUNT", 'N', 10, 2);
    writer.AddFieldDesc("DT", 'D', 8, 0);
    writer.AddFieldDesc("NOTES", 'M', 10, 0);
    writer.WriteNewTable();
    return writer.FileName();
}

// Record i gets ID i and one of 9973 repeating names. Only every tenth record gets memo text,
// which read_memos relies on.
void appendRows(GSO_dBaseFld& t, int n) {
    for (int i = 1; i <= n; ++i) {
        t.BlankRecord();
        t.PutNumberAt(1, i);
        t.PutTextAt(2, "Name " + std::to_string(i % 9973));
        // AMOUNT runs from -1000.00 upward; i=1 gives (1-100000)/100 = -999.99.
        t.PutNumberAt(3, (i % 200001 - 100000) / 100.0);
        t.PutDateAt(4, 2447893 + i % 20000);
        if (i % 10 == 0) t.PutTextAt(5, "memo of record " + std::to_string(i));
        t.AppendRecord();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
    const std::string folder = BenchFolder(argc, argv, "dbf_bench-");
    std::printf("records %d\n", n);
    const std::string exclusive = makeTable(folder, "EXCL.DBF");
    const std::string shared = makeTable(folder, "SHARED.DBF");
    {
        // The second argument is the shared flag: false here, true for the shared table below.
        GSO_dBaseFld t(exclusive, false, true);
        BenchTimer timer{"append_exclusive"};
        appendRows(t, n);
    }
    {
        GSO_dBaseFld t(shared, true, true);
        BenchTimer timer{"append_shared"};
        appendRows(t, n);
    }
    // The shared table is reopened shared for all the read and rewrite steps.
    GSO_dBaseFld t(shared, true, true);
    double sum = 0;
    {
        BenchTimer timer{"scan_all_fields"};
        for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext)) {
            sum += t.GetNumberAt(1) + t.GetNumberAt(3) + t.GetDateAt(4);
            sum += static_cast<double>(t.GetTextAt(2).size());
        }
    }
    {
        BenchTimer timer{"random_reads"};
        // This is a xorshift generator with a fixed seed, so every run reads the same sequence. x
        // % n + 1 always lands in 1..n.
        uint64_t x = 88172645463325252ULL;
        for (int i = 0; i < n; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            t.GotoRecord(static_cast<int32_t>(x % static_cast<uint64_t>(n)) + 1);
            sum += t.GetNumberAt(1);
        }
    }
    {
        BenchTimer timer{"rewrite_every_tenth"};
        for (int r = 1; r <= n; r += 10) {
            t.GotoRecord(r);
            t.PutNumberAt(3, 1.25);
            // UpdateRecord writes the changed buffer back to record r.
            t.UpdateRecord(r);
        }
    }
    {
        BenchTimer timer{"read_memos"};
        // The reads start at 10 and step by 10, the records appendRows gave memo text.
        for (int r = 10; r <= n; r += 10) {
            t.GotoRecord(r);
            sum += static_cast<double>(t.MemoTextAt(5).size());
        }
    }
    std::printf("checksum %.0f\n", sum);
    std::filesystem::remove_all(folder);
    return 0;
}
