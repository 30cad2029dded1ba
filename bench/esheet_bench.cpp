// Posting a full quick-entry sheet (fifteen vehicles) on a data folder of 100,000 orders, every
// tag of JOB.CDX kept. Prints "<operation> <milliseconds>":
//   make   making the data folder (not a figure of the program)
//   post   the sheet's Save with fifteen filled rows, averaged over 20 sheets
// Usage: esheet_bench [orders] [folder]
#include <QApplication>
#include <QComboBox>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/esheet/esheet_tab.h"
#include "app/main/frm_main.h"
#include "bench/bench_common.h"
#include "bench/program_bench.h"
#include "data/data_module.h"
#include "data/record_fields.h"

namespace {

// Customers made in CUSTOMER.DBF; each order's CUSTOMER cycles through them by i % kCustomers, so
// i = 205 (order 1206) belongs to customer 5.
constexpr int kCustomers = 200;
// Sheets posted; the printed figure is the total Save time divided by this count.
constexpr int kSheets = 20;

void makeDataFolder(const std::string& folder, int orders) {
    datadict::MakeDataFolder(folder);
    fillTable(folder, "CUSTOMER.DBF", kCustomers, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "CUSTOMER " + std::to_string(i) + " TOWING");
        t.PutNumber("TOWING", 125);
        t.PutNumber("RATE", 35);
    });
    fillTable(folder, "JOB.DBF", orders, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("CUSTOMER", customerCode(i % kCustomers));
        t.PutRaw("HOLD", "SV");
        t.PutRaw("LIC", "L" + std::to_string(i));
        t.PutRaw("VIN", "1FTEX1" + std::to_string(1000000 + i));
    });
}

// Walks every row of the sheet from First to Eof, editing and posting each one; the row counter
// advances with Next, so each row gets its own values.
void fillSheet(TXbDataSet& sheet, int round) {
    int row = 0;
    for (sheet.First(); !sheet.Eof(); sheet.Next(), ++row) {
        sheet.Edit();
        // round * 100 + row keeps licenses and VINs apart across rounds while a sheet has fewer
        // than 100 rows: round 3, row 4 gives Q304 and VIN 2HGFA161000000304.
        rec::putText(sheet, "LIC", "Q" + std::to_string(round * 100 + row));
        rec::putText(sheet, "VIN", "2HGFA16" + std::to_string(1000000000 + round * 100 + row));
        rec::putText(sheet, "YEAR", "09");
        rec::putText(sheet, "MAKE", "HONDA");
        // Odd rows get SV and even rows LL, so both types go through Save.
        rec::putText(sheet, "TYPE", row % 2 ? "SV" : "LL");
        rec::putText(sheet, "EXP", "27");
        sheet.Post();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string run = BenchFolder(argc, argv, "esheet_bench_");
    prepareProgramRun(run);
    QApplication app(argc, argv);
    InstantUser user;
    ui::setUserDialogs(&user);

    const std::string folder = run + "/c/Voskard/";
    // Checked before making, so a folder that is already there is neither remade nor has its
    // counter reset below.
    const bool made = !std::filesystem::exists(folder);
    if (made) {
        BenchTimer t{"make"};
        makeDataFolder(folder, orders);
    }
    TfrmMain* frm = startProgram(run);
    if (!frm) return 1;
    TMyDataModule& data = frm->dm();
    if (made) {
        // The counter stands at the last order, as in an office's folder.
        data.tbControl.First();
        data.tbControl.Edit();
        // With the default 100,000 orders the counter becomes 101000, the number of the last order
        // made (1001 + 99999).
        rec::putInteger(data.tbControl, "ORDER", 1000 + orders);
        data.tbControl.Post();
    }
    // The customer is chosen once, before the loop, by setting the name box to entry 1 of
    // CustomerNames and then running its change handler by name.
    frm->tsESheet->cbCustName->setCurrentText(QString::fromStdString(frm->CustomerNames.at(1)));
    frm->Handlers.call("cbCustNameChange");

    double total = 0;
    // Only the Save handler is timed; NewEsheets and filling the rows fall outside start and the
    // sum.
    for (int round = 0; round < kSheets; ++round) {
        frm->NewEsheets();
        fillSheet(data.tbESheets, round);
        const auto start = std::chrono::steady_clock::now();
        frm->Handlers.call("btnESSaveClick");
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    // Average milliseconds per sheet of fifteen rows.
    std::printf("post %.1f\n", total / kSheets);
    delete frm;
    return 0;
}
