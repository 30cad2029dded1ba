/*
 * Number boxes take only digit text through a named regular-expression validator.
 * checkWholeNumbers later finds them by that validator's name, reads each shown one through
 * wholeNumberIn and reports the first failure in an error box.
 */
#include "app/number_box.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <exception>

#include "app/whole_number.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace {

// The validators' names tell a number box, and whether it groups its digits.
constexpr const char* kWhole = "wholeNumber";
constexpr const char* kGrouped = "groupedNumber";

}  // namespace

void takeWholeNumbers(QLineEdit* box, bool thousands) {
    static const QRegularExpression kWholeDigits(QStringLiteral("-?[0-9]*"));
    static const QRegularExpression kGroupedDigits(QStringLiteral("-?[0-9,]*"));
    auto* validator =
        new QRegularExpressionValidator(thousands ? kGroupedDigits : kWholeDigits, box);
    // checkWholeNumbers recognizes a number box only by this name, and reads it with grouping when
    // the name is kGrouped.
    validator->setObjectName(thousands ? kGrouped : kWhole);
    box->setValidator(validator);
}

bool checkWholeNumbers(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        const QValidator* validator = box->validator();
        if (!validator || !box->isVisibleTo(window)) continue;
        const QString kind = validator->objectName();
        if (kind != kWhole && kind != kGrouped) continue;
        try {
            (void)wholeNumberIn(box, kind == kGrouped);
        } catch (const std::exception& e) {
            // wholeNumberIn has already put the focus into the failing box, and checking stops at
            // this first one.
            ui::error(ui::fromAnsi(e.what()));
            return false;
        }
    }
    return true;
}

int wholeNumberIn(QLineEdit* box, bool thousands) {
    try {
        return wholeNumber(box->text(), thousands);
    } catch (...) {
        // Any failure first puts the focus into the box, then goes on unchanged to the caller.
        box->setFocus();
        throw;
    }
}
