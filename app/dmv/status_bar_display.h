#pragma once

#include <QElapsedTimer>

#include "dmv/request_run.h"

class TmsStatusBar;

// A run's status text, progress and busy cursor on the main window's status bar. The window is
// painted as the run goes on, but no click or key reaches it meanwhile.
class StatusBarDisplay final : public RunDisplay {
  public:
    explicit StatusBarDisplay(TmsStatusBar& bar) : bar_(bar) {}
    ~StatusBarDisplay() override { setBusy(false); }

    std::string statusText() const override;
    void setStatusText(const std::string& text) override;
    void startProgress(int parts) override;
    void stepProgress() override;
    void endProgress() override;
    void setBusy(bool busy) override;

  private:
    void paint();

    TmsStatusBar& bar_;
    QElapsedTimer sincePaint_;
    bool busy_ = false;
};
