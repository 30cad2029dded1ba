// The Orders tab on a large data folder: 100,000 orders of 2,000 customers, made through the
// engine. Most orders are printed and mailed; the newest tenth waits for its print and the
// newest twentieth for its DMV request; holds are only the last hundred orders and there are
// no disposal liens, so several filters read far into the table or through all of it.
// Prints "<operation> <milliseconds>":
//   make          making the data folder (not a figure of the program)
//   filter<i>     choosing item i of the order filter until the first order it lets through is
//                 shown (item 8 finds none: the message, then all orders again)
//   save          storing an order whose indexed columns changed, every tag of JOB.CDX kept,
//                 averaged over 200 saves
//   save_button   the Save button with the order shown again, averaged over 200 saves
// Usage: orders_bench [orders] [folder]
#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/main/frm_main.h"
#include "app/orders/order_filters.h"
#include "app/orders/orders_tab.h"
#include "bench/bench_common.h"
#include "bench/program_bench.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/paths/settings_location.h"

namespace {

constexpr int kCustomers = 2000;
constexpr int kSaves = 200;
constexpr int32_t kFirstDay = 2460000;  // a Julian day in 2023

void makeDataFolder(const std::string& folder, int orders) {
    datadict::MakeDataFolder(folder);
    fillTable(folder, "CUSTOMER.DBF", kCustomers, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "Customer " + std::to_string(i) + " Towing");
        t.PutNumber("SHORT", 85);
    });
    static const char* const holds[] = {"SV", "LL", "SL", "RL", "SB", "RV", "LV", "RB", "CV", "SV"};
    fillTable(folder, "JOB.DBF", orders, [orders](GSO_dBaseFld& t, int i) {
        const bool printed = i < orders * 9 / 10;
        const bool requested = i < orders * 19 / 20;
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("CUSTOMER", customerCode(i % kCustomers));
        t.PutRaw("HOLD", i >= orders - 100 ? "HV" : holds[i % 10]);
        t.PutRaw("MAKE", "FORD");
        t.PutRaw("VIN", "1FTEX1" + std::to_string(1000000 + i));
        t.PutDate("DATE", kFirstDay + i % 700);
        if (requested) {
            t.PutRaw("REQNO", "K" + std::to_string(i));
            t.PutDate("REQUEST", kFirstDay + i % 700 + 1);
        }
        if (printed) {
            t.PutRaw("FORM1", "T");
            t.PutDate("LIEN", kFirstDay + i % 700 + 20);
        }
        t.PutNumber("RATE", 35);
    });
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string run = BenchFolder(argc, argv, "orders_bench_");
    prepareProgramRun(run);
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
    TOrdersTab& tab = *frm->tsOrders;

    for (int i = 1; i <= static_cast<int>(orderFilters().size()); ++i) {
        const int item = i % static_cast<int>(orderFilters().size());
        const auto start = std::chrono::steady_clock::now();
        tab.setFilterIndex(item);
        frm->Handlers.call("btnOrdFirstClick");
        QApplication::processEvents();
        std::printf("filter%d %.1f\n", item, since(start));
        std::fflush(stdout);
    }

    // Each save changes the indexed columns (make, VIN, mailing date) of the order in the middle.
    frm->CurrentOrder->LoadByOrderNo(1001 + orders / 2);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSaves; ++i) {
        TOrder& order = *frm->CurrentOrder;
        order.Make = i % 2 ? "FORD" : "CHEVROLET";
        order.Vin = "1GCEK1" + std::to_string(2000000 + i);
        order.Lien = dates::EncodeDate(2026, 1, 1 + i % 28);
        if (!order.Save(order.Order)) return 1;
    }
    std::printf("save %.2f\n", since(start) / kSaves);

    frm->showOrderUnderCursor();
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSaves; ++i) {
        tab.textBox("edMake")->setText(i % 2 ? "FORD" : "CHEVROLET");
        tab.textBox("edVIN")->setText(QString("1GCEK1%1").arg(3000000 + i));
        frm->Handlers.call("btnOrdSaveClick");
    }
    std::printf("save_button %.2f\n", since(start) / kSaves);

    delete frm;
    ui::setUserDialogs(nullptr);
    if (argc <= 2) std::filesystem::remove_all(run);
    return 0;
}
