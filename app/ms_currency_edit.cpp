#include "app/ms_currency_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <functional>

#include "app/amount_text.h"
#include "platform/core/format_float.h"

namespace {

constexpr QChar kDecimalSeparator('.');

bool hasSelection(const QLineEdit& edit) { return edit.hasSelectedText(); }

// The text with its thousands separators dropped when typing broke their grouping and the text
// reads without them ("$1,2344.50" after a digit typed into "$1,234.50").
bool regroup(QString& text, int& cursor, int places, bool partialTaken) {
    double amount = 0;
    QString plain = text;
    plain.remove(',');
    const AmountReading reading = readAmountText(plain, amount, places);
    if (reading == AmountReading::NoAmount || (reading == AmountReading::Partial && !partialTaken))
        return false;
    cursor -= static_cast<int>(text.left(cursor).count(','));
    text = plain;
    return true;
}

// What may stand in the box: a change that puts in more than one character (a paste, a drop)
// is taken only when the text then reads as an amount, and is otherwise refused whole, never
// cut down to the digits in it; one key at a time has passed the key filter, and what only
// takes away (Backspace, Delete, a cut) is taken.
class AmountCharacters : public QValidator {
  public:
    AmountCharacters(TmsCurrencyEdit* box, std::function<void()> refused)
        : QValidator(box), box_(box), refused_(std::move(refused)) {
        QObject::connect(box, &QLineEdit::textChanged, this,
                         [this](const QString& text) { before_ = text; });
    }

    State validate(QString& text, int& cursor) const override {
        // What the change put in: the text between what it kept at the start and at the end.
        qsizetype kept = 0;
        while (kept < text.size() && kept < before_.size() && text[kept] == before_[kept]) ++kept;
        qsizetype keptEnd = 0;
        while (keptEnd < text.size() - kept && keptEnd < before_.size() - kept &&
               text[text.size() - 1 - keptEnd] == before_[before_.size() - 1 - keptEnd])
            ++keptEnd;
        const QString putIn = text.mid(kept, text.size() - kept - keptEnd);
        const int places = box_->DecimalPlaces();
        double amount = 0;
        const AmountReading reading = readAmountText(text, amount, places);
        const bool typing = putIn.size() <= 1;
        if (reading == AmountReading::Amount || (typing && reading == AmountReading::Partial))
            return Acceptable;
        // A paste must be an amount itself to go in beside what the box holds.
        if ((typing || readAmount(putIn, amount, places)) && regroup(text, cursor, places, typing))
            return Acceptable;
        if (putIn.isEmpty()) return Acceptable;
        refused_();
        return Invalid;
    }

  private:
    TmsCurrencyEdit* box_;
    std::function<void()> refused_;
    // The text the box held before the change being validated.
    QString before_;
};

}  // namespace

TmsCurrencyEdit::TmsCurrencyEdit(QWidget* owner) : QLineEdit(owner) {
    resize(121, 18);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    posColor_ = palette().color(QPalette::Text);
    ShowValue();
    setValidator(new AmountCharacters(this, [this] { refuse(); }));
    // An edit that is no key of its own (Backspace, Delete, a paste, a cut) is taken at once
    // too when the text reads as an amount; one that does not waits for the leaving.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        double amount = 0;
        if (readAmount(text, amount, decimalPlaces_)) TextToValue(text);
    });
}

void TmsCurrencyEdit::refuse() {
    QApplication::beep();
    emit refused();
}

void TmsCurrencyEdit::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    ShowValue();
}

void TmsCurrencyEdit::setDisplayFormat(const QString& format) {
    if (format == displayFormat_) return;
    displayFormat_ = format;
    ShowValue();
}

void TmsCurrencyEdit::setDecimalPlaces(quint16 places) {
    if (places == decimalPlaces_) return;
    decimalPlaces_ = places;
    ShowValue();
}

void TmsCurrencyEdit::setPosColor(const QColor& color) {
    if (color == posColor_) return;
    posColor_ = color;
    ShowValue();
}

void TmsCurrencyEdit::setNegColor(const QColor& color) {
    if (color == negColor_) return;
    negColor_ = color;
    ShowValue();
}

void TmsCurrencyEdit::ShowValue() {
    setText(QString::fromStdString(numbers::FormatFloat(displayFormat_.toStdString(), value_)));
    QPalette p = palette();
    p.setColor(QPalette::Text, value_ >= 0 ? posColor_ : negColor_);
    setPalette(p);
}

void TmsCurrencyEdit::TextToValue(const QString& text) {
    double amount = 0;
    if (!readAmount(text, amount, decimalPlaces_)) {
        QApplication::beep();
        return;
    }
    // Typed digits without a point are cents under isNoDecimal and isCombo. A text with a point
    // (the shown amount, or a pasted one) is read as it stands under both: reading the shown
    // "$12.34" as cents would shrink the amount each time the user passes through the box.
    if (inputStyle_ != isNormal && !text.contains(kDecimalSeparator)) amount /= 100;
    value_ = amount;
}

void TmsCurrencyEdit::focusInEvent(QFocusEvent* event) {
    selectAll();
    QLineEdit::focusInEvent(event);
    // QLineEdit keeps the selection only for keyboard focus; a click places the caret after.
    selectAll();
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TmsCurrencyEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) selectAll();
}

void TmsCurrencyEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (!selectOnClick_) return;
    selectOnClick_ = false;
    selectAll();
}

void TmsCurrencyEdit::focusOutEvent(QFocusEvent* event) {
    // The box's own pop-up menu keeps the edit going (Paste must reach the typed text).
    if (event->reason() != Qt::PopupFocusReason) {
        TextToValue(text());
        // A switch of windows (or a box shown over this one) leaves what was typed on screen;
        // leaving the box shows the amount taken.
        if (event->reason() != Qt::ActiveWindowFocusReason) ShowValue();
    }
    QLineEdit::focusOutEvent(event);
}

void TmsCurrencyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        event->ignore();  // the window's Cancel
        return;
    }
    // Enter is consumed: the box stays one line.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return event->accept();
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (command || typed.size() != 1 || !typed.front().isPrint()) {
        // Editing keys and shortcuts (copy, cut, paste, undo, Delete, the caret's moves) work as
        // in any text box; what they put in passes the box's validator.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A character: one that cannot stand in an amount here goes nowhere, with a beep.
    event->accept();
    if (!acceptKey(typed.front())) {
        refuse();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TmsCurrencyEdit::acceptKey(QChar key) {
    const bool digit = key >= '0' && key <= '9';
    if (!digit && key != '-' && key != kDecimalSeparator) return false;
    if (key == kDecimalSeparator && inputStyle_ == isNoDecimal) return false;

    const QString current = text();
    const int selStart = hasSelection(*this) ? selectionStart() : cursorPosition();
    const int selLength = hasSelection(*this) ? static_cast<int>(selectedText().size()) : 0;
    // One sign and one point, wherever the selection stands; the sign only at the start or
    // after the "$".
    if (key == '-' && (current.contains('-') || selStart > 1)) return false;
    if (key == kDecimalSeparator && current.contains(kDecimalSeparator)) return false;
    QString result = current.left(selStart) + key + current.mid(selStart + selLength);
    double amount = 0;
    int cursor = selStart + 1;
    if (readAmountText(result, amount, decimalPlaces_) == AmountReading::NoAmount &&
        !regroup(result, cursor, decimalPlaces_, true))
        return false;
    if (readAmount(result, amount, decimalPlaces_)) TextToValue(result);
    return true;
}
