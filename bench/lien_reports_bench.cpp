// The lien reports on a large data folder: 100,000 orders of 2,000 customers, 20,000 of them
// without a sale date and 500 mailed on 03/15/2024, made through the engine. Both reports
// print to a PDF file.
// Prints "<operation> <milliseconds>":
//   make                      making the data folder (not a figure of the program)
//   unprocessed_by_customer   the Unprocessed Lien Report by Customer (20,000 orders)
//   posting_sheets            the Posting Sheets of 03/15/2024 for all customers (500 orders)
// Usage: lien_reports_bench [orders] [folder]
#include <QApplication>
#include <cstdlib>

#include "app/orders/orders_tab.h"
#include "bench/bench_common.h"
#include "bench/program_bench.h"
#include "documents/document_context.h"
#include "reports/lien_lists.h"
#include "reports/lien_reports.h"
#include "reports/report_job.h"
#include "xb_date.h"

namespace {

constexpr int kCustomers = 2000;
constexpr const char* kMailDay = "03/15/2024";

void makeDataFolder(const std::string& folder, int orders) {
    datadict::MakeDataFolder(folder);
    fillTable(folder, "CUSTOMER.DBF", kCustomers, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "Customer " + std::to_string(i) + " Towing");
        t.PutRaw("ADDRESS", std::to_string(i + 1) + " Harbor Way");
        t.PutRaw("CITY", "Oakland, CA");
        t.PutRaw("ZIP", "94607");
    });
    const int32_t mailDay = xbDate().PartsToDay(2024, 3, 15);
    const int32_t earlier = xbDate().PartsToDay(2023, 1, 1);
    static const char* const kHolds[] = {"SL", "RL", "VL", "LL", "SB"};
    fillTable(folder, "JOB.DBF", orders, [&](GSO_dBaseFld& t, int i) {
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("CUSTOMER", customerCode(i % kCustomers));
        t.PutRaw("HOLD", kHolds[(i + i / 5) % 5]);
        t.PutNumber("YEAR", 2000 + i % 25);
        t.PutRaw("MAKE", "FORD");
        t.PutRaw("MODEL", "F150");
        t.PutRaw("LIC", "7ABC" + std::to_string(i % 1000));
        t.PutRaw("VIN", "1FTEX1" + std::to_string(1000000 + i));
        t.PutDate("DATE", earlier + i % 400);
        t.PutDate("DATEIN", earlier + i % 400);
        t.PutDate("LIEN", i % 200 == 0 ? mailDay : earlier + i % 400 + 1);
        // Every fifth order has no sale date yet.
        if (i % 5 != 3) t.PutDate("SALE", earlier + i % 400 + 40);
        t.PutNumber("RATE", 12.5);
        t.PutNumber("TOWING", 150);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    return runProgramBench(
        argc, argv, "lien_reports_bench_",
        [orders](const std::string& folder) { makeDataFolder(folder, orders); },
        [](TfrmMain& frm) {
            frm.tsOrders->setFilterIndex(0);
            ReportProgress progress;
            {
                BenchTimer t{"unprocessed_by_customer"};
                DocumentContext c = frm.Documents();
                UnprocessedLienReportCustomer(c, progress);
            }
            {
                BenchTimer t{"posting_sheets"};
                DocumentContext c = frm.Documents();
                PostingSheets(c, progress, kMailDay, kAllCustomers, true, true, true);
            }
        });
}
