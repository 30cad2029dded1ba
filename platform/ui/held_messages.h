#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/ui/user_dialogs.h"

namespace ui {

// For the life of the object, message boxes (those that need no answer) wait and are shown,
// in the order they came, when it goes: work that holds a lock other workstations wait on
// declares one before it takes the lock, so no box stays open while the lock is held. A
// question or dialog asked meanwhile shows the waiting messages first, so the order stays.
class HeldMessages {
  public:
    // How the messages come when the hold goes: each in a box of its own, or together: one box
    // for each kind (and caption), a text given twice said once.
    enum class Shown { OneByOne, Together };
    explicit HeldMessages(Shown shown = Shown::OneByOne);
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
    // The message that comes after all the others: shown together, it joins the last box only
    // when that box is of its kind.
    void endWith(MessageKind kind, const QString& text);

  private:
    struct Message {
        MessageKind kind;
        QString text, caption;
    };
    void showAll();
    static std::vector<Message> together(const std::vector<Message>& messages);

    std::vector<Message> messages_;
    std::vector<Message> last_;
    std::vector<std::function<void()>> afterShown_;
    Shown shown_;
    HeldMessages* outer_;

    friend bool holdMessage(MessageKind kind, const QString& text, const QString& caption);
    friend void showHeldMessages();
    friend void afterHeldMessages(std::function<void()> action);
};

// Keeps the message for the innermost HeldMessages; false when none lives.
bool holdMessage(MessageKind kind, const QString& text, const QString& caption);
// Shows what every living HeldMessages keeps now (before a question).
void showHeldMessages();
// Runs `action` once the messages kept now have been shown and closed, when the hold goes (at
// once when none lives). An action that fails is passed over: it is for work that may be done
// another time.
void afterHeldMessages(std::function<void()> action);

}  // namespace ui
