#include "app/dmv/transmit_handlers.h"

#include <QApplication>
#include <QElapsedTimer>

#include "app/main/frm_main.h"
#include "app/ms_status_bar.h"
#include "data/data_module.h"
#include "dmv/transmit_commands.h"
#include "platform/ui/ansi_text.h"

namespace {

// How often a long run lets the window paint itself.
constexpr int kPaintIntervalMs = 100;

// A request run's status text, progress and busy cursor on the main window's status bar.
class StatusBarDisplay final : public RunDisplay {
  public:
    explicit StatusBarDisplay(TmsStatusBar& bar) : bar_(bar) {}

    std::string statusText() const override { return ui::toAnsi(bar_.StatusPanel_Caption()); }
    void setStatusText(const std::string& text) override {
        bar_.setStatusPanel_Caption(ui::fromAnsi(text));
        paint();
    }
    void startProgress(int parts) override {
        bar_.setProgressBar_PartsComplete(0);
        bar_.setProgressBar_TotalParts(parts);
        paint();
    }
    void stepProgress() override {
        bar_.ProgressBar->IncPartsByOne();
        if (sincePaint_.elapsed() >= kPaintIntervalMs) paint();
    }
    void endProgress() override {
        bar_.setProgressBar_PartsComplete(0);
        bar_.setProgressBar_Percent(0);
    }
    void setBusy(bool busy) override {
        if (busy == busy_) return;
        busy_ = busy;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

  private:
    // Painted, but no click reaches the window while the run goes on.
    void paint() {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sincePaint_.restart();
    }

    TmsStatusBar& bar_;
    QElapsedTimer sincePaint_;
    bool busy_ = false;
};

void runCommand(TfrmMain& frm, void (*command)(const TransmitContext&)) {
    StatusBarDisplay display(*frm.msStatusBar1);
    command({frm.dm(), frm.SettingsFile(), frm.UserName, display, dmvx::systemClock(),
             [&frm] { frm.Handlers.call("OpenModemTerminal"); }});
}

}  // namespace

void bindTransmitHandlers(TfrmMain& frm) {
    frm.Handlers.bind("CreateTransmitFile1Click",
                      [&frm] { runCommand(frm, CreateTransmitFile1Click); });
    frm.Handlers.bind("ReCreateTransmitFile1Click",
                      [&frm] { runCommand(frm, ReCreateTransmitFile1Click); });
    frm.Handlers.bind("Telecommunications1Click",
                      [&frm] { runCommand(frm, Telecommunications1Click); });
}
