/*
 * Prints the DMV record shown on the Review tab as a portrait print job of its own, choosing the
 * layout from the loaded record. An empty line list returns before the font, title or orientation
 * are touched.
 */
#include "app/dmv/review_print.h"

#include "data/ksr.h"
#include "documents/document_context.h"
#include "documents/vehicle_report.h"
#include "platform/print/report_printer.h"
#include "xb_scope.h"

const char* const kVehicleReportTitle = "Telvora Vehicle Report";

void PrintReviewRecord(DocumentContext& c, const std::vector<std::string>& memoLines) {
    if (memoLines.empty()) return;
    c.state.PrintFont = PrintFont{"Arial", 8};
    TReportPrinter& printer = c.frame.Printer();
    printer.SetTitle(kVehicleReportTitle);
    c.state.SavedOrientation = printer.Orientation();
    printer.SetOrientation(TOrientation::Portrait);
    printer.BeginDoc();
    // EndDoc runs when the function is left, after either branch below.
    XbOnExit ended([&] { printer.EndDoc(); });
    // A negative D_LINES marks the KSR report layout.
    if (c.ksr.D_Lines < 0)
        PrintVehicleReport(c, memoLines);
    else
        CustKsr(c);
}
