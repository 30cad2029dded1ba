/*
 * Makes line edits capitalize what the user types while keeping the caret and the modified flag,
 * and builds such edits together with the start-and-tooltip display.
 */
#include "platform/ui/upper_case.h"

#include <QLineEdit>

#include "platform/ui/whole_text.h"

namespace ui {

void makeUpperCase(QLineEdit* edit) {
    // textEdited fires only for user edits, so the setText below does not trigger this handler
    // again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        // Still the user's edit, though setText counts it as the program's.
        edit->setModified(true);
        edit->setCursorPosition(cursor);
    });
}

QLineEdit* upperCaseEdit(QWidget* owner, const char* name, int maxLength) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    makeUpperCase(edit);
    showStartAndWhole(edit);
    return edit;
}

}  // namespace ui
