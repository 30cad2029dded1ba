// The party editor's ways in from the Orders and Review tabs, and the repair of RPI.DBF's
// record numbers.
#include <QApplication>
#include <QTableView>

#include "app/main/main_window_access.h"
#include "app/main/pages.h"
#include "app/ms_status_bar.h"
#include "app/orders/orders_tab.h"
#include "app/review/review_handlers.h"
#include "app/review/review_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/rli.h"
#include "dmv/party_editing.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dataset_model.h"
#include "platform/ui/user_dialogs.h"

namespace {

// The physical record number of the Orders tab grid's current row (its first row when none is
// current); 0 when the grid shows no party.
int ordersGridRecNo(MainWindowAccess& frm) {
    const QModelIndex current = frm.tsOrders->dbgRLI->currentIndex();
    return frm.tsOrders->rliModel->recNoAt(current.isValid() ? current.row() : 0);
}

void editRow(MainWindowAccess& frm, int recNo) {
    if (recNo > 0) frm.EditRLI(recNo);
}

void addParty(MainWindowAccess& frm) {
    frm.AddingParty = true;
    frm.EditRLI(frm.DataModule->tbRLI.RecordCount() + 1);
}

}  // namespace

void bindPartyHandlers(MainWindowAccess& frm) {
    frm.EditRLI = [&frm](int recNo) {
        try {
            EditParty(*frm.CurrentRli, recNo, frm.AddingParty, frm.CurrentOrder->Order);
        } catch (const std::exception& e) {
            ui::error(ui::fromAnsi(e.what()));
        }
        frm.AddingParty = false;
        frm.GetRLIDetail();
    };
    HandlerTable& h = frm.Handlers;
    h.bind("btnEditRLIClick", [&frm] { editRow(frm, ordersGridRecNo(frm)); });
    h.bind("BitBtn4Click", [&frm] { editRow(frm, frm.tsReview->currentPartyRecNo()); });
    // Either grid's double click edits that grid's row by its physical record number.
    h.bind("dbgRLIDBTableView1DblClick", [&frm] {
        editRow(frm, frm.activePage() == pgReview ? frm.tsReview->currentPartyRecNo()
                                                  : ordersGridRecNo(frm));
    });
    h.bind("BitBtn5Click", [&frm] { addParty(frm); });
    QObject::connect(frm.tsReview->dlgRevRPI, &QTableView::doubleClicked, frm.asWidget(),
                     [&h] { h.call("dbgRLIDBTableView1DblClick"); });

    h.bind("FixRPIRecords1Click", [&frm] {
        TmsStatusBar& bar = *frm.msStatusBar1;
        int fixed = 0;
        try {
            FixRpiRecords(frm.DataModule->tbRLI, [&](int total, int done) {
                fixed = done;
                bar.setProgressBar_TotalParts(total);
                bar.setProgressBar_PartsComplete(done);
                // The window stays painted; no input starts other work meanwhile.
                if (done % 256 == 0)
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        } catch (const std::exception& e) {
            ui::error(ui::fromAnsi(e.what()));
            return;
        }
        ui::information(ui::fromAnsi(
            fixed == 0 ? std::string("There are no party rows to fix.")
                       : "Done: the record numbers of " + std::to_string(fixed) +
                             (fixed == 1 ? " party row was" : " party rows were") + " written."));
    });
}
