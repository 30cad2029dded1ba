/*
 * Strips control characters from text while keeping a cursor position in step, and hooks that
 * stripping onto the user's edits in one-line boxes. A paste then loses tabs and line breaks, and
 * the caret stays where the pasted text ended.
 */
#include "platform/ui/plain_text_box.h"

#include <QLineEdit>
#include <QString>

namespace ui {

QString withoutControlCharacters(const QString& text, int* cursor) {
    QString kept;
    kept.reserve(text.size());
    const auto control = [&](qsizetype i) { return text[i].category() == QChar::Other_Control; };
    // Stays -1 until the cursor's place in `kept` is found; a cursor at or past the end then falls
    // to the end of the result.
    qsizetype moved = -1;
    for (qsizetype i = 0; i < text.size();) {
        if (cursor && i == *cursor) moved = kept.size();
        if (!control(i)) {
            kept += text[i++];
            continue;
        }
        // For "A\t\tB" with the cursor at 2, between the tabs: the run is 1..3, a blank is put in,
        // and the cursor lands at 2, after the blank; a cursor at 1 was already placed at 1 by the
        // earlier check, before it.
        qsizetype end = i;
        while (end < text.size() && control(end)) ++end;
        // "GATE<tab>CODE" stays two words.
        if (i > 0 && end < text.size() && !text[i - 1].isSpace() && !text[end].isSpace())
            kept += ' ';
        if (cursor && *cursor > i && *cursor <= end) moved = kept.size();
        i = end;
    }
    if (cursor) *cursor = static_cast<int>(moved < 0 ? kept.size() : moved);
    return kept;
}

void dropControlCharacters(QLineEdit* box) {
    // Once per box, however many ways reach it.
    static const char* const kDropping = "dropsControlCharacters";
    // The property marks a box already hooked, so a second call connects nothing.
    if (box->property(kDropping).toBool()) return;
    box->setProperty(kDropping, true);
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        // The cursor stays after what was put in.
        int cursor = box->cursorPosition();
        const QString kept = withoutControlCharacters(text, &cursor);
        if (kept == text) return;
        box->setText(kept);
        // Still the user's edit, as the paste was.
        box->setModified(true);
        box->setCursorPosition(cursor);
    });
}

void dropControlCharactersIn(QWidget* area) {
    for (QLineEdit* box : area->findChildren<QLineEdit*>()) dropControlCharacters(box);
}

}  // namespace ui
