/*
 * Opens and abandons report jobs on the frame's printer, and supplies a font-style setter and
 * today's date as text.
 */
#include "reports/report_job.h"

#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "platform/print/report_printer.h"
#include "platform/ui/user_dialogs.h"

void showNoRecordsToPrint() { ui::information(kNoRecordsToPrint); }

void beginReportJob(DocumentContext& c, const ReportJob& job) {
    TReportPrinter& printer = c.frame.Printer();
    // AsSet leaves duplex untouched; otherwise duplex is set only where supported, on for TwoSided
    // and off for OneSided.
    if (job.sides != ReportJob::Sides::AsSet && printer.SupportsDuplex())
        printer.SetDuplex(job.sides == ReportJob::Sides::TwoSided);
    // Read before SetOrientation, so it holds the orientation in force before the job.
    c.state.SavedOrientation = job.saveOrientationInForce ? printer.Orientation() : job.orientation;
    printer.SetOrientation(job.orientation);
    printer.SetTitle(job.title);
    if (job.oneCopy) printer.SetCopies(1);
    // BeginDoc comes after every setting, so the job starts with them.
    printer.BeginDoc();
}

void abandonReportJob(DocumentContext& c) {
    try {
        c.frame.Printer().EndDoc();
    } catch (...) {
        // The failure that ended the report is the one reported.
    }
}

void setStyle(PrintFont& font, double size, bool bold, bool underline) {
    font.size = size;
    font.bold = bold;
    font.underline = underline;
}

std::string todayText() { return InVal(dates::Today()); }
