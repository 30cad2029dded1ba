// A new key for a whole table: N records (every tenth with a memo) and a compound index of two
// tags, enciphered, given another key and made plain again.
// Prints "<operation> <milliseconds>" per line. Usage: password_bench [N] [folder]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_common.h"
#include "xb_cdx.h"
#include "xb_dbf_build.h"
#include "xb_dbsy.h"

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
    const std::string folder = BenchFolder(argc, argv, "password_bench-");
    std::printf("records %d\n", n);
    GSO_DBFoxBuild writer(folder + "/KEYED.DBF");
    writer.AddFieldDesc("ID", 'N', 8, 0);
    writer.AddFieldDesc("NAME", 'C', 20, 0);
    writer.AddFieldDesc("NOTES", 'M', 10, 0);
    writer.WriteNewTable();
    const std::string dbf = writer.FileName(), cdx = folder + "/KEYED.CDX";
    {
        GSO_dBHandler t(dbf, false, true);
        for (int i = 1; i <= n; ++i) {
            t.BlankRecord();
            t.PutNumberAt(1, i);
            t.PutTextAt(2, "Name " + std::to_string(i % 9973));
            if (i % 10 == 0) t.PutTextAt(3, "memo of record " + std::to_string(i));
            t.AppendRecord();
        }
        auto index = std::make_unique<GSobjCDXFile>(t.IndexLink(), cdx, true, true, false, true);
        index->AddTag("ID", "ID", "", true, false);
        index->AddTag("NAME", "NAME", "", true, false);
        index->Close();
    }
    const std::pair<const char*, const char*> changes[] = {
        {"", "first key"}, {"first key", "second key"}, {"second key", ""}};
    for (const auto& [from, to] : changes) {
        GSO_dBHandler t(dbf, false, true, from);
        t.OpenIndexFile(cdx);
        BenchTimer timer{std::string("change_key_to_") + (*to ? "key" : "plain")};
        t.ChangePassword(to);
    }
    for (const char* made : {"/KEYED.DBF", "/KEYED.FPT", "/KEYED.CDX"})
        std::filesystem::remove(folder + made);
    return 0;
}
