// A second workstation: runs Batch Liens for one mailing date on the data folder that a
// settings file names (drive Q at the given folder) and prints every message it shows, one line
// each. With a gate folder it creates "reached" there once its invoice run starts and waits for
// "release" before it ends, so that another run can be started while it holds the billing lock.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "billing/batch_liens.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/billing_desk.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: billing_run_process DRIVE_Q_FOLDER SETTINGS_FILE DATE [GATE]\n");
        return 2;
    }
    paths::setDriveRoot('Q', argv[1]);
    const std::string gate = argc == 5 ? argv[4] : "";
    ui::SilentUserDialogs user;
    {
        BillingDesk desk(argv[2], InvoiceRequest{argv[3], 1, {}});
        desk.context().invoiceRun = [&gate](BillingContext&, int, const std::vector<std::string>&) {
            std::printf("invoice run\n");
            std::fflush(stdout);
            if (gate.empty()) return;
            namespace fs = std::filesystem;
            std::ofstream(fs::path(gate) / "reached") << "1";
            for (int i = 0; i < 600 && !fs::exists(fs::path(gate) / "release"); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        };
        StartInvoices(desk.context());
    }
    for (const QString& text : user.messages()) std::printf("%s\n", text.toLocal8Bit().constData());
    return 0;
}
