// Compound index workload: appends with and without an index, building and rebuilding a tag,
// seeking every key, walking the tag and filtering, first on a table opened exclusive, then
// shared with the lock protocol. Then the office's load: the filter record set with one of the
// program's filters, the dataset's Locate through a tag against a scan, posts in shared mode on a
// table with 8 tags, a pack with memos and deleted rows, and 1, 2, 4 and 8 processes appending
// at once. Prints "<operation> <milliseconds>" per line (and rates where they say more).
// Usage: cdx_bench [N] [folder]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_common.h"
#include "xb_dataset.h"
#include "xb_dbf_build.h"
#include "xb_expr_handler.h"
#include "xb_table_indexes.h"

namespace {

using Clock = std::chrono::steady_clock;

// Prints the name followed by the mode suffix, so one operation reads "seek_all" in the exclusive
// run and "seek_all_shared" in the shared one. It flushes at once so each timing appears even if a
// later step throws.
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

// Deletes the table and its .cdx first so that an index left by an earlier run is not reopened
// with the new, empty table. It then writes an empty four-field table: ID, NAME, AMT and DT.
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

// Record i gets ID i and NAME BenchKeyName(i). Its AMT comes from (i*7919)%200001 - 100000 divided
// by 100, so i=1 gives (7919-100000)/100 = -920.81. DT cycles over 10000 days. Roughly half the
// rows end up with AMT above zero, which the filter scans count.
void appendRows(TableWithIndexes& table, int n) {
    const int32_t first = 2451545;  // 1 January 2000
    for (int64_t i = 1; i <= n; ++i) {
        table.BlankRecord();
        table.PutNumberAt(1, static_cast<double>(i));
        table.PutTextAt(2, BenchKeyName(i));
        table.PutNumberAt(3, static_cast<double>((i * 7919) % 200001 - 100000) / 100.0);
        table.PutDateAt(4, first + static_cast<int32_t>(i % 10000));
        table.AppendRecord();
    }
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A table shaped like the orders: a lien class, a sale date, a name and a memo.
void makeOrders(const std::string& path, int n, const std::vector<std::string>& tags) {
    // The replace_extension calls change `side` in place, and each one swaps the whole extension,
    // so both the .cdx and the .fpt beside `path` are removed.
    std::filesystem::remove(path);
    std::filesystem::path side(path);
    for (const char* ext : {".cdx", ".fpt"}) std::filesystem::remove(side.replace_extension(ext));
    {
        GSO_DBFoxBuild build(path);
        build.AddFieldDesc("ID", 'N', 8, 0);
        build.AddFieldDesc("HOLD", 'C', 2, 0);
        build.AddFieldDesc("SALE", 'D', 8, 0);
        build.AddFieldDesc("NAME", 'C', 30, 0);
        build.AddFieldDesc("AMT", 'N', 12, 2);
        build.AddFieldDesc("NOTES", 'M', 10, 0);
        build.WriteNewTable();
    }
    // The second argument is the shared flag, as in run(), so the fill runs without sharing.
    TableWithIndexes table(path, false, true);
    // Row i takes holds[i % 6], so CB falls on i%6==1 and AK on i%6==3. These are the two classes
    // the load filter rejects by their first letter.
    const char* holds[] = {"SV", "CB", "LX", "AK", "NL", "VB"};
    for (int64_t i = 1; i <= n; ++i) {
        table.BlankRecord();
        table.PutNumberAt(1, static_cast<double>(i));
        table.PutTextAt(2, holds[i % 6]);
        // SALE is set only on every third row; the others stay blank and so pass EMPTY(SALE).
        if (i % 3 == 0) table.PutDateAt(3, 2451545 + static_cast<int32_t>(i % 5000));
        table.PutTextAt(4, BenchKeyName(i));
        table.PutNumberAt(5, static_cast<double>(i % 1000));
        // Only every fourth row gets memo text, so the later pack moves a mix of rows with and
        // without memos.
        if (i % 4 == 0) table.PutTextAt(6, "Order note " + std::to_string(i));
        table.AppendRecord();
    }
    // Tags are added only after all rows are in, so each one is built over the full table. They
    // are named T0, T1 and so on, in the order of `tags`.
    if (!tags.empty()) {
        GSobjCDXFile* cdx = table.ProductionIndex();
        for (size_t k = 0; k < tags.size(); ++k)
            cdx->AddTag("T" + std::to_string(k), tags[k], "", true, false);
        table.CloseIndexes();
    }
}

// Each of `processes` children appends `each` records to one shared indexed table; prints the
// records per second of all together and the slowest single append.
void appendAtOnce(const std::string& path, int processes, int each) {
    // The table starts empty with tags on NAME and ID, so every append by every child has to
    // update two tags.
    makeOrders(path, 0, {"NAME", "ID"});
    int fds[2];
    // Each child sends one double through the pipe: its slowest append in ms, or -1 on failure.
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const auto start = Clock::now();
    for (int p = 0; p < processes; ++p) {
        // fork returns 0 in the child. The parent just loops on to start the next child, while the
        // child runs the body below and ends in _exit, so it never reaches the loop again.
        if (::fork() != 0) continue;
        ::close(fds[0]);
        // The value stays -1 if opening fails; once the table is open it becomes 0, so a real time
        // can only be zero or more.
        double slowest = -1;
        try {
            TableWithIndexes table(path, true, true);
            table.OpenProductionIndex();
            slowest = 0;
            for (int i = 1; i <= each; ++i) {
                const auto one = Clock::now();
                table.BlankRecord();
                // Offsetting by p*1000000 keeps IDs and names distinct across children; child 2's
                // third record has ID 2000003.
                table.PutNumberAt(1, p * 1000000.0 + i);
                table.PutTextAt(4, BenchKeyName(p * 1000000 + i));
                table.AppendRecord();
                slowest = std::max(slowest, msSince(one));
            }
            table.CloseIndexes();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "append process: %s\n", e.what());
            slowest = -1;
        }
        // Eight bytes are far below PIPE_BUF, so each write arrives whole. _exit skips the exit
        // handlers and stdio buffers copied from the parent, so nothing is flushed twice.
        if (::write(fds[1], &slowest, sizeof slowest) != sizeof slowest) ::_exit(1);
        ::_exit(slowest < 0 ? 1 : 0);
    }
    ::close(fds[1]);
    double slowest = 0, one = 0;
    bool failed = false;
    // Reading stops at end of file, once every child has closed its write end; the parent closed
    // its own just before. A child that dies without writing adds nothing here, and the record
    // count below catches it.
    while (::read(fds[0], &one, sizeof one) == sizeof one) {
        failed |= one < 0;
        slowest = std::max(slowest, one);
    }
    ::close(fds[0]);
    // wait reaps one child per call and returns -1 once none are left.
    while (::wait(nullptr) > 0) {
    }
    // The time runs until every child has exited, so the rate includes the forks and the opens of
    // the table.
    const double ms = msSince(start);
    if (failed) throw std::runtime_error("an append process failed");
    // The count is taken on a fresh shared open. The expected total is processes*each; for
    // example, 8 children of 2000 make 16000.
    TableWithIndexes check(path, true, false);
    if (check.RecordCount() != processes * each) throw std::runtime_error("appends were lost");
    std::printf("append_%dproc %.1f (%.0f records/s, slowest append %.1f ms)\n", processes, ms,
                processes * each * 1000.0 / ms, slowest);
    std::fflush(stdout);
}

// The dataset's Locate on NAME: through the tag on NAME, then on the same table opened
// without its index, where Locate has to scan.
int locateThroughDataSet(const std::string& folder, int n) {
    // Returns how many locates missed or stopped on the wrong record.
    int failures = 0;
    const int kLocates = 1000;
    TXbDataSet ds;
    ds.SetDatabaseName(folder);
    ds.SetTableName("orders.dbf");
    ds.SetIndexFiles({"orders.cdx"});
    ds.Open();
    {
        Timer t{"locate_tag_1000", ""};
        for (int k = 1; k <= kLocates; ++k) {
            // With n=100000, k=1 gives i=100. makeOrders gave record i the NAME BenchKeyName(i),
            // so a hit must leave RecNo at i.
            const int64_t i = static_cast<int64_t>(k) * n / kLocates;
            if (!ds.Locate("NAME", BenchKeyName(i), 0) || ds.RecNo() != i) ++failures;
        }
    }
    ds.Close();
    // An empty index list reopens the table without orders.cdx, so Locate has no tag to use.
    ds.SetIndexFiles({});
    ds.Open();
    {
        Timer t{"locate_scan_100", ""};
        for (int k = 1; k <= kLocates / 10; ++k) {
            // Only 100 lookups run here, since each one scans; i is k*10*n/1000, so k=1 with
            // n=100000 looks for record 1000.
            const int64_t i = static_cast<int64_t>(k) * 10 * n / kLocates;
            if (!ds.Locate("NAME", BenchKeyName(i), 0) || ds.RecNo() != i) ++failures;
        }
    }
    ds.Close();
    return failures;
}

int runLoad(int n, const std::string& folder) {
    int failures = 0;
    const std::string orders = folder + "/orders.dbf";
    // The table is rebuilt with only a NAME tag for the filter and Locate steps.
    makeOrders(orders, n, {"NAME"});
    {
        TableWithIndexes table(orders, true, true);
        table.OpenProductionIndex();
        {
            // The timer covers both SetFilter and EnableFilter. Afterwards FilterSet holds one bit
            // per record, which is tested below.
            Timer t{"filter_set", ""};
            table.SetFilter(
                "((EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899') AND "
                "(LEFT(HOLD,1) <> 'C') AND (LEFT(HOLD,1) <> 'A'))",
                false, true);
            table.EnableFilter(true);
        }
        int64_t passed = 0;
        for (int32_t r = 1; r <= n; ++r) passed += table.FilterSet()->TestBit(r);
        // HOLD C and A are 2 of 6 classes; a sale date on every third row.
        int64_t expected = 0;
        // A row passes when it has no sale date (i%3 != 0) and its class is neither CB nor AK.
        // That leaves i%6 of 2, 4 or 5, half the rows: n=100000 gives 49998 from the full cycles
        // plus 99998 and 100000, 50000 in all. The '1899' branch never matches, since set dates
        // start in 2000.
        for (int64_t i = 1; i <= n; ++i) expected += (i % 3 != 0) && i % 6 != 1 && i % 6 != 3;
        if (passed != expected) ++failures;
        // The empty expression clears the filter before the indexes are closed.
        table.SetFilter("", false, true);

        table.CloseIndexes();
    }
    failures += locateThroughDataSet(folder, n);

    // Four of these eight expressions read NAME or AMT, the two fields each post below changes.
    makeOrders(orders, n,
               {"NAME", "ID", "HOLD", "DTOS(SALE)", "AMT", "UPPER(NAME)", "HOLD+DTOS(SALE)",
                "STR(AMT,12,2)+NAME"});
    {
        TableWithIndexes table(orders, true, true);
        table.OpenProductionIndex();
        const int kPosts = 2000;
        Timer t{"post_shared_8tags_2000", ""};
        for (int k = 1; k <= kPosts; ++k) {
            // The posts spread over 1..n; with n=100000, k=1 posts record 7920.
            const int32_t r = static_cast<int32_t>(static_cast<int64_t>(k) * 7919 % n + 1);
            table.GotoRecord(r);
            // A lock that fails counts as a failure and the record is left untouched.
            if (!table.LockRecord()) {
                ++failures;
                continue;
            }
            // The record is fetched again after the lock is taken, so the edit starts from its
            // state under the lock.
            table.GotoRecord(xbgo::kCurrent);
            table.PutNumberAt(5, static_cast<double>(k));
            // BenchKeyName is one-to-one below 2^32, so the name for n+k never equals any existing
            // row's name.
            table.PutTextAt(4, BenchKeyName(n + k));
            table.UpdateRecord(r);
            table.ReleaseTableLock();
        }
        table.CloseIndexes();
    }

    makeOrders(orders, n, {"NAME", "ID"});
    {
        // The table is opened without sharing for the delete marks and the pack.
        TableWithIndexes table(orders, false, true);
        table.OpenProductionIndex();
        // The loop marks records 10, 20, 30 and so on, n/10 rows in all, so with n=100000 the pack
        // must leave 90000.
        for (int32_t r = 10; r <= n; r += 10) {
            table.GotoRecord(r);
            table.MarkDeleted();
        }
        {
            Timer t{"pack_10pct_deleted_memos", ""};
            table.Pack();
        }
        if (table.RecordCount() != n - n / 10) ++failures;
        table.CloseIndexes();
    }

    // Each appendAtOnce call rebuilds append.dbf empty, so every process count starts from the
    // same state.
    for (int processes : {1, 2, 4, 8}) appendAtOnce(folder + "/append.dbf", processes, 2000);
    return failures;
}

// Returns the count of wrong results. The `shared` flag chooses how both tables are opened and
// adds "_shared" to the operation names.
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
        // The tag is created only after the n appends, so index_create times one build over n
        // rows.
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
                key.SetText(BenchKeyName(i));
                key.link_ = -1;
                // Because names are distinct, a hit must be the row whose ID is i; a record number
                // of 0 counts as a miss.
                const int32_t r = tag.SeekKey(key);
                table.GotoRecord(r);
                if (r == 0 || table.GetNumberAt(1) != static_cast<double>(i)) ++failures;
            }
        }
        {
            Timer t{"walk_tag", mode};
            int count = 0;
            // Navigate returns 0 after the last key, which ends the walk.
            for (int32_t r = tag.Navigate(xbgo::kFirst); r != 0; r = tag.Navigate(xbgo::kNext))
                ++count;
            if (count != n) ++failures;
        }
        {
            Timer t{"reindex", mode};
            cdx->Reindex();
        }
        // The expression is bound to the table's expression link and evaluates against whatever
        // record is current.
        TxbExpHandler filter(table.ExpressionLink(), "AMT > 0");
        int positive = 0;
        {
            // Natural order in whole blocks of records, as sequential scans read.
            Timer t{"filter_scan", mode};
            // FinishBuildScan closes this record-by-record scan after the last record.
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
            // The tag is looked up again by name after Reindex instead of reusing `tag`.
            GSobjIndexTag& fresh = *cdx->TagByName("NAME");
            int viaTag = 0;
            for (int32_t r = fresh.Navigate(xbgo::kFirst); r != 0;
                 r = fresh.Navigate(xbgo::kNext)) {
                table.GotoRecord(r);
                filter.Evaluate();
                if (filter.Value().Logical()) ++viaTag;
            }
            // Both walks test each record once, one in record order and one in key order, so their
            // counts must agree.
            if (viaTag != positive) ++failures;
        }
        table.CloseIndexes();
    }
    {
        TableWithIndexes table(indexed, shared, true);
        // The tag exists before any row goes in, so every append must update it too; compare
        // append_noindex.
        table.ProductionIndex()->AddTag("NAME", "NAME", "", true, false);
        Timer t{"append_indexed", mode};
        appendRows(table, n);
        table.CloseIndexes();
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    // n defaults to 100000. The second argument names the folder, or else one keyed by the process
    // number is made in the temporary folder.
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string folder =
        argc > 2
            ? argv[2]
            : (std::filesystem::temp_directory_path() / ("cdx_bench-" + std::to_string(::getpid())))
                  .string();
    std::filesystem::create_directories(folder);
    int failures = 0;
    try {
        failures += run(n, folder, false);
        // The same workload runs twice, first exclusive and then shared, before the office load.
        failures += run(n, folder, true);
        failures += runLoad(n, folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cdx_bench: %s\n", e.what());
        return 1;
    }
    // A folder given on the command line is kept; only the generated one is removed.
    if (argc <= 2) std::filesystem::remove_all(folder);
    if (failures != 0) {
        std::fprintf(stderr, "cdx_bench: %d results were wrong\n", failures);
        return 1;
    }
    return 0;
}
