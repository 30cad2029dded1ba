// The Review tab on a large data folder: 100,000 orders, 100,000 DMV records (one per order, in
// the KSR report layout) and 250,000 interested parties, made through the engine.
// Prints "<operation> <milliseconds>":
//   make        making the data folder (not a figure of the program)
//   review_next one Page Down on the Review tab to the next order with its DMV record, lamps and
//               party grid, averaged over 1,000 moves
// Usage: review_bench [orders] [folder]
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/main/frm_main.h"
#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "bench/bench_common.h"
#include "bench/program_bench.h"
#include "data/data_module.h"
#include "platform/paths/settings_location.h"

namespace {

constexpr int kMoves = 1000;

std::string control(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "K%06d", i);
    return text;
}

std::string plate(int i) { return "7AB" + std::to_string(1000 + i % 9000); }

std::string vin(int i) { return "1HGCM826" + std::to_string(300000000 + i); }

std::string ksrReport(int i) {
    return "CTRL: " + control(i) + " ASOF: 03/15/24 INQ: " + plate(i) +
           " REFR: " + std::to_string(1001 + i) + "\r\nNOTICE: RECORD UNDER REVIEW\r\n\r\nYR: 03 " +
           "MAKE: HONDA      BTM: 4D LIC: " + plate(i) + " VIN: " + vin(i) +
           "\r\nENG: ENG998877\r\nEXP: 06/30/25 OCID: 03/10/23 RCID: 02/15/23 SOLD: 03/01/23 " +
           "CLAS: AU\r\nTYP: 11 VEH: A BODY: 4D LOCD: X PWR: G CC: 10\r\n\r\nRO: JANE DOE, 123 " +
           "MAIN ST, FRESNO CA 93721\r\nL/O: FIRST CREDIT UNION, PO BOX 55, SACRAMENTO CA " +
           "95814\r\n\r\n" + (i % 7 ? "" : "05 VLT STOP\r\n") + "\r\nEND";
}

void makeDataFolder(const std::string& folder, int orders) {
    datadict::MakeDataFolder(folder);
    fillTable(folder, "JOB.DBF", orders, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("HOLD", "SV");
        t.PutRaw("REQNO", control(i));
        t.PutRaw("VIN", vin(i));
        t.PutNumber("YEAR", 2003);
        t.PutRaw("MAKE", "HONDA");
        t.PutRaw("BODY", i % 5 ? "4D" : "MC");
        t.PutRaw("LIC", i % 11 ? plate(i) : "OTHER");
        t.PutDate("EXP", 2460857);  // 06/30/2025
    });
    fillTable(folder, "KSR.DBF", orders, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("RECNO", i + 1);
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("CONTROL", control(i));
        t.PutNumber("D_LINES", -1);
        const std::string text = ksrReport(i);
        t.WriteMemoAt(t.FieldNumberOf("DATA"), text.data(), static_cast<uint32_t>(text.size()));
    });
    fillParties(folder, orders);
}

}  // namespace

int main(int argc, char** argv) {
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string run = BenchFolder(argc, argv, "review_bench_");
    prepareProgramRun(run, "[Supervisor]\nOrder=" + std::to_string(1001 + orders / 2) + "\n");
    QApplication app(argc, argv);
    InstantUser user;
    ui::setUserDialogs(&user);

    const std::string folder = run + "/c/Voskard/";
    if (!std::filesystem::exists(folder)) {
        BenchTimer t{"make"};
        makeDataFolder(folder, orders);
    }

    TfrmMain* frm = startProgram(run);
    if (!frm) return 1;
    frm->PageControl->setCurrentIndex(pgReview);
    QApplication::processEvents();

    timeMoves("review_next", kMoves, [frm] { frm->FormKeyDown(Qt::Key_PageDown, Qt::NoModifier); });
    delete frm;
    ui::setUserDialogs(nullptr);
    if (argc <= 2) std::filesystem::remove_all(run);
    return 0;
}
