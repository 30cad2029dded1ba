/*
 * Sends every modal call to the installed implementation, or to a Qt one built on first use when
 * none is installed. Messages go to holdMessage first and are shown at once only when it does not
 * take them; questions and dialogs first show whatever is held, so held messages appear before
 * them.
 */
#include "platform/ui/user_dialogs.h"

#include "platform/ui/held_messages.h"
#include "platform/ui/qt_user_dialogs.h"

namespace ui {
namespace {

// Not owned; setUserDialogs swaps it.
UserDialogs* installed = nullptr;

}  // namespace

UserDialogs& userDialogs() {
    if (installed) return *installed;
    // Built only when first needed with nothing installed.
    static QtUserDialogs qt;
    return qt;
}

UserDialogs* setUserDialogs(UserDialogs* dialogs) {
    UserDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

void information(const QString& text, const QString& caption) {
    if (!holdMessage(MessageKind::Information, text, caption))
        userDialogs().showMessage(MessageKind::Information, text, caption);
}

void warning(const QString& text, const QString& caption) {
    if (!holdMessage(MessageKind::Warning, text, caption))
        userDialogs().showMessage(MessageKind::Warning, text, caption);
}

void error(const QString& text, const QString& caption) {
    if (!holdMessage(MessageKind::Error, text, caption))
        userDialogs().showMessage(MessageKind::Error, text, caption);
}

bool askYesNo(const QString& text, const QString& caption) {
    showHeldMessages();
    return userDialogs().askYesNo(text, caption);
}

std::optional<bool> askYesNoCancel(const QString& text, const QString& caption) {
    showHeldMessages();
    return userDialogs().askYesNoCancel(text, caption);
}

int runDialog(QDialog& dialog) {
    showHeldMessages();
    return userDialogs().runDialog(dialog);
}

}  // namespace ui
