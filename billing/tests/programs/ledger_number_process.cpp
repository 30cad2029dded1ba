// Another workstation drawing ledger numbers: draws COUNT invoice or receipt numbers on the data
// folder that a settings file names (drive Q at the given folder), booking an invoice row under
// each invoice number, and prints each number on a line of its own.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "billing/invoice_numbers.h"
#include "billing/ledger.h"
#include "data/data_module.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/billing_desk.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(
            stderr, "usage: ledger_number_process DRIVE_Q_FOLDER SETTINGS COUNT invoice|receipt\n");
        return 2;
    }
    paths::setDriveRoot('Q', argv[1]);
    ui::SilentUserDialogs user;
    BillingDesk desk(argv[2], InvoiceRequest{});
    TMyDataModule& data = desk.data();
    const bool invoices = std::string(argv[4]) == "invoice";
    for (int i = 0, n = std::atoi(argv[3]); i < n; ++i) {
        int number = 0;
        if (invoices) {
            number = billing::DrawInvoiceNumber(data.tbControl, data.tbInvoices);
            ledger::Entry e;
            e.invNo = number;
            e.amount = Currency::fromInt(1);
            ledger::appendRow(data.tbInvoices, "B1", e);
        } else {
            number = ledger::drawReceiptNumber(data.tbControl);
        }
        std::printf("%d\n", number);
    }
    return 0;
}
