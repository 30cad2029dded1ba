#pragma once

#include <QColor>
#include <QLineEdit>

// How typed digits become the amount.
enum TInputStyle { isNormal, isNoDecimal, isCombo };

// The program's money box: holds an amount (Value), shows it through a number picture in one
// colour for amounts of zero and more and another below zero, lets only an amount be typed,
// and reads the amount back from the text when the user leaves it.
class TmsCurrencyEdit : public QLineEdit {
    Q_OBJECT

  public:
    static constexpr const char* kDefaultDisplayFormat = "$,0.00;($,0.00)";

    explicit TmsCurrencyEdit(QWidget* owner = nullptr);

    double Value() const { return value_; }
    void setValue(double value);
    QString DisplayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);
    quint16 DecimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(quint16 places);
    QColor PosColor() const { return posColor_; }
    void setPosColor(const QColor& color);
    QColor NegColor() const { return negColor_; }
    void setNegColor(const QColor& color);
    TInputStyle InputStyle() const { return inputStyle_; }
    void setInputStyle(TInputStyle style) { inputStyle_ = style; }

    // Text := Value through DisplayFormat, in PosColor or NegColor.
    void ShowValue();
    // Reads an amount from a text into Value (the text is not changed). A text that holds no
    // amount beeps and leaves Value as it was.
    void TextToValue(const QString& text);

  signals:
    // A key, a paste or a drop the box did not take; the box has beeped.
    void refused();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Whether a typed character may go into the box; may update Value.
    bool acceptKey(QChar key);
    // Beeps and says so (refused).
    void refuse();

    QString displayFormat_ = kDefaultDisplayFormat;
    double value_ = 0;
    quint16 decimalPlaces_ = 2;
    QColor posColor_;
    QColor negColor_ = Qt::red;
    TInputStyle inputStyle_ = isNormal;
    // The click that brought the focus would place the caret: the amount stays selected.
    bool selectOnClick_ = false;
};
