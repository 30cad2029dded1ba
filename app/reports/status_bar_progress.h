#pragma once

#include "app/dmv/status_bar_display.h"
#include "reports/report_job.h"

// A report's progress and busy cursor on the main window's status bar.
class StatusBarProgress final : public ReportProgress {
  public:
    explicit StatusBarProgress(TmsStatusBar& bar) : display_(bar) {}

    void start(int parts) override { display_.startProgress(parts); }
    void step() override { display_.stepProgress(); }
    void end() override { display_.endProgress(); }
    void setBusy(bool busy) override { display_.setBusy(busy); }

  private:
    StatusBarDisplay display_;
};
