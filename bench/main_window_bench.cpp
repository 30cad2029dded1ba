// The program's start and its order browsing on a large data folder: 100,000 orders, 250,000
// interested parties, 2,000 customers and twelve full-page form images, made through the engine.
// Prints "<operation> <milliseconds>":
//   make       making the data folder (not a figure of the program)
//   startup    from making the main window to the window shown, the login answered at once
//   order_next one move to the next order with its boxes, customer block and party grid filled,
//              averaged over 1,000 moves
// Usage: main_window_bench [orders] [folder]
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/main/frm_main.h"
#include "bench/bench_common.h"
#include "bench/program_bench.h"
#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/dataset/field_classes.h"
#include "platform/paths/settings_location.h"
#include "platform/ui/user_dialogs.h"
#include "xb_field.h"

namespace {

constexpr int kCustomers = 2000;
constexpr int kForms = 12;
constexpr int kMoves = 1000;

void makeDataFolder(const std::string& folder, int orders) {
    datadict::MakeDataFolder(folder);
    fillTable(folder, "CUSTOMER.DBF", kCustomers, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "Customer " + std::to_string(i) + " Towing");
        t.PutRaw("ADDRESS", std::to_string(100 + i) + " Main Street");
        t.PutRaw("CITY", "Fresno");
        t.PutRaw("ZIP", "93701");
        t.PutRaw("PHONE1", "559-555-" + std::to_string(1000 + i));
        t.PutNumber("SALEDAY", i % 7);
    });
    fillTable(folder, "JOB.DBF", orders, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("CUSTOMER", customerCode(i % kCustomers));
        t.PutRaw("HOLD", i % 3 ? "SV" : "LL");
        t.PutRaw("MAKE", "FORD");
        t.PutRaw("VIN", "1FTEX1" + std::to_string(1000000 + i));
        t.PutDate("DATE", 2460000 + i % 700);
        t.PutNumber("RATE", 35);
    });
    fillParties(folder, orders);
}

// Full-page form images, as the office keeps them.
void addFormImages(TMyDataModule& data) {
    QImage page(1700, 2200, QImage::Format_Mono);
    page.fill(1);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "BMP");
    TXbDataSet& forms = data.tbDMVForms;
    for (int i = 0; i < kForms; ++i) {
        forms.Append();
        forms.FieldByName("NUMBER").SetAsString("REG " + std::to_string(100 + i));
        auto& image = dynamic_cast<TBlobField&>(forms.FieldByName("FORM"));
        image.SetTransliterate(false);
        image.SetAsString(std::string(bmp.constData(), static_cast<size_t>(bmp.size())));
        forms.Post();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string run = BenchFolder(argc, argv, "main_window_bench_");
    prepareProgramRun(run, "[Supervisor]\nOrder=" + std::to_string(1001 + orders / 2) + "\n");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Telvora Claimdesk");
    const std::string settings = run + "/claimdesk.INI";
    InstantUser user;
    ui::setUserDialogs(&user);

    const std::string folder = run + "/c/Voskard/";
    if (!std::filesystem::exists(folder)) {
        BenchTimer t{"make"};
        makeDataFolder(folder, orders);
        TMyDataModule data(settings);
        addFormImages(data);
    }

    TfrmMain* frm;
    {
        BenchTimer t{"startup"};
        frm = startProgram(run);
    }
    if (!frm) return 1;

    TXbDataSet& browse = frm->DataModule->tbOrders;
    timeMoves("order_next", kMoves, [frm, &browse] {
        browse.Next();
        frm->showOrderUnderCursor();
    });
    delete frm;
    ui::setUserDialogs(nullptr);
    if (argc <= 2) std::filesystem::remove_all(run);
    return 0;
}
