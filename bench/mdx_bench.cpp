// Multiple-index workload on a dBase IV table: building a character, a numeric and a date tag
// on N records, walking and seeking them, appending with the three tags kept up, rewriting
// keys, and a reindex of the whole file. Prints "<operation> <milliseconds>" per line.
// Usage: mdx_bench [N] [folder]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_common.h"
#include "xb_dbf_build.h"
#include "xb_mdx.h"
#include "xb_table_indexes.h"

namespace {

// Fills one row from i alone, so rewriting a record with a new i changes all four fields and with
// them every key.
void fillRow(TableWithIndexes& table, int64_t i) {
    table.PutNumberAt(1, static_cast<double>(i));
    table.PutTextAt(2, BenchKeyName(i));
    // AMT spreads over -1000.00 to 1000.00: i = 1 gives (7919 % 200001 - 100000) / 100 = -920.81.
    table.PutNumberAt(3, static_cast<double>((i * 7919) % 200001 - 100000) / 100.0);
    table.PutDateAt(4, 2451545 + static_cast<int32_t>(i % 10000));
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
    const std::string folder = BenchFolder(argc, argv, "mdx_bench");
    const std::string path = folder + "/people.dbf";
    // The old table and index files are removed so the build starts from an empty table.
    std::filesystem::remove(path);
    std::filesystem::remove(folder + "/people.mdx");
    {
        GSO_DB4Build build(path);
        build.AddFieldDesc("ID", 'N', 8, 0);
        build.AddFieldDesc("NAME", 'C', 30, 0);
        build.AddFieldDesc("AMT", 'N', 12, 2);
        build.AddFieldDesc("DT", 'D', 8, 0);
        build.WriteNewTable();
    }
    TableWithIndexes table(path, false, true);
    // Rows are appended before any index exists, so the timed build below covers all N records at
    // once.
    for (int64_t i = 1; i <= n; ++i) {
        table.BlankRecord();
        fillRow(table, i);
        table.AppendRecord();
    }
    {
        // The timer is declared after the file and is destroyed first, so closing the file at the
        // brace is not timed.
        GSobjMDXFile file(table.IndexLink(), folder + "/people.mdx", true, true, false, true);
        BenchTimer t{"build_3_tags"};
        file.AddTag("NAME", "NAME", "", true, false);
        file.AddTag("AMT", "AMT", "", true, false);
        file.AddTag("DT", "DT", "", false, false);
    }
    // With the index opened through the table, the appends and rewrites below keep all three tags
    // up.
    GSobjIndexFile* file = table.OpenIndex(folder + "/people.mdx");
    for (const char* name : {"NAME", "AMT", "DT"}) {
        GSobjIndexTag& tag = *file->TagByName(name);
        BenchTimer t{std::string("walk_") + name};
        int64_t keys = 0;
        // Navigate returns 0 past the last key; a walk whose count differs from N is printed.
        for (int32_t r = tag.Navigate(xbgo::kFirst); r != 0; r = tag.Navigate(xbgo::kNext)) ++keys;
        if (keys != n) std::printf("walk_%s gave %lld keys\n", name, static_cast<long long>(keys));
    }
    {
        BenchTimer t{"seek_name_10000"};
        GSobjIndexTag& tag = *file->TagByName("NAME");
        for (int64_t i = 1; i <= 10000; ++i) {
            GSobjIndexKeyData key;
            // Seeks names spaced n / 10000 apart, 20 for the default 200000, falling back to 1
            // when N is under 10000.
            key.SetText(BenchKeyName(i * (n / 10000 > 0 ? n / 10000 : 1)));
            key.link_ = -1;
            tag.SeekKey(key);
        }
    }
    {
        BenchTimer t{"append_10000_with_3_tags"};
        for (int64_t i = n + 1; i <= n + 10000; ++i) {
            table.BlankRecord();
            fillRow(table, i);
            table.AppendRecord();
        }
    }
    {
        BenchTimer t{"rewrite_10000_keys"};
        // Each of the first 10000 records gets the values of i = r + 3N, which is 600001 for r = 1
        // with the default N.
        for (int32_t r = 1; r <= 10000; ++r) {
            table.GotoRecord(r);
            fillRow(table, int64_t{r} + 3 * n);
            table.UpdateRecord(r);
        }
    }
    {
        BenchTimer t{"reindex"};
        file->Reindex();
    }
    // The indexes are closed before the folder and its files are removed.
    table.CloseIndexes();
    std::filesystem::remove_all(folder);
    return 0;
}
