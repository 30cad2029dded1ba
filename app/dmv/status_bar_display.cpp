/*
 * Shows a run's status text and progress on the main window's status bar. It lets the window
 * repaint through ui::LongRun::keepResponsive at once after a status change or a progress start,
 * and at most once per interval while stepping.
 */
#include "app/dmv/status_bar_display.h"

#include <QApplication>

#include "app/ms_status_bar.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/long_run.h"

namespace {

// How often a long run lets the window paint itself.
constexpr int kPaintIntervalMs = 100;

}  // namespace

std::string StatusBarDisplay::statusText() const { return ui::toAnsi(bar_.StatusPanel_Caption()); }

void StatusBarDisplay::setStatusText(const std::string& text) {
    bar_.setStatusPanel_Caption(ui::fromAnsi(text));
    paint();
}

void StatusBarDisplay::startProgress(int parts) {
    bar_.setProgressBar_PartsComplete(0);
    bar_.setProgressBar_TotalParts(parts);
    paint();
}

void StatusBarDisplay::stepProgress() {
    bar_.ProgressBar->IncPartsByOne();
    // Every step is counted, but a paint waits until the interval has passed since the last one.
    if (sincePaint_.elapsed() >= kPaintIntervalMs) paint();
}

void StatusBarDisplay::endProgress() {
    bar_.setProgressBar_PartsComplete(0);
    bar_.setProgressBar_Percent(0);
}

void StatusBarDisplay::setBusy(bool busy) {
    // Repeated calls with the same value change nothing, so each override cursor that is set is
    // undone by exactly one restore, including the one the destructor makes.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void StatusBarDisplay::paint() {
    ui::LongRun::keepResponsive();
    sincePaint_.restart();
}
