#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "platform/ui/user_dialogs.h"

namespace ui {

// The test stand-in for the user: answers every message, question and dialog from a queue of
// expectations given beforehand, in order. A message that does not match the next expectation
// (or comes when none is left) fails the running test and is answered with No / Rejected /
// Cancel. While it lives it is the implementation in force; its destruction restores the one
// before it and fails the test when expectations were left unused.
class ScriptedUserDialogs final : public UserDialogs {
  public:
    // Fills or reads the dialog's controls (found by object name) and returns its result.
    using DialogAnswer = std::function<int(QDialog&)>;

    ScriptedUserDialogs();
    ~ScriptedUserDialogs() override;
    ScriptedUserDialogs(const ScriptedUserDialogs&) = delete;
    ScriptedUserDialogs& operator=(const ScriptedUserDialogs&) = delete;

    // The next message box is of this kind with exactly this text.
    ScriptedUserDialogs& expectMessage(MessageKind kind, const QString& text);
    // The next is a Yes/No question with exactly this text; answered Yes or No.
    ScriptedUserDialogs& expectQuestion(const QString& text, bool yes);
    // The next is a Yes/No/Cancel question with exactly this text, answered Cancel.
    ScriptedUserDialogs& expectQuestionCancelled(const QString& text);
    // The next is the dialog with this object name (any dialog when empty).
    ScriptedUserDialogs& expectDialog(const QString& objectName, DialogAnswer answer);
    // The next is an input box with this prompt; nothing stands for Cancel.
    ScriptedUserDialogs& expectInput(const QString& prompt, std::optional<QString> answer);
    // The next is a file-open box; an empty answer stands for Cancel.
    ScriptedUserDialogs& expectOpenFile(const QString& answer);
    // The next is a file-save box offering exactly `proposed`; an empty answer stands for
    // Cancel.
    ScriptedUserDialogs& expectSaveFile(const QString& proposed, const QString& answer);

    // Everything shown so far, one line each: "Information: text", "Question: text",
    // "Dialog: name", "Input: prompt", "OpenFile: caption", "SaveFile: proposed".
    const QStringList& shown() const { return shown_; }
    // Expectations not used yet.
    int pending() const { return static_cast<int>(script_.size()); }

    void showMessage(MessageKind kind, const QString& text, const QString& caption) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    std::optional<bool> askYesNoCancel(const QString& text, const QString& caption) override;
    int runDialog(QDialog& dialog) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& proposed) override;
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& proposed, const QString& filter,
                         const QString& defaultSuffix) override;

  private:
    enum class Kind { Information, Warning, Error, Question, Dialog, Input, OpenFile, SaveFile };
    struct Step {
        Kind kind;
        QString text;  // message, question, object name, prompt or proposed file
        bool yes = false;
        bool cancel = false;  // a question answered Cancel
        DialogAnswer dialog;
        std::optional<QString> answer;
    };

    // Takes the next step when it is of `kind` with `text`; else fails the test.
    std::optional<Step> take(Kind kind, const QString& text);
    static QString describe(Kind kind, const QString& text);

    std::deque<Step> script_;
    QStringList shown_;
    UserDialogs* previous_;
};

}  // namespace ui
