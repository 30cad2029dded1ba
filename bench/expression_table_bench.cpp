// Evaluates the program's filters over every record of a table of 200,000 rows through the
// table link, as a filter build does: one goto and one evaluation per record.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "xb_dbf_build.h"
#include "xb_expr_handler.h"
#include "xb_field.h"

int main() {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps runs started at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("exprbench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "JOB.DBF").string();
    const int kRows = 200000;
    {
        GSO_DBFoxBuild build(file);
        build.AddFieldDesc("HOLD", 'C', 4, 0);
        build.AddFieldDesc("SALE", 'D', 8, 0);
        build.AddFieldDesc("REQUEST", 'D', 8, 0);
        build.AddFieldDesc("REQNO", 'C', 6, 0);
        build.AddFieldDesc("FORM1", 'L', 1, 0);
        build.WriteNewTable();
        GSO_dBaseFld t(file, false, true);
        // Rows cycle through these holds by i % 5, so one row in five starts with each of S, C, L,
        // A and N.
        const char* holds[] = {"SV", "CA", "LX", "A", "N"};
        for (int i = 0; i < kRows; ++i) {
            t.BlankRecord();
            t.PutRawAt(1, holds[i % 5]);
            // SALE is 18991230 on two rows of three and 20240115 when i % 3 == 0; REQUEST is
            // filled only when i % 4 == 0, REQNO only on odd rows, and FORM1 is true when i % 7 ==
            // 0.
            t.PutRawAt(2, i % 3 ? "18991230" : "20240115");
            t.PutRawAt(3, i % 4 ? "" : "20240201");
            t.PutRawAt(4, i % 2 ? "123" : "");
            t.PutLogicalAt(5, i % 7 == 0);
            t.AppendRecord();
        }
    }
    GSO_dBaseFld t(file, true, false);
    const char* filters[] = {
        "((EMPTY(SALE) OR LEFT(DTOS(SALE),4) = '1899') AND (LEFT(HOLD,1) <> 'C') AND "
        "(LEFT(HOLD,1) <> 'A'))",
        "(Empty(REQUEST) .or. LEFT(DTOS(REQUEST),4) = '1899') .and. (Left(HOLD,1) = 'S' .or. "
        "Left(HOLD,1) = 'L' .or. Left(HOLD,1) = 'V' .or. Left(HOLD,1) = 'T' .or. "
        "Left(HOLD,1) = 'N')",
        "(Empty(REQUEST)) AND (NOT EMPTY(REQNO)) AND (NOT FORM1)",
        ".T.",  // the goto alone
    };
    for (const char* text : filters) {
        auto start = std::chrono::steady_clock::now();
        // Each filter is compiled against the table's own expression link, so its names resolve to
        // the fields of the current record; the compile falls inside the timing.
        TxbExpHandler h(t.ExpressionLink(), text);
        long passed = 0;
        // The walk runs until IsEOF, with one evaluation for each record reached.
        for (t.GotoRecord(-3); !t.IsEOF(); t.GotoRecord(-1)) {
            h.Evaluate();
            passed += h.Value().Logical();
        }
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The count printed is kRows, not the number of records the loop reached; %.50s cuts the
        // filter text to 50 characters.
        std::printf("%d records in %.3f s (%ld pass): %.50s...\n", kRows, seconds, passed, text);
    }
    fs::remove_all(dir);
    return 0;
}
