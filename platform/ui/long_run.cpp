#include "platform/ui/long_run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>

#include "platform/ui/user_dialogs.h"

namespace ui {
namespace {

LongRun* current = nullptr;

}  // namespace

LongRun::LongRun(QAbstractButton* cancel) : focus_(QApplication::focusWidget()), outer_(current) {
    current = this;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) disableAround(top, cancel);
    if (cancel) {
        cancel->setFocus();
        // Before the window's own keys: Esc in a dialog would close it under the run.
        escape_ = std::make_unique<QShortcut>(QKeySequence(Qt::Key_Escape), cancel->window());
        QObject::connect(escape_.get(), &QShortcut::activated, cancel, &QAbstractButton::click);
    }
}

LongRun::~LongRun() {
    escape_.reset();
    for (const QPointer<QWidget>& w : disabled_)
        if (w) w->setEnabled(true);
    if (focus_) focus_->setFocus();
    current = outer_;
    if (warnings_.empty()) return;
    QString text;
    for (const QString& w : warnings_) text += (text.isEmpty() ? "" : "\r\n") + w;
    try {
        warning(text);
    } catch (...) {
        // A destructor never throws; the warnings are lost rather than the run's own failure.
    }
}

// Every control of `parent` is disabled but `keep` and the widgets that hold it; windows of
// their own (boxes) and what only shows (texts, progress, the status bar) stay as they are.
void LongRun::disableAround(QWidget* parent, QWidget* keep) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || qobject_cast<QStatusBar*>(w) || qobject_cast<QLabel*>(w) ||
            qobject_cast<QProgressBar*>(w))
            continue;
        if (keep && (w == keep || w->isAncestorOf(keep))) {
            if (w != keep) disableAround(w, keep);
        } else if (!w->testAttribute(Qt::WA_ForceDisabled)) {
            w->setEnabled(false);
            disabled_.emplace_back(w);
        }
    }
}

void LongRun::keepResponsive() {
    QCoreApplication::processEvents(current ? QEventLoop::AllEvents
                                            : QEventLoop::ExcludeUserInputEvents);
}

void warnAtEnd(const QString& text) {
    LongRun* run = current;
    while (run && run->outer_) run = run->outer_;
    if (run)
        run->warnings_.push_back(text);
    else
        warning(text);
}

}  // namespace ui
