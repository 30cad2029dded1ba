#pragma once

#include "platform/print/print_backend.h"
#include "platform/print/report_printer.h"

// The jobs of a run follow each other in one output where the output would keep them apart;
// the output is complete when the scope ends or `end()` is called. A PDF file named by the user
// takes every job of the session anyway, each complete when it ends.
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
