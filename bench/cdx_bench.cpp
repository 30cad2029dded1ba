// Compound index workload: appends with and without an index, building and rebuilding a tag,
// seeking every key, walking the tag and filtering, first on a table opened exclusive, then
// shared with the lock protocol. Prints "<operation> <milliseconds>" per line.
// Usage: cdx_bench [N] [folder]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/xb_dbf_build.h"
#include "engine/xb_expr_handler.h"
#include "engine/xb_table_indexes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timer {
    const char* name;
    const char* mode;
    Clock::time_point start = Clock::now();
    ~Timer() {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("%s%s %.1f\n", name, mode, ms);
        std::fflush(stdout);
    }
};

std::string nameOf(int64_t i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%010llu",
                  static_cast<unsigned long long>((static_cast<uint64_t>(i) * 2654435761ULL) %
                                                  4294967296ULL));
    return buf;
}

void makeTable(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::path cdx(path);
    cdx.replace_extension(".cdx");
    std::filesystem::remove(cdx);
    GSO_DBFoxBuild build(path);
    build.AddFieldDesc("ID", 'N', 8, 0);
    build.AddFieldDesc("NAME", 'C', 30, 0);
    build.AddFieldDesc("AMT", 'N', 12, 2);
    build.AddFieldDesc("DT", 'D', 8, 0);
    build.WriteNewTable();
}

void appendRows(TableWithIndexes& table, int n) {
    const int32_t first = 2451545;  // 1 January 2000
    for (int64_t i = 1; i <= n; ++i) {
        table.BlankRecord();
        table.PutNumberAt(1, static_cast<double>(i));
        table.PutTextAt(2, nameOf(i));
        table.PutNumberAt(3, static_cast<double>((i * 7919) % 200001 - 100000) / 100.0);
        table.PutDateAt(4, first + static_cast<int32_t>(i % 10000));
        table.AppendRecord();
    }
}

int run(int n, const std::string& folder, bool shared) {
    const char* mode = shared ? "_shared" : "";
    const std::string plain = folder + "/benchp.dbf", indexed = folder + "/benchi.dbf";
    makeTable(plain);
    makeTable(indexed);
    int failures = 0;
    {
        TableWithIndexes table(plain, shared, true);
        {
            Timer t{"append_noindex", mode};
            appendRows(table, n);
        }
        GSobjCDXFile* cdx = table.ProductionIndex();
        {
            Timer t{"index_create", mode};
            cdx->AddTag("NAME", "NAME", "", true, false);
        }
        GSobjIndexTag& tag = *cdx->TagByName("NAME");
        {
            Timer t{"seek_all", mode};
            GSobjIndexKeyData key;
            for (int64_t i = 1; i <= n; ++i) {
                key.SetText(nameOf(i));
                key.link_ = -1;
                const int32_t r = tag.SeekKey(key);
                table.GotoRecord(r);
                if (r == 0 || table.GetNumberAt(1) != static_cast<double>(i)) ++failures;
            }
        }
        {
            Timer t{"walk_tag", mode};
            int count = 0;
            for (int32_t r = tag.Navigate(-3); r != 0; r = tag.Navigate(-1)) ++count;
            if (count != n) ++failures;
        }
        {
            Timer t{"reindex", mode};
            cdx->Reindex();
        }
        TxbExpHandler filter(table.ExpressionLink(), "AMT > 0");
        int positive = 0;
        {
            // Natural order in whole blocks of records, as sequential scans read.
            Timer t{"filter_scan", mode};
            IndexedTable* scan = table.IndexLink();
            for (int32_t r = 1; r <= table.RecordCount(); ++r) {
                scan->LoadRecordForBuild(r);
                filter.Evaluate();
                if (filter.Value().Logical()) ++positive;
            }
            scan->FinishBuildScan();
        }
        {
            Timer t{"filter_scan_tag", mode};
            GSobjIndexTag& fresh = *cdx->TagByName("NAME");
            int viaTag = 0;
            for (int32_t r = fresh.Navigate(-3); r != 0; r = fresh.Navigate(-1)) {
                table.GotoRecord(r);
                filter.Evaluate();
                if (filter.Value().Logical()) ++viaTag;
            }
            if (viaTag != positive) ++failures;
        }
        table.CloseIndexes();
    }
    {
        TableWithIndexes table(indexed, shared, true);
        table.ProductionIndex()->AddTag("NAME", "NAME", "", true, false);
        Timer t{"append_indexed", mode};
        appendRows(table, n);
        table.CloseIndexes();
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string folder = argc > 2 ? argv[2]
                                  : (std::filesystem::temp_directory_path() /
                                     ("cdx_bench-" + std::to_string(::getpid())))
                                        .string();
    std::filesystem::create_directories(folder);
    int failures = 0;
    try {
        failures += run(n, folder, false);
        failures += run(n, folder, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cdx_bench: %s\n", e.what());
        return 1;
    }
    if (argc <= 2) std::filesystem::remove_all(folder);
    if (failures != 0) {
        std::fprintf(stderr, "cdx_bench: %d results were wrong\n", failures);
        return 1;
    }
    return 0;
}
