// The Request Log and DMV Reports on a large data folder: 100,000 orders, of which 5,000 were
// requested on the log's date and 200 had their DMV answer on the report date (each with a DMV
// record in the KSR report layout), made through the engine.
// Prints "<operation> <milliseconds>":
//   make         making the data folder (not a figure of the program)
//   request_log  Print > Reports > Lien Reports > Request Log for the date, printed to PDF
//   dmv_reports  Print > Reports > DMV Reports for the date, 200 reports to the recorder
// Usage: dmv_reports_bench [orders] [folder]
#include <QApplication>
#include <QDateEdit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_common.h"
#include "bench/program_bench.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"

namespace {

constexpr int32_t kReportDay = 2461114;  // 03/14/2026
constexpr const char* kReportDate = "03/14/2026";

bool requested(int i) { return i % 20 == 0; }
bool answered(int i) { return i % 500 == 0; }

std::string control(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "K%06d", i);
    return text;
}

std::string ksrReport(int i) {
    std::string text = "CTRL: " + control(i) + " ASOF: 03/14/26 INQ: 7AB" + std::to_string(i) +
                       "\r\n\r\nYR: 03 MAKE: HONDA      BTM: 4D LIC: 7AB" + std::to_string(i) +
                       "\r\nEXP: 06/30/25 OCID: 03/10/23\r\n\r\n";
    for (int k = 0; k < 20; ++k) text += "RO: OWNER " + std::to_string(k) + ", FRESNO CA\r\n";
    return text + "END";
}

void makeDataFolder(const std::string& folder, int orders) {
    datadict::MakeDataFolder(folder);
    fillTable(folder, "CUSTOMER.DBF", 50, [](GSO_dBaseFld& t, int i) {
        t.PutRaw("CUSCODE", customerCode(i));
        t.PutRaw("CNAME", "CUSTOMER " + std::to_string(i));
    });
    fillTable(folder, "JOB.DBF", orders, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("HOLD", "SV");
        t.PutRaw("CUSTOMER", customerCode(i % 50));
        t.PutRaw("REQNO", control(i));
        t.PutRaw("LIC", "7AB" + std::to_string(i));
        t.PutRaw("VIN", "1HGCM826" + std::to_string(300000000 + i));
        t.PutRaw("MAKE", "HONDA");
        t.PutRaw("COLOR", "REF" + std::to_string(i));
        t.PutDate("REQUEST", requested(i) ? kReportDay : kReportDay - 1);
        t.PutDate("EXPDATE", answered(i) ? kReportDay : kReportDay - 1);
    });
    int k = 0;
    fillTable(folder, "KSR.DBF", orders / 500, [&k](GSO_dBaseFld& t, int row) {
        while (!answered(k)) ++k;
        const int i = k++;
        t.PutNumber("RECNO", row + 1);
        t.PutNumber("ORDER", 1001 + i);
        t.PutRaw("CONTROL", control(i));
        t.PutNumber("D_LINES", -1);
        const std::string text = ksrReport(i);
        t.WriteMemoAt(t.FieldNumberOf("DATA"), text.data(), static_cast<uint32_t>(text.size()));
    });
}

// The report date in the commands' dialogs.
void fillReportDate(QDialog& dialog) {
    if (auto* date = dialog.findChild<QDateEdit*>("edReqDate")) date->setDate(QDate(2026, 3, 14));
    if (auto* typed = dialog.findChild<QLineEdit*>("meReqDate")) typed->setText(kReportDate);
}

}  // namespace

int main(int argc, char** argv) {
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string run = BenchFolder(argc, argv, "dmv_reports_bench_");
    prepareProgramRun(run);
    QApplication app(argc, argv);
    InstantUser user(fillReportDate);
    ui::setUserDialogs(&user);

    const std::string folder = run + "/c/Voskard/";
    if (!std::filesystem::exists(folder)) {
        BenchTimer t{"make"};
        makeDataFolder(folder, orders);
    }

    TfrmMain* frm = startProgram(run);
    if (!frm) return 1;
    {
        BenchTimer t{"request_log"};
        frm->Handlers.call("RequestLog1Click");
    }
    TReportPrinter recorder(std::make_unique<RecordingBackend>());
    frm->ReportPrinter = &recorder;
    {
        BenchTimer t{"dmv_reports"};
        frm->Handlers.call("DMVReports1Click");
    }
    frm->ReportPrinter = nullptr;
    delete frm;
    ui::setUserDialogs(nullptr);
    if (argc <= 2) std::filesystem::remove_all(run);
    return 0;
}
