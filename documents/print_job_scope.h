#pragma once

#include "documents/print_frame.h"
#include "platform/print/report_printer.h"

// Ends the print job that its owner opened: end() at the end of the printing, where a failure
// to end reaches the caller; else when the scope goes, after a failure interrupted the
// printing, so that the report printer is free for the next job.
class PrintJobScope {
  public:
    explicit PrintJobScope(TPrintFrame& frame) : frame_(frame) {}
    void end() { frame_.EndPrintJob(); }
    ~PrintJobScope() {
        try {
            if (frame_.Printer().Printing()) frame_.EndPrintJob();
        } catch (...) {
            // A destructor never throws; a job that cannot end has nothing left to lose.
        }
    }
    PrintJobScope(const PrintJobScope&) = delete;
    PrintJobScope& operator=(const PrintJobScope&) = delete;

  private:
    TPrintFrame& frame_;
};
