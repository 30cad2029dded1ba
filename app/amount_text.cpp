#include "app/amount_text.h"

#include <QRegularExpression>
#include <QString>

#include "platform/core/number_format.h"

namespace {

constexpr double kLargestAmount = 1e13;

QRegularExpression amountPattern(int places) {
    // Whole part grouped in threes or not grouped; the sign and "$" before it or parentheses
    // around it.
    const QString number =
        QStringLiteral(R"((?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\.[0-9]{0,%1})?)").arg(places);
    return QRegularExpression(QStringLiteral(R"(^ *(?:\(\$?%1\)|(?:-?\$?|\$-)%1) *$)").arg(number));
}

}  // namespace

AmountReading readAmountText(const QString& text, double& amount, int places) {
    static const QRegularExpression two = amountPattern(2);
    const QRegularExpression pattern = places == 2 ? two : amountPattern(places);
    const QRegularExpressionMatch match =
        pattern.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    const bool digits = text.contains(QRegularExpression("[0-9]"));
    const bool blank = text.trimmed().isEmpty();
    if (!match.hasMatch() || (!digits && !blank))
        return match.hasMatch() || match.hasPartialMatch() ? AmountReading::Partial
                                                           : AmountReading::NoAmount;
    QString kept;
    for (QChar c : text)
        if ((c >= '0' && c <= '9') || c == '.') kept += c;
    double value = 0;
    if (!kept.isEmpty() && !numbers::TryStrToFloat(kept.toStdString(), value))
        return AmountReading::NoAmount;
    // Beyond what a money column stores to the cent: the box would show one amount and the
    // save store another, or fail.
    if (value >= kLargestAmount) return AmountReading::NoAmount;
    amount = text.contains('-') || text.contains('(') ? -value : value;
    return AmountReading::Amount;
}

bool readAmount(const QString& text, double& amount, int places) {
    return readAmountText(text, amount, places) == AmountReading::Amount;
}
