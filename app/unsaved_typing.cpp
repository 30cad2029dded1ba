/*
 * Tracks unsaved typing on a tab through one flag the caller owns: watchTyping sets it from edit
 * signals that only user actions emit, and settleTyping reads it and, through askToSaveTyping,
 * asks whether to save before the tab's boxes are refilled.
 */
#include "app/unsaved_typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/reported.h"
#include "platform/ui/user_dialogs.h"

void watchTyping(QWidget* tab, bool& typed) {
    // The lambda holds a reference to the caller's flag, so `typed` must outlive the tab, whose
    // destruction ends these connections.
    const auto mark = [&typed] { typed = true; };
    for (QLineEdit* box : tab->findChildren<QLineEdit*>())
        QObject::connect(box, &QLineEdit::textEdited, tab, mark);
    for (QComboBox* list : tab->findChildren<QComboBox*>())
        QObject::connect(list, &QComboBox::activated, tab, mark);
    for (QCheckBox* tick : tab->findChildren<QCheckBox*>())
        QObject::connect(tick, &QCheckBox::clicked, tab, mark);
}

bool askToSaveTyping(const std::function<bool()>& save) {
    const std::optional<bool> yes = ui::askYesNoCancel("Save Changes?");
    if (!yes) return false;
    // No returns true at once without calling save; Yes returns whatever save reports.
    return !*yes || save();
}

bool settleTyping(bool& typed, const std::function<void()>& save) {
    if (!typed) return true;
    if (!askToSaveTyping([&save] { return reported(save); })) return false;
    // Cleared only after No or a successful save, so a cancel or failed save leaves the flag set.
    typed = false;
    return true;
}
