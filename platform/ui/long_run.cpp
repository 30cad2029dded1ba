#include "platform/ui/long_run.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>

namespace ui {
namespace {

LongRun* current = nullptr;
std::function<void()> endNotes;

constexpr const char* kStopQuestion =
    "A run is under way. Stop it? The program closes once it has stopped.";

// The close box of a window of the run's own: it clicks Cancel, and the window stays.
class CloseIsCancel : public QObject {
  public:
    explicit CloseIsCancel(QAbstractButton* cancel) : cancel_(cancel) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !cancel_) return QObject::eventFilter(watched, event);
        event->ignore();
        cancel_->click();
        return true;
    }

  private:
    QPointer<QAbstractButton> cancel_;
};

// Keys that reach a widget holding the Cancel have passed the Cancel by: they stop there, or
// Ctrl+Tab would turn the page that holds it.
class KeysStop : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        event->accept();
        return true;
    }
};

}  // namespace

LongRun::LongRun(QAbstractButton* cancel)
    : focus_(QApplication::focusWidget()),
      cancel_(cancel),
      held_(std::make_unique<HeldMessages>(HeldMessages::Shown::Together)),
      outer_(current) {
    current = this;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) disableAround(top, cancel);
    if (cancel) {
        cancel->setFocus();
        // Before the window's own keys: Esc in a dialog would close it under the run.
        escape_ = std::make_unique<QShortcut>(QKeySequence(Qt::Key_Escape), cancel->window());
        QObject::connect(escape_.get(), &QShortcut::activated, cancel, &QAbstractButton::click);
        // A window owned by another is the run's own; the main window's close box asks first.
        if (cancel->window()->parentWidget()) {
            closeBox_ = std::make_unique<CloseIsCancel>(cancel);
            cancel->window()->installEventFilter(closeBox_.get());
        }
    }
}

LongRun::~LongRun() {
    escape_.reset();
    closeBox_.reset();
    keysStop_.reset();
    for (const QPointer<QWidget>& w : disabled_)
        if (w) w->setEnabled(true);
    if (focus_) focus_->setFocus();
    current = outer_;
    try {
        // Given while the run's messages are still held, so they come before its last word.
        if (!outer_ && endNotes) endNotes();
        if (!endWord_.isEmpty()) held_->endWith(endKind_, endWord_);
        held_.reset();
    } catch (...) {
        // A destructor never throws; the messages are lost rather than the run's own failure.
    }
    if (!closeAfter_) return;
    if (outer_) {
        outer_->closeAfter_ = closeAfter_;
        return;
    }
    // Once the handler that ran the run has returned.
    QMetaObject::invokeMethod(
        closeAfter_.data(), [w = closeAfter_] { w && w->close(); }, Qt::QueuedConnection);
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
            if (w == keep) continue;
            if (!keysStop_) keysStop_ = std::make_unique<KeysStop>();
            w->installEventFilter(keysStop_.get());
            disableAround(w, keep);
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

bool LongRun::running() { return current != nullptr; }

void LongRun::setEndNotes(std::function<void()> notes) { endNotes = std::move(notes); }

void LongRun::endWith(MessageKind kind, const QString& text) {
    endKind_ = kind;
    endWord_ = text;
}

void LongRun::closeWhenStopped(QWidget* window) {
    LongRun* outermost = current;
    QAbstractButton* cancel = nullptr;
    for (LongRun* run = current; run; run = run->outer_) {
        if (!cancel && run->cancel_ && run->cancel_->isEnabled()) cancel = run->cancel_;
        outermost = run;
    }
    if (!outermost || outermost->closeAsked_) return;
    outermost->closeAsked_ = true;
    // A run that cannot be stopped may hold a lock (billing) that a question would keep from
    // the other workstations: the window just closes once the run has ended and said so.
    // Asked past the held messages: they belong to the run's end.
    if (cancel && !userDialogs().askYesNo(kStopQuestion, {})) {
        outermost->closeAsked_ = false;
        return;
    }
    outermost->closeAfter_ = window;
    if (cancel) cancel->click();
}

void warnAtEnd(const QString& text) { warning(text); }

}  // namespace ui
