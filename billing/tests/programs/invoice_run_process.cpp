// A workstation whose invoice run is killed: runs the invoice run over the pending lines of the
// data folder that a settings file names (drive Q at the given folder), killed just before its
// n-th file write when n is above 0, before its n-th file operation of any kind when KILL_AT is
// "file:n", or right after its n-th ledger row when KILL_AT is "row:n".
// Prints every message it shows, then "writes: " and the number of writes the run made. Given a
// folder besides, it prints there, a PDF file per invoice, in place of the recording printer.
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "billing/billing_lock.h"
#include "billing/invoice_run.h"
#include "data/data_module.h"
#include "platform/paths/windows_path.h"
#include "platform/print/pdf_backend.h"
#include "platform/ui/held_messages.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/billing_desk.h"
#include "xb_fault.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(
            stderr,
            "usage: invoice_run_process DRIVE_Q_FOLDER SETTINGS_FILE KILL_AT [PDF_FOLDER]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);  // the invoices are drawn with the system's fonts
    paths::setDriveRoot('Q', argv[1]);
    const std::string kill = argv[3];
    const bool afterRow = kill.rfind("row:", 0) == 0;
    // "file:n": before the n-th file operation of any kind (renames, syncs, removals too).
    const bool anyOp = kill.rfind("file:", 0) == 0;
    const long killAt = std::strtol(argv[3] + (afterRow ? 4 : anyOp ? 5 : 0), nullptr, 10);
    ui::SilentUserDialogs user;
    long writes = 0;
    {
        BillingDesk desk(argv[2], InvoiceRequest{"", 1, {}});
        if (argc == 5) desk.printer().SetBackend(std::make_unique<PdfBackend>(argv[4]));
        long rows = 0;
        if (afterRow)
            desk.data().tbInvoices.AfterPost = [&](TDataSet&) {
                if (++rows == killAt) ::raise(SIGKILL);
            };
        // As the commands run it: its boxes held to its end, under the billing lock.
        const ui::HeldMessages held;
        BillingLock lock;
        if (!lock.Acquire(desk.data())) return 3;
        // Counted from the run's start; a plan beyond the run's writes only counts them.
        const unsigned ops = anyOp ? xbfault::kWrite | xbfault::kSync | xbfault::kRename |
                                         xbfault::kTruncate | xbfault::kRemove
                                   : xbfault::kWrite;
        xbfault::SetPlan(
            {ops, killAt > 0 && !afterRow ? killAt : 1L << 40, xbfault::Action::KillBefore});
        PrintInvoices(desk.context(), 1, {});
        writes = static_cast<long>(xbfault::Counted());
        xbfault::ClearPlan();
    }
    for (const QString& text : user.messages()) std::printf("%s\n", text.toLocal8Bit().constData());
    std::printf("writes: %ld\n", writes);
    return 0;
}
