#include "platform/ui/held_messages.h"

#include <QStringList>

namespace ui {
namespace {

HeldMessages* innermost = nullptr;

void runQuietly(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
    }
}

}  // namespace

// One message for each kind and caption, in the order of each one's first; its texts joined by
// line breaks, each once.
std::vector<HeldMessages::Message> HeldMessages::together(const std::vector<Message>& messages) {
    std::vector<Message> joined;
    std::vector<QStringList> texts;
    for (const Message& m : messages) {
        size_t i = 0;
        while (i < joined.size() && (joined[i].kind != m.kind || joined[i].caption != m.caption))
            ++i;
        if (i == joined.size()) {
            joined.push_back(m);
            texts.emplace_back();
        }
        if (!texts[i].contains(m.text)) texts[i].push_back(m.text);
    }
    for (size_t i = 0; i < joined.size(); ++i) joined[i].text = texts[i].join("\r\n");
    return joined;
}

HeldMessages::HeldMessages(Shown shown) : shown_(shown), outer_(innermost) { innermost = this; }

void HeldMessages::endWith(MessageKind kind, const QString& text) { last_ = {{kind, text, {}}}; }

HeldMessages::~HeldMessages() {
    innermost = outer_;
    if (outer_) {
        // The outer work still holds its lock: these wait with its own.
        for (Message& m : messages_) outer_->messages_.push_back(std::move(m));
        for (Message& m : last_) outer_->messages_.push_back(std::move(m));
        for (auto& action : afterShown_) outer_->afterShown_.push_back(std::move(action));
        return;
    }
    try {
        showAll();
    } catch (...) {
        // A destructor never throws; the messages are lost rather than the work's own failure.
        return;
    }
    // Only once the work is over (its lock let go) and every box closed.
    for (auto& action : afterShown_) runQuietly(action);
}

void HeldMessages::showAll() {
    // Taken first: showing one runs an event loop, in which more may come.
    std::vector<Message> messages = std::move(messages_);
    messages_.clear();
    if (shown_ == Shown::Together) messages = together(messages);
    for (Message& m : last_) {
        // Joined to the box before only where that cannot put it before a box of another kind.
        Message* before = messages.empty() ? nullptr : &messages.back();
        if (shown_ == Shown::Together && before && before->kind == m.kind &&
            before->caption == m.caption)
            before->text += "\r\n" + m.text;
        else
            messages.push_back(std::move(m));
    }
    last_.clear();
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

void afterHeldMessages(std::function<void()> action) {
    if (!innermost)
        runQuietly(action);
    else
        innermost->afterShown_.push_back(std::move(action));
}

}  // namespace ui
