#include "platform/ui/whole_text.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

namespace ui {

void showStartAndWhole(QLineEdit* box) {
    // Once per box, however many ways reach it.
    static const char* const kShown = "showsStartAndWhole";
    if (box->property(kShown).toBool()) return;
    box->setProperty(kShown, true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        box->setToolTip(text);
        // A value the program shows, not one being typed.
        if (!box->hasFocus() && !box->isModified()) box->setCursorPosition(0);
    });
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] { box->setCursorPosition(0); });
}

void showStartAndWholeIn(QWidget* area) {
    for (QLineEdit* box : area->findChildren<QLineEdit*>()) {
        QWidget* owner = box->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)) continue;
        showStartAndWhole(box);
    }
}

int widthForCharacters(const QLineEdit* box, int characters) {
    // Capitals are as wide as a digit or wider; their average stands for a typical value.
    static const QString kCapitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const int capitals = box->fontMetrics().horizontalAdvance(kCapitals);
    // The frame and the text's margins of a line edit.
    constexpr int kMargins = 12;
    return (capitals * characters + kCapitals.size() - 1) / kCapitals.size() + kMargins;
}

}  // namespace ui
