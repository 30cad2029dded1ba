#pragma once

#include "documents/print_frame.h"
#include "platform/print/report_printer.h"

// Ends the print job that its owner opened when it goes, also when a failure interrupts the
// printing, so that the report printer is free for the next job.
class PrintJobScope {
  public:
    explicit PrintJobScope(TPrintFrame& frame) : frame_(frame) {}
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
