#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/held_messages.h"
#include "platform/ui/user_dialogs.h"

class QAbstractButton;
class QShortcut;
class QWidget;

namespace ui {

// For the life of the object a long run goes on. The windows stay painted and the controls
// beside the run's Cancel take no input (they are disabled, so nothing else can start or change
// meanwhile); Cancel takes a click, Space or Esc, and the close box of a window of the run's own
// is its Cancel. The run's message boxes (those that need no answer) wait for its end and come
// then, one box for each kind, each text once, before the run's last word (endWith).
class LongRun {
  public:
    // `cancel` may be null: a run that cannot be stopped.
    explicit LongRun(QAbstractButton* cancel = nullptr);
    ~LongRun();
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;

    // Paints the windows and hands the input that came to whom it is for: to Cancel and the
    // run's boxes while a run goes on. Outside a run input waits, so that nothing starts
    // in the middle of the caller's work.
    static void keepResponsive();

    // Whether a run goes on now.
    static bool running();

    // What every outermost run tells at its end among its messages, before its last word (the
    // program's notes of what its pages lacked).
    static void setEndNotes(std::function<void()> notes);

    // How the run ended, said once it has ended, after its other boxes.
    void endWith(MessageKind kind, const QString& text);

    // The close box of `window` (the program's main window) during a run: asks whether to stop
    // the run; Yes is its Cancel, and the window closes once the run has stopped and said how it
    // ended. A run without a Cancel is let end first, without a question: it may hold a lock
    // that a waiting question would keep from other workstations. Nothing is asked twice.
    static void closeWhenStopped(QWidget* window);

  private:
    void disableAround(QWidget* parent, QWidget* keep);

    std::vector<QPointer<QWidget>> disabled_;
    QPointer<QWidget> focus_;
    QPointer<QAbstractButton> cancel_;
    std::unique_ptr<QShortcut> escape_;
    std::unique_ptr<QObject> closeBox_;
    std::unique_ptr<QObject> keysStop_;
    std::unique_ptr<HeldMessages> held_;
    MessageKind endKind_ = MessageKind::Information;
    QString endWord_;
    QPointer<QWidget> closeAfter_;
    bool closeAsked_ = false;
    LongRun* outer_;
};

// A warning that needs no answer: shown now, or, while a run goes on, at its end together with
// the run's other warnings.
void warnAtEnd(const QString& text);

}  // namespace ui
