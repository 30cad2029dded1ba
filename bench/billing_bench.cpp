// Usage: billing_bench [unused] [folder]
// A data folder of 100,000 orders, 250,000 parties and 200,000 invoice lines with every index
// kept; 500 of the orders (classes S, L, V and C, half of them at variable billing, with DMV
// records) were mailed on the bench date. Then one Batch Liens run for that date, lines only.
// Prints "<op> <ms>".

#include <cstdio>

#include "bench_data_folder.h"
#include "billing/batch_liens.h"
#include "data/data_module.h"
#include "platform/ui/silent_user_dialogs.h"
#include "program_bench.h"
#include "support/billing_desk.h"

namespace {

constexpr int kOrders = 100000;
constexpr int kLines = 200000;
constexpr int kCustomers = 200;
constexpr int kMailed = 500;
// Orders 1001 + k * kStride (k below kMailed) are the ones mailed on the bench date; the stride
// is prime to the six classes of the fill, so every class is among them.
constexpr int kStride = 197;
const char* const kBenchDay = "20260314";

bool mailedOnBenchDay(int order) {
    return (order - 1001) % kStride == 0 && (order - 1001) / kStride < kMailed;
}

void fillTables(const std::string& data) {
    fillTable(data, "CUSTOMER.DBF", kCustomers, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "CUSTOMER " + std::to_string(i));
        t.PutNumber("CUSTNO", i + 1);
        t.PutRaw("SHORT", "60.00");
        t.PutRaw("LONG", "125.25");
        t.PutRaw("DISPOSAL", "45.00");
        t.PutRaw("OTHER", i % 2 ? "1.00" : "0.00");
    });
    static const char* const kHolds[] = {"SL", "LL", "VL", "CB", "SV", "RL"};
    fillTable(data, "JOB.DBF", kOrders, [](GSO_dBaseFld& t, int i) {
        const int order = 1001 + i;
        t.PutNumber("ORDER", order);
        t.PutRaw("HOLD", kHolds[i % 6]);
        t.PutRaw("CUSTOMER", customerCode(i % kCustomers));
        t.PutRaw("STATE", "CA");
        t.PutRaw("LIEN", mailedOnBenchDay(order) ? kBenchDay : "20250101");
    });
    fillParties(data, kOrders);
    fillTable(data, "KSR.DBF", kOrders / 2, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("RECNO", i + 1);
        t.PutNumber("ORDER", 1001 + (i / 2) * 4);
        t.PutRaw("CONTROL", "K" + std::to_string(i));
    });
    // Lines of earlier mailings, among them a line of the bench date for a few bench orders.
    fillTable(data, "detail.DBF", kLines, [](GSO_dBaseFld& t, int i) {
        const int order = 1001 + (i * 7) % kOrders;
        const bool benchDay = i < 20 && mailedOnBenchDay(1001 + i * kStride);
        const int lienNo = benchDay ? 1001 + i * kStride : order;
        t.PutNumber("RECNO", i + 1);
        t.PutNumber("LIEN_NO", lienNo);
        t.PutRaw("CUSCODE", customerCode(i % kCustomers));
        t.PutRaw("MAILED", benchDay ? kBenchDay : "20250101");
        t.PutRaw("DATE", "20250101");
        t.PutRaw("LIEN_FEE", "60.00");
        t.PutNumber("INVNO", 5000 + i / 10);
        t.PutRaw("CONTROL",
                 std::string(benchDay ? kBenchDay : "20250101") + std::to_string(lienNo));
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = BenchFolder(argc, argv, "billing_bench_");
    ui::SilentUserDialogs user;
    const std::string ini = makeBenchDataFolder(folder, fillTables);
    BillingDesk desk(ini, InvoiceRequest{"03/14/2026", 1, {}});
    const int before = desk.data().tbDetail.RecordCount();
    const auto start = std::chrono::steady_clock::now();
    StartInvoices(desk.context());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const int written = desk.data().tbDetail.RecordCount() - before;
    std::printf("batch_liens %.1f\n", ms);
    std::printf("batch_liens_per_order %.2f\n", ms / kMailed);
    std::fprintf(stderr, "%d lines written for %d orders mailed that day\n", written, kMailed);
    for (const QString& m : user.messages()) std::fprintf(stderr, "%s\n", m.toStdString().c_str());
    return 0;
}
