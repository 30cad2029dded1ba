#pragma once

#include <QString>
#include <optional>

class QDialog;

namespace ui {

enum class MessageKind { Information, Warning, Error };

// The one way the program talks to the user modally: message boxes, Yes/No questions, input
// boxes, file-open boxes and its own dialogs. The program uses the Qt implementation; tests put
// a script of answers in its place, so nothing in the program calls QMessageBox or
// QDialog::exec directly. Texts are passed as the program wrote them ("\r\n" included).
class UserDialogs {
  public:
    virtual ~UserDialogs() = default;

    // A message box with one OK button; returns when the user has closed it. An empty caption
    // stands for the application's title.
    virtual void showMessage(MessageKind kind, const QString& text, const QString& caption) = 0;

    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
    // A question with the buttons Yes, No and Cancel: true for Yes, false for No, nothing for
    // Cancel or a box closed otherwise. A user who cannot cancel answers it as askYesNo.
    virtual std::optional<bool> askYesNoCancel(const QString& text, const QString& caption) {
        return askYesNo(text, caption);
    }

    // Shows `dialog` modally and returns its result (QDialog::Accepted, QDialog::Rejected or
    // the code the dialog ended with).
    virtual int runDialog(QDialog& dialog) = 0;

    // An input box: the typed text on OK, nothing on Cancel.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& proposed) = 0;

    // The file-open box: the chosen file, or an empty text when the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder,
                                 const QString& filter) = 0;

    // The file-save box, offering `proposed`; a name typed without an extension gets
    // `defaultSuffix`. The chosen file, or an empty text when the user cancelled.
    virtual QString saveFileName(const QString& caption, const QString& proposed,
                                 const QString& filter, const QString& defaultSuffix) = 0;
};

// The implementation in force: the one set by setUserDialogs, else the Qt one.
UserDialogs& userDialogs();

// Puts `dialogs` in force (not owned) and returns the one it replaces; nullptr restores Qt's.
UserDialogs* setUserDialogs(UserDialogs* dialogs);

// Shorthands for the implementation in force.
void information(const QString& text, const QString& caption = {});
void warning(const QString& text, const QString& caption = {});
void error(const QString& text, const QString& caption = {});
bool askYesNo(const QString& text, const QString& caption = {});
std::optional<bool> askYesNoCancel(const QString& text, const QString& caption = {});
int runDialog(QDialog& dialog);

}  // namespace ui
