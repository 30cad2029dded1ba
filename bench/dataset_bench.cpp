// Dataset workload: appends through the dataset, walks reading three fields (against the same
// walk through the table handler alone), a filtered walk, edits with posts, and the in-memory
// dataset. Prints "<operation> <milliseconds>" per line.
// Usage: dataset_bench [N] [folder]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_common.h"
#include "platform/dataset/mem_dataset.h"
#include "xb_dataset.h"
#include "xb_dbf_build.h"
#include "xb_dbfobject.h"

namespace {

// Builds an empty four-field table. The workload never writes SALE.
void makeTable(const std::string& path) {
    std::filesystem::remove(path);
    GSO_DBFoxBuild build(path);
    build.AddFieldDesc("ORDER", 'N', 8, 0);
    build.AddFieldDesc("NAME", 'C', 30, 0);
    build.AddFieldDesc("AMOUNT", 'N', 12, 2);
    build.AddFieldDesc("SALE", 'D', 8, 0);
    build.WriteNewTable();
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
    const std::string folder = BenchFolder(argc, argv, "dataset_bench_");
    makeTable(folder + "/JOB.DBF");

    TXbDataSet ds;
    ds.SetDatabaseName(folder);
    ds.SetTableName("JOB.DBF");
    // The table is opened exclusive for the whole workload.
    ds.SetExclusive(true);
    ds.Open();
    {
        BenchTimer t{"append"};
        for (int i = 1; i <= n; ++i) {
            ds.Append();
            ds.FieldByName("ORDER").SetAsInteger(i);
            // Only 977 distinct names exist, so the memory sort later meets many equal keys.
            ds.FieldByName("NAME").SetAsString("NAME " + std::to_string(i % 977));
            ds.FieldByName("AMOUNT").SetAsFloat(i % 10000 / 100.0);
            ds.Post();
        }
    }
    double sum = 0;
    {
        // walk-handler below subtracts the same three values. If both walks read alike, their
        // parts of the checksum cancel out.
        BenchTimer t{"walk-dataset"};
        for (ds.First(); !ds.Eof(); ds.Next()) {
            sum += ds.FieldByName("ORDER").AsInteger() + ds.FieldByName("AMOUNT").AsFloat();
            sum += static_cast<double>(ds.FieldByName("NAME").AsString().size());
        }
    }
    {
        BenchTimer t{"walk-handler"};
        // Handler exposes the table object under the dataset, so the second walk skips the field
        // objects.
        DBFObject& h = *ds.Handler();
        for (h.GotoRecord(xbgo::kFirst); !h.IsEOF(); h.GotoRecord(xbgo::kNext)) {
            sum -= h.GetNumber("ORDER") + h.GetNumber("AMOUNT");
            sum -= static_cast<double>(h.GetText("NAME").size());
        }
    }
    {
        BenchTimer t{"filter-walk"};
        // AMOUNT is (i%10000)/100, so it exceeds 90 only for i%10000 from 9001 to 9999, about one
        // row in ten.
        ds.SetFilter("AMOUNT > 90");
        ds.SetFiltered(true);
        int seen = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) ++seen;
        ds.SetFiltered(false);
        sum += seen;
    }
    {
        BenchTimer t{"edit-post-1000"};
        for (int i = 1; i <= 1000 && i <= n; ++i) {
            // The step is n/1000, or 1 when n is below 1000. With n=200000 the edits touch records
            // 200, 400 and so on up to 200000.
            ds.SetRecNo(i * (n / 1000 > 0 ? n / 1000 : 1));
            ds.Edit();
            ds.FieldByName("AMOUNT").SetAsFloat(1.25);
            ds.Post();
        }
    }
    ds.Close();

    TMemDataSet mem;
    // Fields are defined before Open.
    mem.FieldDefs().Add("ORDER", ftInteger);
    mem.FieldDefs().Add("NAME", ftString, 30);
    mem.Open();
    {
        BenchTimer t{"memory-append"};
        for (int i = 1; i <= n; ++i) {
            mem.Append();
            mem.FieldByName("ORDER").SetAsInteger(i);
            mem.FieldByName("NAME").SetAsString("NAME " + std::to_string(i % 977));
            mem.Post();
        }
    }
    {
        BenchTimer t{"memory-walk"};
        for (mem.First(); !mem.Eof(); mem.Next()) sum += mem.FieldByName("ORDER").AsInteger();
    }
    {
        BenchTimer t{"memory-sort"};
        // The sort runs on NAME's 977 repeating values.
        mem.SetSortedField("NAME");
    }
    // The checksum goes to stderr so that stdout holds only the timings.
    std::fprintf(stderr, "checksum %.2f\n", sum);
    if (argc <= 2) std::filesystem::remove_all(folder);
    return 0;
}
