#include "app/ms_currency_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <functional>

#include "app/amount_text.h"
#include "platform/core/format_float.h"
#include "platform/core/number_format.h"

namespace {

constexpr QChar kDecimalSeparator('.');

bool hasSelection(const QLineEdit& edit) { return edit.hasSelectedText(); }

// What may stand in the box at all: the characters of an amount as typed or shown, and text put
// in more than one character at a time (a paste, a drop) only when the whole then reads as an
// amount.
// Such text with anything else is refused whole, never cut down to the digits in it; one key at
// a time has passed the key filter, and Backspace or Delete only take away.
class AmountCharacters : public QValidator {
  public:
    AmountCharacters(QLineEdit* box, std::function<void()> refused)
        : QValidator(box), refused_(std::move(refused)) {
        QObject::connect(box, &QLineEdit::textChanged, this,
                         [this](const QString& text) { before_ = text; });
    }

    State validate(QString& text, int&) const override {
        bool taken = true;
        for (QChar c : text)
            if (!(c >= '0' && c <= '9') && !QStringLiteral(".-$,() ").contains(c)) taken = false;
        // What the change put in: the text between what it kept at the start and at the end.
        qsizetype kept = 0;
        while (kept < text.size() && kept < before_.size() && text[kept] == before_[kept]) ++kept;
        qsizetype keptEnd = 0;
        while (keptEnd < text.size() - kept && keptEnd < before_.size() - kept &&
               text[text.size() - 1 - keptEnd] == before_[before_.size() - 1 - keptEnd])
            ++keptEnd;
        double amount = 0;
        if (taken && text.size() - kept - keptEnd > 1) taken = readAmount(text, amount);
        if (taken) return Acceptable;
        refused_();
        return Invalid;
    }

  private:
    std::function<void()> refused_;
    // The text the box held before the change being validated.
    QString before_;
};

}  // namespace

bool readAmount(const QString& text, double& amount) {
    QString kept = text;
    kept.remove('$').remove(',').remove(' ');
    bool negative = false;
    if (kept.startsWith('(') && kept.endsWith(')')) {
        negative = true;
        kept = kept.mid(1, kept.size() - 2);
    } else if (kept.count('-') == 1) {
        // The minus goes before the first digit or just after it, as the box takes it.
        negative = true;
        kept.remove('-');
    }
    if (kept.isEmpty()) kept = "0";
    for (QChar c : kept)
        if (!(c >= '0' && c <= '9') && c != kDecimalSeparator) return false;
    double value = 0;
    if (kept == kDecimalSeparator || kept.count(kDecimalSeparator) > 1 ||
        !numbers::TryStrToFloat(kept.toStdString(), value))
        return false;
    amount = negative ? -value : value;
    return true;
}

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
        if (readAmount(text, amount)) TextToValue(text);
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
    if (!readAmount(text, amount)) {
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
    const QString typed = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const int key = event->key();
    const bool modifierAlone = key == Qt::Key_Control || key == Qt::Key_Shift ||
                               key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if ((typed.isEmpty() && !shortcut) || modifierAlone) {
        QLineEdit::keyPressEvent(event);  // caret movement and Delete are no characters
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->ignore();  // the window's Cancel
        return;
    }
    // Every other key is a character; one that is refused goes nowhere, with a beep; Enter is
    // consumed.
    event->accept();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    if (shortcut || typed.size() != 1 || !acceptKey(typed.front())) {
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
    const int selLength = hasSelection(*this) ? selectedText().size() : 0;
    if (key == '-' && (current.contains('-') || selStart > 1)) return false;
    if (key == kDecimalSeparator && current.contains(kDecimalSeparator)) return false;

    const QString result = current.left(selStart) + key + current.mid(selStart + selLength);
    const int point = result.indexOf(kDecimalSeparator);
    if (point >= 0 && result.size() - point - 1 > decimalPlaces_) return false;
    TextToValue(result);
    return true;
}
