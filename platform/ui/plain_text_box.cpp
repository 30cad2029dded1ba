#include "platform/ui/plain_text_box.h"

#include <QLineEdit>
#include <QString>

namespace ui {

QString withoutControlCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) kept += c;
    return kept;
}

void dropControlCharacters(QLineEdit* box) {
    // Once per box, however many ways reach it.
    static const char* const kDropping = "dropsControlCharacters";
    if (box->property(kDropping).toBool()) return;
    box->setProperty(kDropping, true);
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString kept = withoutControlCharacters(text);
        if (kept.size() == text.size()) return;
        // The cursor stays after what was put in, less what was dropped before it.
        const int before =
            static_cast<int>(withoutControlCharacters(text.left(box->cursorPosition())).size());
        box->setText(kept);
        box->setCursorPosition(before);
    });
}

void dropControlCharactersIn(QWidget* area) {
    for (QLineEdit* box : area->findChildren<QLineEdit*>()) dropControlCharacters(box);
}

}  // namespace ui
