// The statements and the aging report on a large ledger: 200,000 rows of STATMENT.DBF, of which
// 50,000 are open, spread over 2,000 customers (25 open rows each, a fifth of them payments),
// made through the engine. Both print to a PDF file through the main window's report printer.
// Prints "<operation> <milliseconds>":
//   make         making the data folder (not a figure of the program)
//   statements   the statements of every customer, from the filter to the end of the PDF
//   aging        the aging report, the same way
// Usage: ledger_reports_bench [rows] [folder]
#include <cstdlib>

#include "bench/bench_common.h"
#include "bench/program_bench.h"
#include "documents/document_context.h"
#include "reports/aging_report.h"
#include "reports/statements.h"
#include "xb_date.h"

namespace {

constexpr int kCustomers = 2000;

void makeDataFolder(const std::string& folder, int rows) {
    datadict::MakeDataFolder(folder);
    fillTable(folder, "CUSTOMER.DBF", kCustomers, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "Customer " + std::to_string(i) + " Towing");
        t.PutRaw("ADDRESS", std::to_string(i + 1) + " Harbor Way");
        t.PutRaw("CITY", "Oakland");
        t.PutRaw("ZIP", "94607");
        t.PutRaw("PHONE1", "510-555-0100");
    });
    const int32_t start = xbDate().PartsToDay(2024, 1, 1);
    fillTable(folder, "STATMENT.DBF", rows, [&](GSO_dBaseFld& t, int i) {
        const bool open = i % 4 == 0;
        const bool payment = (i / 4) % 5 == 4;
        t.PutNumber("INVNO", payment ? 0 : 1000 + i);
        t.PutNumber("RECEIPT", payment ? 1 + i : 0);
        t.PutDate("IDATE", start + i % 365);
        t.PutRaw("CUSCODE", customerCode((i / 4) % kCustomers));
        t.PutNumber("AMOUNT", payment ? -25.5 : 60 + i % 400);
        t.PutRaw("CUSREFER", "RO " + std::to_string(i));
        if (!open) t.PutDate("PDATE", start + i % 365 + 30);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    return runProgramBench(
        argc, argv, "ledger_reports_bench_",
        [rows](const std::string& folder) { makeDataFolder(folder, rows); },
        [](TfrmMain& frm) {
            {
                BenchTimer t{"statements"};
                DocumentContext c = frm.Documents();
                PrintStatement(c, {"Thank you for your business."});
            }
            {
                BenchTimer t{"aging"};
                DocumentContext c = frm.Documents();
                PrintAgingReport(c, dates::Today());
            }
        });
}
