/*
 * Binds the lien report commands. Each handler puts the Orders tab's filter on its first entry,
 * asks its dialog where it has one, and returns on Cancel. runReport then builds a document
 * context and a status-bar progress and passes both to the report inside reported, so a thrown
 * error ends in an error box. Dialog values are read before runReport or inside the report lambda,
 * where a bad value throws into that same box.
 */
#include "app/reports/lien_reports_handlers.h"

#include <QCheckBox>
#include <QComboBox>

#include "app/dialogs/frm_enter_date.h"
#include "app/main/main_window_access.h"
#include "app/main/name_lists.h"
#include "app/orders/orders_tab.h"
#include "app/reported.h"
#include "app/reports/frm_pick_dates.h"
#include "app/reports/frm_report_parameters.h"
#include "app/reports/status_bar_progress.h"
#include "data/data_module.h"
#include "documents/document_context.h"
#include "platform/core/exception.h"
#include "platform/core/typed_date.h"
#include "platform/ui/user_dialogs.h"
#include "reports/lien_lists.h"
#include "reports/lien_reports.h"

namespace {

// Runs a report on the window's documents with its progress on the status bar, after the
// Orders tab's filter went on "All Orders"; a failure is shown to the user.
template <class Report>
void runReport(MainWindowAccess& frm, Report&& report) {
    reported([&] {
        // Set again inside the run, so the reset also covers the reports bound without a dialog of
        // their own.
        frm.tsOrders->setFilterIndex(0);
        DocumentContext c = frm.Documents();
        StatusBarProgress progress(*frm.msStatusBar1);
        report(c, progress);
    });
}

// A report of one day asked for with the one-date dialog.
void dayReport(MainWindowAccess& frm,
               void (*report)(DocumentContext&, ReportProgress&, const std::string&)) {
    frm.tsOrders->setFilterIndex(0);
    TfrmEnterDate dialog(frm.asWidget());
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    // The picked date becomes text once, before the run, and the report receives that text.
    const std::string day = InVal(dialog.date());
    runReport(frm, [&](DocumentContext& c, ReportProgress& p) { report(c, p, day); });
}

void PostingSheets1Click(MainWindowAccess& frm) {
    frm.tsOrders->setFilterIndex(0);
    TfrmReportParameters dialog(frm.asWidget());
    dialog.ckbLongs->setChecked(true);
    dialog.cbkShorts->setChecked(true);
    dialog.cbkDisposals->setChecked(true);
    // Customers added since the start are offered too.
    const CustomerLists customers = currentCustomerLists(frm.dm().tbCustomers);
    // Only the names go to the dialog; the codes stay here, and the combo's index picks the code
    // at the same position.
    dialog.setCustomers(customers.names);
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    runReport(frm, [&](DocumentContext& c, ReportProgress& progress) {
        const std::string day = dialog.reportDateText();
        dates::TypedDate(day);  // an empty or broken day stops here, before anything is read
        // kAllCustomers is passed when "All Customers" is ticked; otherwise the combo must hold a
        // pick.
        std::string customer = kAllCustomers;
        if (!dialog.ckbAllCustomers->isChecked()) {
            const int index = dialog.cbCustomers->currentIndex();
            // With no pick the index is -1, which throws "List index out of bounds (-1)" into the
            // error box and prints nothing.
            if (index < 0 || index >= static_cast<int>(customers.codes.size()))
                throw Exception("List index out of bounds (" + std::to_string(index) + ")");
            customer = customers.codes[index];
        }
        PostingSheets(c, progress, day, customer, dialog.ckbLongs->isChecked(),
                      dialog.cbkShorts->isChecked(), dialog.cbkDisposals->isChecked());
    });
}

void SalesReport1Click(MainWindowAccess& frm) {
    frm.tsOrders->setFilterIndex(0);
    TfrmPickDates dialog(frm.asWidget());
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    runReport(frm, [&](DocumentContext& c, ReportProgress& progress) {
        SalesReport(c, progress, dialog.startDate(), dialog.endDate());
    });
}

}  // namespace

void bindLienReportsHandlers(MainWindowAccess& frm) {
    frm.Handlers.bind("ForSaleList1Click", [&frm] { dayReport(frm, ForSaleList); });
    frm.Handlers.bind("PostingSheets1Click", [&frm] { PostingSheets1Click(frm); });
    frm.Handlers.bind("SalesReport1Click", [&frm] { SalesReport1Click(frm); });
    // These two hand the report functions straight to runReport, which calls them with the context
    // and the progress.
    frm.Handlers.bind("FullReport1Click", [&frm] { runReport(frm, UnprocessedLienReportFull); });
    frm.Handlers.bind("CustomerReport1Click",
                      [&frm] { runReport(frm, UnprocessedLienReportCustomer); });
    frm.Handlers.bind("OrdersReceived1Click", [&frm] { dayReport(frm, OrdersReceived); });
}
