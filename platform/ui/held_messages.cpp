#include "platform/ui/held_messages.h"

namespace ui {
namespace {

HeldMessages* innermost = nullptr;

}  // namespace

HeldMessages::HeldMessages() : outer_(innermost) { innermost = this; }

HeldMessages::~HeldMessages() {
    innermost = outer_;
    if (outer_) {
        // The outer work still holds its lock: these wait with its own.
        for (Message& m : messages_) outer_->messages_.push_back(std::move(m));
        return;
    }
    try {
        showAll();
    } catch (...) {
        // A destructor never throws; the messages are lost rather than the work's own failure.
    }
}

void HeldMessages::showAll() {
    // Taken first: showing one runs an event loop, in which more may come.
    std::vector<Message> messages = std::move(messages_);
    messages_.clear();
    for (const Message& m : messages) userDialogs().showMessage(m.kind, m.text, m.caption);
}

bool holdMessage(MessageKind kind, const QString& text, const QString& caption) {
    if (!innermost) return false;
    innermost->messages_.push_back({kind, text, caption});
    return true;
}

void showHeldMessages() {
    std::vector<HeldMessages*> holds;
    for (HeldMessages* h = innermost; h; h = h->outer_) holds.push_back(h);
    // The outermost first: its messages came before those of the holds inside it.
    for (auto h = holds.rbegin(); h != holds.rend(); ++h) (*h)->showAll();
}

}  // namespace ui
