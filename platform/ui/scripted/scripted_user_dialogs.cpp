/*
 * A test implementation of the dialogs that checks each call against a queue of steps given
 * beforehand by the expect methods. take does the matching and logs every call into shown_, and
 * each override turns the matched step into its answer. The constructor puts itself in force
 * through setUserDialogs; the destructor restores the previous one and reports leftover steps as
 * non-fatal test failures.
 */
#include "platform/ui/scripted/scripted_user_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>

namespace ui {
namespace {

// Ordered as the Kind enumerators, which index it.
const char* kindName(int kind) {
    static const char* const names[] = {"Information", "Warning", "Error",    "Question",
                                        "Dialog",      "Input",   "OpenFile", "SaveFile"};
    return names[kind];
}

}  // namespace

ScriptedUserDialogs::ScriptedUserDialogs() : previous_(setUserDialogs(this)) {}

ScriptedUserDialogs::~ScriptedUserDialogs() {
    setUserDialogs(previous_);
    for (const Step& step : script_)
        ADD_FAILURE() << "expected but never shown: "
                      << describe(step.kind, step.text).toStdString();
}

QString ScriptedUserDialogs::describe(Kind kind, const QString& text) {
    return QString::fromLatin1(kindName(static_cast<int>(kind))) + ": " + text;
}

ScriptedUserDialogs& ScriptedUserDialogs::expectMessage(MessageKind kind, const QString& text) {
    // Information, and any other kind, is expected as an Information box.
    Kind k = kind == MessageKind::Warning ? Kind::Warning
             : kind == MessageKind::Error ? Kind::Error
                                          : Kind::Information;
    script_.push_back({k, text, false, false, {}, {}});
    return *this;
}

ScriptedUserDialogs& ScriptedUserDialogs::expectQuestion(const QString& text, bool yes) {
    script_.push_back({Kind::Question, text, yes, false, {}, {}});
    return *this;
}

ScriptedUserDialogs& ScriptedUserDialogs::expectQuestionCancelled(const QString& text) {
    script_.push_back({Kind::Question, text, false, true, {}, {}});
    return *this;
}

ScriptedUserDialogs& ScriptedUserDialogs::expectDialog(const QString& objectName,
                                                       DialogAnswer answer) {
    script_.push_back({Kind::Dialog, objectName, false, false, std::move(answer), {}});
    return *this;
}

ScriptedUserDialogs& ScriptedUserDialogs::expectInput(const QString& prompt,
                                                      std::optional<QString> answer) {
    script_.push_back({Kind::Input, prompt, false, false, {}, std::move(answer)});
    return *this;
}

ScriptedUserDialogs& ScriptedUserDialogs::expectOpenFile(const QString& answer) {
    script_.push_back({Kind::OpenFile, {}, false, false, {}, answer});
    return *this;
}

ScriptedUserDialogs& ScriptedUserDialogs::expectSaveFile(const QString& proposed,
                                                         const QString& answer) {
    script_.push_back({Kind::SaveFile, proposed, false, false, {}, answer});
    return *this;
}

std::optional<ScriptedUserDialogs::Step> ScriptedUserDialogs::take(Kind kind, const QString& text) {
    // Logged before matching, so shown() lists mismatched calls too.
    shown_.append(describe(kind, text));
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << describe(kind, text).toStdString();
        return std::nullopt;
    }
    const Step& next = script_.front();
    // An expected dialog without a name matches any dialog, and a file-open box never compares its
    // caption.
    bool anyText = (kind == Kind::Dialog && next.text.isEmpty()) || kind == Kind::OpenFile;
    // A mismatched step stays at the front, so later calls are checked against it and the
    // destructor reports it if nothing takes it.
    if (next.kind != kind || (!anyText && next.text != text)) {
        ADD_FAILURE() << "unexpected " << describe(kind, text).toStdString() << "\n  expected "
                      << describe(next.kind, next.text).toStdString();
        return std::nullopt;
    }
    // Copied before pop_front, which would leave `next` dangling.
    Step step = next;
    script_.pop_front();
    return step;
}

void ScriptedUserDialogs::showMessage(MessageKind kind, const QString& text, const QString&) {
    take(kind == MessageKind::Warning ? Kind::Warning
         : kind == MessageKind::Error ? Kind::Error
                                      : Kind::Information,
         text);
}

bool ScriptedUserDialogs::askYesNo(const QString& text, const QString&) {
    std::optional<Step> step = take(Kind::Question, text);
    // A step queued by expectQuestionCancelled here fails the test and answers No, since its `yes`
    // is false.
    if (step && step->cancel)
        ADD_FAILURE() << "a Yes/No question has no Cancel: " << text.toStdString();
    return step && step->yes;
}

std::optional<bool> ScriptedUserDialogs::askYesNoCancel(const QString& text, const QString&) {
    std::optional<Step> step = take(Kind::Question, text);
    // A Cancel step gives no answer; a failed match gives false, which is No.
    if (step && step->cancel) return std::nullopt;
    return step && step->yes;
}

int ScriptedUserDialogs::runDialog(QDialog& dialog) {
    std::optional<Step> step = take(Kind::Dialog, dialog.objectName());
    // With no matching step, or a step without an answer function, the dialog is Rejected.
    int result = step && step->dialog ? step->dialog(dialog) : QDialog::Rejected;
    // done() ends the dialog as exec() would: result set, finished/accepted/rejected emitted.
    dialog.done(result);
    return result;
}

std::optional<QString> ScriptedUserDialogs::inputText(const QString&, const QString& prompt,
                                                      const QString&) {
    std::optional<Step> step = take(Kind::Input, prompt);
    // A failed match gives no answer, which is Cancel.
    return step ? step->answer : std::nullopt;
}

QString ScriptedUserDialogs::openFileName(const QString& caption, const QString&, const QString&) {
    std::optional<Step> step = take(Kind::OpenFile, caption);
    return step && step->answer ? *step->answer : QString();
}

QString ScriptedUserDialogs::saveFileName(const QString&, const QString& proposed, const QString&,
                                          const QString&) {
    std::optional<Step> step = take(Kind::SaveFile, proposed);
    // A failed match gives an empty name, which is Cancel.
    return step && step->answer ? *step->answer : QString();
}

}  // namespace ui
