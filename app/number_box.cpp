#include "app/number_box.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "app/whole_number.h"

void takeWholeNumbers(QLineEdit* box, bool thousands) {
    static const QRegularExpression kWhole(QStringLiteral("-?[0-9]*"));
    static const QRegularExpression kGrouped(QStringLiteral("-?[0-9,]*"));
    box->setValidator(new QRegularExpressionValidator(thousands ? kGrouped : kWhole, box));
}

int wholeNumberIn(QLineEdit* box, bool thousands) {
    try {
        return wholeNumber(box->text(), thousands);
    } catch (...) {
        box->setFocus();
        throw;
    }
}
