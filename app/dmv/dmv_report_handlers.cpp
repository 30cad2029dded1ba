#include "app/dmv/dmv_report_handlers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include "app/customers/customer_screen.h"
#include "app/dmv/report_dialogs.h"
#include "app/dmv/request_log.h"
#include "app/dmv/review_print.h"
#include "app/dmv/status_bar_display.h"
#include "app/main/main_window_access.h"
#include "app/main/pages.h"
#include "app/orders/order_filters.h"
#include "app/orders/orders_tab.h"
#include "app/reported.h"
#include "app/review/review_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "platform/print/joined_jobs.h"
#include "platform/print/report_printer.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/long_run.h"
#include "platform/ui/user_dialogs.h"
#include "xb_expr_literal.h"
#include "xb_scope.h"

namespace {

// How often DMV Reports lets the window paint itself and hear Cancel.
constexpr int kPaintIntervalMs = 100;

// Memo1's lines; none while the tab shows no DMV record.
std::vector<std::string> memoLines(MainWindowAccess& frm) {
    const QString text = frm.tsReview->reportText();
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split('\n')) lines.push_back(ui::toAnsi(line));
    return lines;
}

void printShownRecord(MainWindowAccess& frm) {
    DocumentContext c = frm.Documents();
    PrintReviewRecord(c, memoLines(frm));
}

// One order of DMV Reports: shown on the Review tab and, when it has a DMV record, printed;
// true then. An error goes up and ends the run.
bool printOrderReport(MainWindowAccess& frm, int orderNo, TfrmPrinting& progress) {
    frm.CurrentOrder->LoadByOrderNo(orderNo);
    TReportPrinter& printer = frm.Documents().frame.Printer();
    frm.PrintState.SavedOrientation = printer.Orientation();
    printer.SetOrientation(TOrientation::Portrait);
    printer.SetCopies(1);
    progress.msLabel1->setText(QString("Printing KSR for %1").arg(orderNo));
    progress.show();
    frm.Handlers.call("RefreshReviewRaising");
    if (memoLines(frm).empty()) return false;
    printShownRecord(frm);
    return true;
}

// How the run ended: `walked` of the orders reached, `printed` of them with a DMV record.
std::string reportsEndWord(const std::string& day, size_t total, size_t walked, int printed,
                           bool stopped) {
    const std::string reports = countOf(printed, "DMV report", "DMV reports") + " printed";
    const std::string orders = countOf(static_cast<int>(total), "order", "orders");
    if (stopped)
        return "Stopped after " + std::to_string(walked) + " of " + orders + "; " + reports + ".";
    if (printed == 0) return "No order of " + day + " has a DMV record to print.";
    return "Done: " + reports + " for " + orders + " of " + day + ".";
}

// The order numbers the filter lets through, in order-number order.
std::vector<int> filteredOrders(TXbDataSet& orders) {
    std::vector<int> numbers;
    for (orders.First(); !orders.Eof(); orders.Next())
        numbers.push_back(orders.FieldByName("ORDER").AsInteger());
    orders.First();
    return numbers;
}

void DMVReports1Click(MainWindowAccess& frm) {
    TMyDataModule& dm = frm.dm();
    TfrmKSRRpt dialog(frm.asWidget());
    // The decoding of the records reads the condition codes.
    dm.tbCondition.SetIndexName("CODES");
    dm.tbCondition.First();
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    if (!frm.showPage(pgReview)) return;
    // The run shows order after order in the tab's boxes: typing not saved there is settled
    // first, and a failed save stops the run with the typing kept.
    frm.Handlers.call("SettleReviewEdits");
    if (frm.tsReview->UnsavedTyping) return;
    const QDate chosen = dialog.edReqDate->date();
    const TDateTime date = dates::EncodeDate(chosen.year(), chosen.month(), chosen.day());
    const std::string shown = InVal(date);
    TXbDataSet& orders = dm.tbOrders;
    // The run shows each order it prints; afterwards the order shown before is shown again, and
    // the moves start from it.
    const int shownBefore = frm.ShownOrderNo;
    // Showing the tab from here fills nothing: the run fills it, and with nothing to print the
    // order shown before fills it at the end.
    bool runFilledTab = false;
    // A customer without a county code is named once at the end, not once per order.
    HeldCountyWarnings county;
    try {
        orders.SetFilter("EXPDATE = " + xbDateLiteral(dates::FormatDateTime("yyyymmdd", date)));
        orders.SetFiltered(true);
        const std::vector<int> numbers = filteredOrders(orders);
        if (numbers.empty()) {
            ui::information(ui::fromAnsi("There are no records for " + shown));
        } else {
            runFilledTab = true;
            try {
                frm.Handlers.call("RefreshReviewRaising");
            } catch (const std::exception&) {
                // The run prints each order afresh.
            }
            // One progress window serves the run; Cancel on it stops the run before the next
            // order. Every report goes into one file where the printer writes files.
            TfrmPrinting progress(frm.asWidget());
            bool stop = false;
            QObject::connect(progress.btnCancel, &QPushButton::clicked, [&stop] { stop = true; });
            ui::LongRun longRun(progress.btnCancel);
            StatusBarDisplay display(*frm.msStatusBar1);
            display.startProgress(static_cast<int>(numbers.size()));
            JoinedJobs joined(frm.Documents().frame.Printer());
            QElapsedTimer sincePaint;
            size_t walked = 0;
            int printed = 0;
            for (int number : numbers) {
                if (stop) break;
                ++walked;
                if (printOrderReport(frm, number, progress)) ++printed;
                display.stepProgress();
                // Painted, and Cancel heard, every little while.
                if (!sincePaint.isValid() || sincePaint.elapsed() >= kPaintIntervalMs) {
                    ui::LongRun::keepResponsive();
                    sincePaint.start();
                }
            }
            joined.end();
            display.endProgress();
            progress.hide();
            longRun.endWith(ui::MessageKind::Information,
                            ui::fromAnsi(reportsEndWord(shown, numbers.size(), walked, printed,
                                                        walked < numbers.size())));
        }
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
    clearOrderFilter(orders);
    if ((frm.ShownOrderNo != shownBefore || !runFilledTab) && shownBefore > 0) {
        try {
            frm.CurrentOrder->LoadByOrderNo(shownBefore);
            frm.Handlers.call("RefreshReviewRaising");
            orders.Locate("ORDER", Variant(shownBefore), 0);
        } catch (const std::exception& e) {
            ui::error(ui::fromAnsi(e.what()));
        }
    }
    county.show();
}

void RequestLog1Click(MainWindowAccess& frm) {
    frm.tsOrders->setFilterIndex(0);
    frm.Handlers.call("rgFiltersClick");
    StatusBarDisplay display(*frm.msStatusBar1);
    XbOnExit idle([&] { display.endProgress(); });
    TfrmReqLog dialog(frm.asWidget());
    if (ui::runDialog(dialog) != QDialog::Accepted) return;
    DocumentContext c = frm.Documents();
    RequestLog(c, {dialog.ckUntransmitted->isChecked(), dialog.typedDate()}, display);
}

}  // namespace

void bindDmvReportHandlers(MainWindowAccess& frm) {
    HandlerTable& h = frm.Handlers;
    h.bind("btnRVPrintClick", [&frm] { reported([&] { printShownRecord(frm); }); });
    h.bind("DMVReports1Click", [&frm] { reported([&] { DMVReports1Click(frm); }); });
    h.bind("RequestLog1Click", [&frm] { reported([&] { RequestLog1Click(frm); }); });
}
