#pragma once

#include <QStringList>

#include "platform/ui/user_dialogs.h"

namespace ui {

// A user without a window, for programs that run without one (benchmarks, a second
// workstation in the tests): every message is kept, every question answered No, every dialog,
// input box and file box cancelled. While it lives it is the implementation in force. A test's
// user who answers otherwise overrides the answers it changes.
class SilentUserDialogs : public UserDialogs {
  public:
    SilentUserDialogs() : previous_(setUserDialogs(this)) {}
    ~SilentUserDialogs() override { setUserDialogs(previous_); }
    SilentUserDialogs(const SilentUserDialogs&) = delete;
    SilentUserDialogs& operator=(const SilentUserDialogs&) = delete;

    // The texts of the messages shown so far.
    const QStringList& messages() const { return messages_; }

    void showMessage(MessageKind, const QString& text, const QString&) override {
        messages_.append(text);
    }
    bool askYesNo(const QString&, const QString&) override { return false; }
    int runDialog(QDialog&) override { return 0; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }

  private:
    QStringList messages_;
    UserDialogs* previous_;
};

}  // namespace ui
