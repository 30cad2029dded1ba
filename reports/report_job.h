#pragma once

#include <string>

#include "platform/print/print_backend.h"
#include "platform/print/print_font.h"

struct DocumentContext;

// What a report shows while it walks its rows: the progress pane and the busy cursor. The
// program's window paints itself at each step without taking user input; tests count steps.
class ReportProgress {
  public:
    virtual ~ReportProgress() = default;
    // Progress back to 0 with `parts` parts to go.
    virtual void start(int parts) { (void)parts; }
    virtual void step() {}
    // Progress back to 0.
    virtual void end() {}
    virtual void setBusy(bool busy) { (void)busy; }
};

// Shown instead of a job when a report's selection is empty.
inline constexpr const char* kNoRecordsToPrint = "There are no records to print.";
void showNoRecordsToPrint();

// How a report opens its own job on the report printer.
struct ReportJob {
    enum class Sides { AsSet, OneSided, TwoSided };

    std::string title;
    TOrientation orientation = TOrientation::Portrait;
    // One- or two-sided printing is set only on a printer that has it.
    Sides sides = Sides::AsSet;
    // SavedOrientation becomes the orientation in force before the job; false: the job's own.
    bool saveOrientationInForce = true;
    bool oneCopy = false;
};

// Opens the job; a printer that cannot start it raises its error, and no job is open then.
void beginReportJob(DocumentContext& c, const ReportJob& job);

// Ends the job of a report that failed, if one is open; errors of the ending are dropped.
void abandonReportJob(DocumentContext& c);

// Runs the printing `body` of a report; a failure in it ends the job before it goes on.
template <class Body>
void printingReport(DocumentContext& c, Body&& body) {
    try {
        body();
    } catch (...) {
        abandonReportJob(c);
        throw;
    }
}

// Size and style of a report's own font.
void setStyle(PrintFont& font, double size, bool bold, bool underline = false);

// Today's date as the reports print it.
std::string todayText();
