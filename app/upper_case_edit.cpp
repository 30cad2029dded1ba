#include "app/upper_case_edit.h"

#include <QLineEdit>

QLineEdit* upperCaseEdit(QWidget* owner, const char* name, int maxLength) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    if (maxLength) edit->setMaxLength(maxLength);
    makeUpperCase(edit);
    return edit;
}

void makeUpperCase(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}
