// Usage: invoice_bench [unused] [folder]
// A data folder of 200,000 invoice lines (all invoiced but 2,000 pending lines of 100
// customers) and 20,000 ledger rows, 100 of them dated the bench day. Then one invoice run of
// the pending lines printed to a PDF file, and Reverse Invoices of the bench day.
// Prints "<op> <ms>".

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "bench_data_folder.h"
#include "billing/invoice_repairs.h"
#include "billing/invoice_run.h"
#include "data/data_module.h"
#include "platform/print/pdf_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/silent_user_dialogs.h"
#include "program_bench.h"
#include "support/billing_desk.h"

namespace {

constexpr int kLines = 200000;
constexpr int kPending = 2000;
constexpr int kCustomers = 100;
constexpr int kInvoices = 20000;
// The last 100 ledger rows, i from 19900 to 19999 with INVNO 24900 to 24999, get IDATE kBenchDay.
constexpr int kBenchDayInvoices = 100;
constexpr int kFirstInvoice = 5000;
// The same day that main passes to ReverseInvoices through EncodeDate.
const char* const kBenchDay = "20260314";

void fillTables(const std::string& data) {
    fillTable(data, "CUSTOMER.DBF", kCustomers, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "CUSTOMER " + std::to_string(i));
        t.PutRaw("ADDRESS", std::to_string(i) + " MAIN ST");
        t.PutRaw("CITY", "FRESNO");
        t.PutRaw("ZIP", "93701");
    });
    // One order per ten lines: kLines / 10 gives 20000 orders, numbered 1001 to 21000.
    fillTable(data, "JOB.DBF", kLines / 10, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("HOLD", "SL");
        t.PutRaw("LIC", "LIC" + std::to_string(i));
        t.PutRaw("MAKE", "FORD");
        t.PutRaw("VIN", "1FAFP000000" + std::to_string(100000 + i));
        t.PutRaw("CUSTOMER", customerCode(i % kCustomers));
    });
    // Ten lines to an invoice; the last kPending lines are pending.
    fillTable(data, "detail.DBF", kLines, [](GSO_dBaseFld& t, int i) {
        const bool pending = i >= kLines - kPending;
        t.PutNumber("RECNO", i + 1);
        // LIEN_NO cycles over those 20000 orders, so line i = 20001 points at order 1002 again.
        t.PutNumber("LIEN_NO", 1001 + i % (kLines / 10));
        // Invoiced lines take their customer from i / 10, so the ten lines of one invoice share
        // it; pending lines cycle by i, giving each of the 100 customers 20 of the 2000.
        t.PutRaw("CUSCODE", customerCode(pending ? (i % kCustomers) : (i / 10) % kCustomers));
        t.PutRaw("DATE", "20260301");
        t.PutRaw("LIEN_FEE", "60.00");
        t.PutRaw("POSTAGE", "1.50");
        t.PutNumber("INVNO", pending ? 0 : kFirstInvoice + i / 10);
    });
    fillTable(data, "STATMENT.DBF", kInvoices, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("INVNO", kFirstInvoice + i);
        t.PutRaw("CUSCODE", customerCode(i % kCustomers));
        t.PutRaw("IDATE", i >= kInvoices - kBenchDayInvoices ? kBenchDay : "20260101");
        t.PutRaw("AMOUNT", "615.00");
        t.PutNumber("COM", 1);
    });
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 leaves a QT_QPA_PLATFORM that is already set as it is; otherwise Qt runs
    // without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);  // the PDF printer draws with the application's fonts
    const std::string folder = BenchFolder(argc, argv, "invoice_bench_");
    ui::SilentUserDialogs user;
    // Fills the new folder through fillTables and returns the path that BillingDesk is opened
    // with.
    const std::string ini = makeBenchDataFolder(folder, fillTables);
    BillingDesk desk(ini, InvoiceRequest{"03/14/2026", 1, {}});
    // Pages of the invoice run go to invoices.pdf inside the bench folder.
    desk.printer().SetBackend(std::make_unique<PdfBackend>(folder + "/invoices.pdf"));

    auto start = std::chrono::steady_clock::now();
    PrintInvoices(desk.context(), 1, {"Thank you"});
    const double run = msSince(start);
    std::printf("invoice_run %.1f\n", run);
    // The whole run spread over the 2000 pending lines.
    std::printf("invoice_run_per_line %.2f\n", run / kPending);

    int reversed = 0;
    start = std::chrono::steady_clock::now();
    // Reverses the invoices of the bench day and hands back how many through reversed.
    billing::ReverseInvoices(desk.data(), dates::EncodeDate(2026, 3, 14), reversed);
    std::printf("reverse_day %.1f\n", msSince(start));
    // Counts and user messages go to stderr, which leaves stdout to the "<op> <ms>" lines.
    std::fprintf(stderr, "%d invoices reversed\n", reversed);
    for (const QString& m : user.messages()) std::fprintf(stderr, "%s\n", m.toStdString().c_str());
    return 0;
}
