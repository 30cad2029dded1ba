#include "app/print/batch_handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/dialogs/date_box.h"
#include "app/main/main_window_access.h"
#include "app/main/pages.h"
#include "app/ms_status_bar.h"
#include "app/print/batch_selection.h"
#include "app/print/due_diligence_handlers.h"
#include "app/print/frm_print_job_selection.h"
#include "app/print/frm_select_batch.h"
#include "app/print/frm_select_liens.h"
#include "app/print/print_tab.h"
#include "data/company.h"
#include "data/data_module.h"
#include "documents/batch_runs.h"
#include "documents/cert_numbers.h"
#include "documents/document_context.h"
#include "platform/dataset/mem_dataset.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/long_run.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"

namespace {

constexpr const char* kMixedPacketsWarning =
    "Warning Customer packets and Mailing packets\n\rare mixed together.  If you print to PDF "
    "you\n\rshould not email PDFs to your customers!";
constexpr const char* kHolidayMailDate = "Sorry!  The mailing date you have selected is a Holiday.";
constexpr const char* kNoRecords = "No Records are Available";

// A run in progress: Cancel asks it to stop before the next order.
struct BatchSession {
    bool running = false;
    bool stopRequested = false;
};

TXbDataSet& ordersOf(MainWindowAccess& frm) { return frm.dm().tbOrders; }

// The Print tab as a batch command leaves it: the panel shown, the mode of the command.
void showPanel(MainWindowAccess& frm, bool boats, bool billOfSales) {
    TPrintTab& p = *frm.Print;
    p.showBatchBoxes();
    p.Panel1->show();
    p.Boats->setChecked(boats);
    p.BillOfSales->setChecked(billOfSales);
}

void prepareBatch(MainWindowAccess& frm, bool boats) {
    // The batch works on the orders table: the order on screen is settled before.
    if (!frm.settleOrderEdits()) return;
    ui::BusyCursor busy;
    frm.Handlers.call("RtnAll");
    TfrmPrintJobSelection dialog(frm.asWidget());
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    const int job = dialog.job();
    // The number and the date of customer copies go into a filter: the number is checked first.
    std::string number = dialog.certNumber();
    if (job == TfrmPrintJobSelection::CustomerCopiesOnly && !AcceptCertNumber(number)) return;

    TPrintTab& p = *frm.Print;
    frm.Handlers.call("FillCompany");
    showPanel(frm, boats, false);
    p.Acquisitions->setChecked(false);
    p.cbCustomer->hide();
    p.cbMultiPrint->hide();
    p.cbStorageNotice->setChecked(frm.CurrentCompany->StorageLtr);
    if (!boats) {
        p.edSelectedLiens->show();
        p.Label29->show();
    }

    // Each run's day comes from its own set-up: the customer copies' Mailing Date, else the
    // program's own day (the user may type another on the tab before Ok). Never a day an
    // earlier set-up or run left in the box.
    const TDateTime now = dates::Now();
    TDateTime date = dialog.mailDate();
    if (job != TfrmPrintJobSelection::CustomerCopiesOnly && date < now) date = now;
    p.startDay(now);
    // Nor a batch number: the number an earlier set-up, run or single form left in the box
    // would stamp this run's orders and number their certified mail as that other batch's.
    // Customer copies hold their own; every other run is given its number on the tab.
    p.edCertNumber->clear();
    TXbDataSet& orders = ordersOf(frm);

    if (job == TfrmPrintJobSelection::CustomerCopiesOnly) {
        p.ckCoverSheet->setVisible(frm.CurrentCompany->Cover);
        p.rgPrintType->setItemIndex(static_cast<int>(PrintType::CustomerPackets));
        if (!frm.showPage(pgPrint)) return;
        orders.Close();
        orders.SetIndexName("JB");
        p.holdSetUp(date, number);
        orders.SetFilter("LIEN = " + xbDateLiteral(InVal(date)) +
                         " AND DMV2 = " + xbTextLiteral(number));
        orders.SetFiltered(true);
        orders.Open();
        // The set-up's own orders (tag JB: in order-number order): the boat run, which reads no
        // print type, works on these and never on the orders an earlier set-up picked.
        std::vector<std::string>& batch = frm.PrintState.SelectedLiens;
        batch.clear();
        frm.PrintState.SelectedAsListed.clear();
        for (orders.First(); !orders.Eof(); orders.Next()) {
            const int order = orders.FieldByName("ORDER").AsInteger();
            batch.push_back(std::to_string(order));
            frm.PrintState.SelectedAsListed[order] = stampsOfRow(orders);
        }
        orders.First();
        p.edSelectedLiens->setText(QString::number(batch.size()));
        p.edMailDate->setFocus();
        return;
    }

    const bool full = job == TfrmPrintJobSelection::FullBatch;
    if (full && !boats) ui::information(kMixedPacketsWarning);
    const int picked = SelectLiensToPrint(frm, boats);
    p.edSelectedLiens->setText(QString::number(picked));
    // Nothing to print: the tab goes back to rest.
    if (picked == 0) p.Panel1->hide();
    if (picked > 0) {
        p.ckCoverSheet->setVisible(full && frm.CurrentCompany->Cover);
        p.rgPrintType->setItemIndex(
            static_cast<int>(full ? PrintType::AllLiens : PrintType::MailingCopies));
        if (!frm.showPage(pgPrint)) return;
        orders.Close();
        orders.SetIndexName("READY");
        orders.Open();
        // Full batches and mailing copies take the present moment (the set-up shows no date):
        // the program's own day, which moves on with the calendar as the start's does.
        p.startDay(date);
        p.edMailDate->setFocus();
    }
    orders.First();
}

void BilofSales1Click(MainWindowAccess& frm) {
    if (!frm.showPage(pgPrint)) return;
    TPrintTab& p = *frm.Print;
    showPanel(frm, false, true);
    // The bills' day is typed on the tab over the program's own day.
    p.startDay(dates::Now());
    frm.Handlers.call("RtnAll");
    ordersOf(frm).First();
    p.edSelectedLiens->hide();
    p.Label29->hide();
    // The bills write no batch number: the tab asks for none.
    p.Label17->hide();
    p.edCertNumber->hide();
}

void PrintShow(MainWindowAccess& frm) {
    TPrintTab& p = *frm.Print;
    const bool modeWithoutCount = p.Acquisitions->isChecked() || p.DueDeligence->isChecked();
    p.edSelectedLiens->setVisible(!modeWithoutCount);
    p.Label29->setVisible(!modeWithoutCount);
    p.rgPrintType->setVisible(!modeWithoutCount);
    if (modeWithoutCount) p.cbMultiPrint->hide();
}

void btnCancelPrintClick(MainWindowAccess& frm, BatchSession& session) {
    if (session.running) {
        session.stopRequested = true;
        return;
    }
    TPrintTab& p = *frm.Print;
    ordersOf(frm).SetFiltered(false);
    p.Panel1->hide();
    p.Label26->hide();
    p.showBatchBoxes();
    p.startDay(dates::Now());
    p.Acquisitions->setChecked(false);
    p.cbCustomer->hide();
    frm.showPage(pgOrders);
}

// The run the tab's mode asks for, with its progress on the status bar.
void runBatch(MainWindowAccess& frm, BatchSession& session) {
    TPrintTab& p = *frm.Print;
    TmsStatusBar& bar = *frm.msStatusBar1;
    BatchRun run;
    run.type = static_cast<PrintType>(std::max(0, p.rgPrintType->itemIndex()));
    run.mailDate = p.mailDate();
    run.certNumber = ui::toAnsi(p.edCertNumber->text());
    run.progress = [&bar](int position, int last) {
        bar.setProgressBar_TotalParts(std::max(last, 1));
        bar.setProgressBar_PartsComplete(position);
        ui::LongRun::keepResponsive();
    };
    run.stopRequested = [&session] { return session.stopRequested; };
    bar.setProgressBar_PartsComplete(0);

    session.running = true;
    session.stopRequested = false;
    p.btnOk->setEnabled(false);
    ui::LongRun longRun(p.btnCancelPrint);
    const auto done = [&] {
        session.running = false;
        p.btnOk->setEnabled(true);
    };
    try {
        DocumentContext c = frm.Documents();
        if (p.BillOfSales->isChecked()) {
            const int printed = AllBillOfSales(c, run);
            longRun.endWith(ui::MessageKind::Information,
                            ui::fromAnsi(billsOfSaleEndWord(printed, run.mailDate)));
        } else {
            const BatchOutcome outcome = p.Boats->isChecked() ? bBLien(c, run) : bVLien(c, run);
            if (!p.Boats->isChecked()) frm.UpdateMoney();
            longRun.endWith(outcome.stampFailure.empty() ? ui::MessageKind::Information
                                                         : ui::MessageKind::Error,
                            ui::fromAnsi(batchEndWord(outcome)));
        }
    } catch (const std::exception& e) {
        done();
        ui::error(ui::fromAnsi(e.what()));
        return;
    }
    done();
}

// A run that stamps its number into its orders under a number other orders already hold for
// the same day would join two mailings into one batch: asked first. True to go on.
bool numberFreeOrAccepted(MainWindowAccess& frm) {
    const TPrintTab& p = *frm.Print;
    if (p.BillOfSales->isChecked() || p.DueDeligence->isChecked() ||
        p.rgPrintType->itemIndex() == static_cast<int>(PrintType::CustomerPackets))
        return true;
    const std::vector<int> others =
        ordersMailedUnder(frm.dm().tbSingleOrder, frm.PrintState.BatchCertNumber, p.mailDate(),
                          frm.PrintState.SelectedLiens);
    return others.empty() || ui::askYesNo(ui::fromAnsi(numberUsedQuestion(
                                 frm.PrintState.BatchCertNumber, p.mailDate(), others)));
}

void btnOkClick(MainWindowAccess& frm, BatchSession& session) {
    if (session.running) return;
    TPrintTab& p = *frm.Print;
    if (p.DueDeligence->isChecked()) return dueDiligenceOk(frm);
    // Only a run that writes a batch number asks for one: the bills of sale write none.
    const bool writesNumber = !p.BillOfSales->isChecked();
    std::string number = ui::toAnsi(p.edCertNumber->text());
    if (writesNumber) frm.PrintState.BatchCertNumber = number;
    if (writesNumber && !AcceptCertNumber(number)) return;
    // The run reads the number from the tab: it goes on without the blanks typed in it.
    if (writesNumber) frm.PrintState.BatchCertNumber = number;
    p.edCertNumber->setText(ui::fromAnsi(number));
    if (!TDateBox::checkShown(p.Panel1)) return;
    if (frm.GetHoliday(InVal(p.mailDate()))) {
        ui::error(kHolidayMailDate);
        return;
    }
    if (!numberFreeOrAccepted(frm)) return;
    p.rgPrintType->hide();
    runBatch(frm, session);

    p.BillOfSales->setChecked(false);
    p.Panel1->hide();
    frm.msStatusBar1->setProgressBar_PartsComplete(0);
    frm.msStatusBar1->setProgressBar_Percent(0);
    p.rgPrintType->show();
    p.startDay(dates::Now());
    TXbDataSet& orders = ordersOf(frm);
    orders.SetIndexName("JB");
    orders.SetFiltered(false);
    frm.showPage(pgOrders);
}

void UnmarkBatch1Click(MainWindowAccess& frm) {
    TfrmSelectBatch dialog(frm.asWidget());
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    std::string number = dialog.certNumber();
    if (!AcceptCertNumber(number)) return;
    const std::string question = "Unmark the batch " + number + " mailed " + InVal(dialog.date()) +
                                 "? Its orders can then be printed again.";
    if (!ui::askYesNo(ui::fromAnsi(question))) return;
    try {
        const int taken = UnmarkBatch(ordersOf(frm), number, dialog.date());
        const std::string batch = "batch " + number + " mailed " + InVal(dialog.date());
        ui::information(ui::fromAnsi(
            taken == 0 ? "No order of " + batch + " was marked: nothing was unmarked."
                       : "Done: " + std::to_string(taken) + (taken == 1 ? " order" : " orders") +
                             " of " + batch + " can be printed again."));
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
}

}  // namespace

int SelectLiensToPrint(MainWindowAccess& frm, bool boats) {
    TMyDataModule& data = frm.dm();
    TXbDataSet& orders = data.tbOrders;
    TfrmSelectLiens dialog(orders, data.tbCustomers, frm.asWidget());
    orders.Close();
    orders.SetFilter(batchFilter(boats));
    orders.SetFiltered(true);
    orders.Open();
    orders.First();
    if (orders.IsEmpty()) ui::information(kNoRecords);
    try {
        dialog.FormShow();
        ui::runDialog(dialog);
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
    frm.PrintState.SelectedLiens = pickedOrders(*dialog.tbReady);
    frm.PrintState.SelectedAsListed = pickedAsListed(*dialog.tbReady);
    orders.SetFiltered(false);
    return static_cast<int>(frm.PrintState.SelectedLiens.size());
}

void bindBatchHandlers(MainWindowAccess& frm) {
    auto session = std::make_shared<BatchSession>();
    frm.Handlers.bind("Vehicles1Click", [&frm] { prepareBatch(frm, false); });
    frm.Handlers.bind("Boats1Click", [&frm] { prepareBatch(frm, true); });
    frm.Handlers.bind("BilofSales1Click", [&frm] { BilofSales1Click(frm); });
    frm.Handlers.bind("DueDiligenceLetter1Click", [&frm] { DueDiligenceLetter1Click(frm); });
    frm.Handlers.bind("PrintShow", [&frm] { PrintShow(frm); });
    frm.Handlers.bind("btnOkClick", [&frm, session] { btnOkClick(frm, *session); });
    frm.Handlers.bind("btnCancelPrintClick",
                      [&frm, session] { btnCancelPrintClick(frm, *session); });
    frm.Handlers.bind("UnmarkBatch1Click", [&frm] { UnmarkBatch1Click(frm); });
    QObject::connect(frm.Print->btnOk, &QPushButton::clicked, frm.asWidget(),
                     [&frm] { frm.Handlers.call("btnOkClick"); });
    QObject::connect(frm.Print->btnCancelPrint, &QPushButton::clicked, frm.asWidget(),
                     [&frm] { frm.Handlers.call("btnCancelPrintClick"); });
}
