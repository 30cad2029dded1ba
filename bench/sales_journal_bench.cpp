// The Sales Journal on a large data folder: 100,000 orders of 2,000 customers, a tenth of them
// dated in March 2024, with 200,000 invoice lines and 100,000 DMV records (two lines and one
// record for each order), made through the engine. The journal of March 2024 (10,000 orders)
// prints to a PDF file.
// Prints "<operation> <milliseconds>":
//   make            making the data folder (not a figure of the program)
//   sales_journal   the Sales Journal of the month, from its filter to the end of the PDF
// Usage: sales_journal_bench [orders] [folder]
#include <QApplication>
#include <cstdlib>

#include "app/orders/orders_tab.h"
#include "bench/bench_common.h"
#include "bench/program_bench.h"
#include "documents/document_context.h"
#include "reports/report_job.h"
#include "reports/sales_journal.h"
#include "xb_date.h"

namespace {

constexpr int kCustomers = 2000;
constexpr int kMonth = 3, kYear = 2024;

void makeDataFolder(const std::string& folder, int orders) {
    datadict::MakeDataFolder(folder);
    fillTable(folder, "CUSTOMER.DBF", kCustomers, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "Customer " + std::to_string(i) + " Towing");
    });
    const int32_t march = xbDate().PartsToDay(kYear, kMonth, 1);
    const int32_t earlier = xbDate().PartsToDay(2023, 1, 1);
    fillTable(folder, "JOB.DBF", orders, [&](GSO_dBaseFld& t, int i) {
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("CUSTOMER", customerCode(i % kCustomers));
        t.PutRaw("HOLD", i % 3 ? "SL" : "LL");
        t.PutNumber("YEAR", 2000 + i % 25);
        t.PutRaw("MAKE", "FORD");
        t.PutRaw("MODEL", "F150");
        t.PutRaw("LIC", "7ABC" + std::to_string(i % 1000));
        t.PutRaw("VIN", "1FTEX1" + std::to_string(1000000 + i));
        t.PutDate("DATE", i % 10 == 0 ? march + i % 31 : earlier + i % 400);
        t.PutDate("LIEN", earlier + i % 400 + 20);
    });
    fillTable(folder, "detail.DBF", orders * 2, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("RECNO", i + 1);
        t.PutNumber("LIEN_NO", 1001 + i / 2);
        t.PutNumber("INVNO", 500 + i / 20);
        t.PutRaw("CUSCODE", customerCode((i / 2) % kCustomers));
    });
    fillTable(folder, "KSR.DBF", orders, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("RECNO", i + 1);
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("CONTROL", "K" + std::to_string(i));
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    return runProgramBench(
        argc, argv, "sales_journal_bench_",
        [orders](const std::string& folder) { makeDataFolder(folder, orders); },
        [](TfrmMain& frm) {
            BenchTimer t{"sales_journal"};
            frm.tsOrders->setFilterIndex(0);
            DocumentContext c = frm.Documents();
            ReportProgress progress;
            PrintSalesJournal(c, progress, kMonth, kYear);
        });
}
