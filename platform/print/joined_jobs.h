#pragma once

#include "platform/print/print_backend.h"
#include "platform/print/report_printer.h"

// The jobs of a run go into one file where each would replace the one before (a PDF file
// named by the user); the file is complete when the scope ends or `end()` is called.
class JoinedJobs {
  public:
    explicit JoinedJobs(TReportPrinter& printer) : backend_(printer.Backend()) {
        backend_.joinJobs(true);
    }
    void end() { backend_.joinJobs(false); }
    ~JoinedJobs() {
        try {
            backend_.joinJobs(false);
        } catch (...) {
            // A destructor never throws; the run's own failure is the one reported.
        }
    }
    JoinedJobs(const JoinedJobs&) = delete;
    JoinedJobs& operator=(const JoinedJobs&) = delete;

  private:
    PrintBackend& backend_;
};
