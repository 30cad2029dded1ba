/*
 * Helpers for batch-print tests on the main window fixture: one queues the dialogs a full batch of
 * every ready order shows, and one reads a stored JOB.DBF column with its padding removed.
 */
#include "support/batch_set_up.h"

#include <QPushButton>
#include <QTableView>

#include "app/print/frm_print_job_selection.h"
#include "app/print/frm_select_liens.h"
#include "platform/ui/radio_group.h"

// The exact text the fixture compares, including the \n\r pairs.
const char* const kMixedPacketsWarning =
    "Warning Customer packets and Mailing packets\n\rare mixed together.  If you print to PDF "
    "you\n\rshould not email PDFs to your customers!";

// The three expectations are answered in the order shown, so this must be called before the print
// menu is triggered.
void expectFullBatchOfEveryReadyOrder(MainWindowFixture& f) {
    f.dialogs.expectDialog("frmPrintJobSelection", [](QDialog& d) {
        static_cast<TfrmPrintJobSelection&>(d).RzRadioGroup1->setItemIndex(
            TfrmPrintJobSelection::FullBatch);
        return int(QDialog::Accepted);
    });
    f.dialogs.expectMessage(ui::MessageKind::Information, kMixedPacketsWarning);
    f.dialogs.expectDialog("frmSelectLiens", [](QDialog& d) {
        auto& picker = static_cast<TfrmSelectLiens&>(d);
        // Selects every row in the picker before its buttons are clicked.
        picker.grid->selectAll();
        picker.RzBitBtn3->click();
        picker.btnOrdClose->click();
        return int(QDialog::Accepted);
    });
}

std::string storedOrderColumn(const MainWindowFixture& f, int recNo, const char* column) {
    std::string v = storedColumn(f.ws.dataFolder(), "JOB.DBF", recNo, column);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
}
