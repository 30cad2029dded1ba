// Opening a table with its compound index in a data folder that also holds many other files
// (an office's scans): every index open looks beside the index for what killed builds left.
// Times opens in a folder left alone, then opens each after another file came and went.
// Prints "<operation> <milliseconds>" per line.
// Usage: index_open_bench [FILES] [folder]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench_common.h"
#include "xb_dbf_build.h"
#include "xb_table_indexes.h"

namespace {

constexpr int kOpens = 200;

void openTable(const std::string& table) {
    TableWithIndexes t(table, true, false);
    t.OpenProductionIndex();
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 20000;
    const std::string folder = BenchFolder(argc, argv, "index_open_bench-");
    try {
        const std::string table = folder + "/JOB.DBF";
        {
            GSO_DBFoxBuild build(table);
            build.AddFieldDesc("NAME", 'C', 20, 0);
            build.WriteNewTable();
            TableWithIndexes t(table, false, true);
            t.ProductionIndex()->AddTag("NAME", "NAME", "", true, false);
        }
        for (int i = 0; i < files; ++i)
            std::ofstream(folder + "/SCAN" + std::to_string(i) + ".PDF");
        // A folder that changed moments ago is listed at every open.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        {
            BenchTimer t{"open_unchanged_folder_x" + std::to_string(kOpens)};
            for (int i = 0; i < kOpens; ++i) openTable(table);
        }
        {
            BenchTimer t{"open_changed_folder_x" + std::to_string(kOpens)};
            for (int i = 0; i < kOpens; ++i) {
                std::filesystem::remove(folder + "/SCAN0.PDF");
                std::ofstream(folder + "/SCAN0.PDF");
                openTable(table);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "index_open_bench: %s\n", e.what());
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
