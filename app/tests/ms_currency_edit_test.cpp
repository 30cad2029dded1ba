/*
 * Tests a money text box through a real, active window: how the amount is formatted and coloured,
 * which keys it lets through, how it reads an amount when focus leaves, and how it handles clicks,
 * pastes and the usual editing keys. A fixture builds a form with two such boxes, so each test can
 * enter the first box and leave it by focusing the second. Key and paste cases are run in a loop,
 * each from a reset value, with a signal spy counting the refusals (beeps). The clipboard is
 * shared by the cases, so the order of the key cases matters.
 */
#include "app/ms_currency_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/core/format_float.h"
#include "support/qt_app.h"

namespace ms_currency_edit_test {

namespace {

// A form with two money boxes, so that focus can move from one to the other.
class MoneyEdit : public ::testing::Test {
  protected:
    // Widgets need an application object before any is built, so one is made for the whole suite.
    static void SetUpTestSuite() { qtApp(); }

    // The form must be the active window so that focus changes deliver real focus-in and focus-out
    // events; it ends with focus on the second box, so each test's first enter() is a true entry.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form);
        edit = new TmsCurrencyEdit(&form);
        other = new TmsCurrencyEdit(&form);
        layout->addWidget(edit);
        layout->addWidget(other);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        leave();
        ASSERT_TRUE(other->hasFocus());
    }

    // The tab reason is how a user moves between fields; entering this way is what selects the
    // whole text.
    void enter(TmsCurrencyEdit* box) { box->setFocus(Qt::TabFocusReason); }
    void leave() { other->setFocus(Qt::TabFocusReason); }
    // The colour the text is drawn in; the box switches it between PosColor and NegColor by the
    // sign of the amount.
    QColor shownColor() const { return edit->palette().color(QPalette::Text); }

    QWidget form;
    TmsCurrencyEdit* edit = nullptr;
    TmsCurrencyEdit* other = nullptr;
};

// A box built alone has the defaults: "$0.00", value 0, right aligned and red for negatives. A
// negative amount shows in parentheses, e.g. -1234.5 as "($1,234.50)", and setNegColor recolours
// an amount already shown. The format "0.000" drops the dollar sign.
TEST_F(MoneyEdit, ShowsTheAmountFormattedAndColoured) {
    TmsCurrencyEdit fresh;
    EXPECT_EQ(fresh.text(), "$0.00");
    EXPECT_EQ(fresh.Value(), 0);
    EXPECT_EQ(fresh.size(), QSize(121, 18));
    EXPECT_TRUE(fresh.alignment() & Qt::AlignRight);
    EXPECT_EQ(fresh.NegColor(), QColor(Qt::red));
    EXPECT_EQ(fresh.PosColor(), fresh.palette().color(QPalette::Text));

    const QColor pos = edit->PosColor();
    edit->setValue(1234.5);
    EXPECT_EQ(edit->text(), "$1,234.50");
    EXPECT_EQ(shownColor(), pos);
    edit->setValue(-1234.5);
    EXPECT_EQ(edit->text(), "($1,234.50)");
    EXPECT_EQ(shownColor(), QColor(Qt::red));
    edit->setNegColor(Qt::magenta);
    EXPECT_EQ(shownColor(), QColor(Qt::magenta));
    edit->setValue(0);
    EXPECT_EQ(edit->text(), "$0.00");
    EXPECT_EQ(shownColor(), pos);
    edit->setDisplayFormat("0.000");
    EXPECT_EQ(edit->text(), "0.000");
}

// Each case sets a style, a text and a caret or selection, then presses one key. Value is reset to
// 99 and setText does not change it, so a 99 afterwards means the key made no new amount. For
// example, with isNoDecimal, "12" plus "3" gives "123", read as 1.23, because digits without a
// point count as cents.
TEST_F(MoneyEdit, KeyFilter) {
    struct Case {
        const char* what;
        const char* text;
        int selStart, selLength;  // selLength 0: caret at selStart
        int key;
        Qt::KeyboardModifiers modifiers;
        TInputStyle style;
        const char* after;  // nullptr: refused, text unchanged
        double value;       // Value after the key (unchanged: 99 when refused)
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {"digit", "12", 2, 0, Qt::Key_5, none, isNormal, "125", 125},
        {"third decimal", "$12.34", 6, 0, Qt::Key_5, none, isNormal, nullptr, 99},
        {"digit before the point", "12.34", 0, 0, Qt::Key_9, none, isNormal, "912.34", 912.34},
        {"point", "12", 2, 0, Qt::Key_Period, none, isNormal, "12.", 12},
        {"second point", "12.5", 4, 0, Qt::Key_Period, none, isNormal, nullptr, 99},
        {"point over a selected point", "$12.34", 0, 6, Qt::Key_Period, none, isNormal, nullptr,
         99},
        {"point under isNoDecimal", "12", 2, 0, Qt::Key_Period, none, isNoDecimal, nullptr, 99},
        {"minus at the start", "12", 0, 0, Qt::Key_Minus, none, isNormal, "-12", -12},
        {"minus after the dollar sign", "$12", 1, 0, Qt::Key_Minus, none, isNormal, "$-12", -12},
        {"minus after a digit", "12", 1, 0, Qt::Key_Minus, none, isNormal, nullptr, 99},
        {"minus further on", "12", 2, 0, Qt::Key_Minus, none, isNormal, nullptr, 99},
        {"second minus", "-12", 0, 0, Qt::Key_Minus, none, isNormal, nullptr, 99},
        {"selection replaced", "$12.34", 0, 6, Qt::Key_7, none, isNormal, "7", 7},
        {"letter", "12", 2, 0, Qt::Key_A, none, isNormal, nullptr, 99},
        {"comma", "12", 2, 0, Qt::Key_Comma, none, isNormal, nullptr, 99},
        {"blank", "12", 2, 0, Qt::Key_Space, none, isNormal, nullptr, 99},
        {"digit into the grouping", "$1,234.50", 6, 0, Qt::Key_9, none, isNormal, "$12349.50",
         12349.5},
        {"Delete over a selection", "$1,234.50", 1, 5, Qt::Key_Delete, none, isNormal, "$.50", 0.5},
        {"Delete over all", "$1,234.50", 0, 9, Qt::Key_Delete, none, isNormal, "", 0},
        {"Backspace over a selection", "$1,234.50", 6, 3, Qt::Key_Backspace, none, isNormal,
         "$1,234", 1234},
        {"paste shortcut", "12", 2, 0, Qt::Key_V, ctrl, isNormal, "1277", 1277},
        {"paste over a selection", "$1,234.50", 0, 9, Qt::Key_Insert, Qt::ShiftModifier, isNormal,
         "77", 77},
        {"cut shortcut", "12.5", 2, 2, Qt::Key_X, ctrl, isNormal, "12", 12},
        {"paste of what was cut", "8", 1, 0, Qt::Key_V, ctrl, isNormal, "8.5", 8.5},
        {"the window's shortcut", "12", 2, 0, Qt::Key_S, ctrl, isNormal, "12", 99},
        {"Enter", "12", 2, 0, Qt::Key_Return, none, isNormal, nullptr, 99},
        {"Backspace", "12.3", 4, 0, Qt::Key_Backspace, none, isNormal, "12.", 12},
        {"Delete", "12.3", 0, 0, Qt::Key_Delete, none, isNormal, "2.3", 2.3},
        {"Backspace to no amount", "1.", 1, 0, Qt::Key_Backspace, none, isNormal, ".", 99},
        {"cents under isNoDecimal", "12", 2, 0, Qt::Key_3, none, isNoDecimal, "123", 1.23},
        {"cents under isCombo", "12", 2, 0, Qt::Key_3, none, isCombo, "123", 1.23},
        {"point under isCombo", "12.", 3, 0, Qt::Key_5, none, isCombo, "12.5", 12.5},
    };
    // This is the clipboard for the paste cases. The "cut shortcut" case replaces it with ".5",
    // which the next case pastes after "8" to give "8.5".
    QApplication::clipboard()->setText("77");
    enter(edit);
    QSignalSpy refused(edit, &TmsCurrencyEdit::refused);
    for (const Case& c : cases) {
        edit->setInputStyle(c.style);
        // Setting 99 first and then the text leaves Value at 99, whatever the text says.
        edit->setValue(99);
        edit->setText(c.text);
        if (c.selLength)
            edit->setSelection(c.selStart, c.selLength);
        else
            edit->setCursorPosition(c.selStart);
        // Cleared per case, so the spy counts only this key's refusal.
        refused.clear();
        QTest::keyClick(edit, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(edit->text().toStdString(), c.after ? c.after : c.text) << c.what;
        // A key refused is said at once (a beep); Enter is consumed without one.
        EXPECT_EQ(refused.count(), !c.after && c.key != Qt::Key_Return ? 1 : 0) << c.what;
        // Only text the key produced must pass the validator; a refused key leaves the case's own
        // text, which need not.
        if (c.after) {
            EXPECT_TRUE(edit->hasAcceptableInput()) << c.what;
        }
        EXPECT_DOUBLE_EQ(edit->Value(), c.value) << c.what;
        // No key moves the focus out, not even Enter, so leaving never reads the amount here.
        EXPECT_TRUE(edit->hasFocus()) << c.what;
    }
}

// Entering selects "$12.34", so typing replaces it. Setting the same amount keeps the typed text.
// Leaving reformats the text and emits editingFinished exactly once.
TEST_F(MoneyEdit, EnteringSelectsAllAndLeavingReadsTheAmount) {
    edit->setValue(12.34);
    enter(edit);
    EXPECT_EQ(edit->selectedText(), "$12.34");
    QTest::keyClicks(edit, "56.7");
    EXPECT_EQ(edit->text(), "56.7");
    EXPECT_DOUBLE_EQ(edit->Value(), 56.7);
    // Setting the amount it already holds leaves the typed text alone.
    edit->setValue(56.7);
    EXPECT_EQ(edit->text(), "56.7");
    QSignalSpy finished(edit, &QLineEdit::editingFinished);
    leave();
    EXPECT_EQ(edit->text(), "$56.70");
    EXPECT_EQ(finished.count(), 1);

    // Texts put into the box otherwise than by typing are read the same way on leaving; a text
    // that is no amount leaves the amount as it was.
    struct Case {
        const char* text;
        TInputStyle style;
        double value;
    };
    // A value of 8 marks text that is no amount, because the box keeps its old amount. Outer
    // blanks are trimmed (" 1234 " is 1234), but an inner blank, misplaced grouping ("12,34") or a
    // third decimal ("1.234") is refused. Under isCombo, "1234" is read as cents (12.34), while
    // "12.5" with a point is read as written.
    const Case cases[] = {
        {"$1,234.56", isNormal, 1234.56},
        {"($1,234.56)", isNormal, -1234.56},
        {"", isNormal, 0},
        {"abc", isNormal, 8},
        {"1e9", isNormal, 8},
        {"12abc", isNormal, 8},
        {"1-2-3", isNormal, 8},
        {" 1234 ", isNormal, 1234},
        {" 1 234 ", isNormal, 8},
        {"12-34", isNormal, 8},
        {"12,34", isNormal, 8},
        {"1,234,567.5", isNormal, 1234567.5},
        {"-$5", isNormal, -5},
        {"$-5", isNormal, -5},
        {"(5.00)", isNormal, -5},
        {"5-", isNormal, 8},
        {"1.234", isNormal, 8},
        {"-5", isNormal, -5},
        {"1234", isCombo, 12.34},
        {"12.5", isCombo, 12.5},
        {"1234", isNoDecimal, 12.34},
        {"$12.34", isNoDecimal, 12.34},
        {"1.2.3", isNormal, 8},
        {".", isNormal, 8},  // no amount: beep, keep 8
    };
    for (const Case& c : cases) {
        edit->setInputStyle(c.style);
        edit->setValue(8);
        enter(edit);
        // The text is set after entering, so only the leave reads it, as with a value set from
        // outside.
        edit->setText(c.text);
        leave();
        EXPECT_DOUBLE_EQ(edit->Value(), c.value) << c.text;
        // The expected text is the expected value in the default format, so refused text reverts
        // to "$8.00".
        EXPECT_EQ(edit->text().toStdString(),
                  numbers::FormatFloat(TmsCurrencyEdit::kDefaultDisplayFormat, c.value))
            << c.text;
    }
}

// A click into a box without focus selects the whole amount. Under isCombo, the typed "4000" is
// cents and gives 40, the same as the plain "40" and "40.00" under isNormal.
TEST_F(MoneyEdit, AClickIntoTheBoxSelectsTheAmountSoTypingReplacesIt) {
    struct Case {
        TInputStyle style;
        const char* typed;
    };
    for (const Case& c : {Case{isNormal, "40.00"}, Case{isCombo, "4000"}, Case{isNormal, "40"}}) {
        edit->setInputStyle(c.style);
        edit->setValue(55);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        ASSERT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->selectedText(), "$55.00") << c.typed;
        QTest::keyClicks(edit, c.typed);
        leave();
        EXPECT_DOUBLE_EQ(edit->Value(), 40) << c.typed;
        EXPECT_EQ(edit->text(), "$40.00") << c.typed;
    }
    // A click in a box that has the focus already places the caret as usual.
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    EXPECT_FALSE(edit->hasSelectedText());
}

// Under both cents styles, "1234" is 12.34. Each later leave reads back the formatted "$12.34",
// which holds a point, and the amount must stay 12.34 over three passes.
TEST_F(MoneyEdit, CentsTypedWithoutAPointKeepTheirAmountWhenPassedThrough) {
    for (TInputStyle style : {isNoDecimal, isCombo}) {
        edit->setInputStyle(style);
        edit->setValue(0);
        enter(edit);
        QTest::keyClicks(edit, "1234");
        EXPECT_DOUBLE_EQ(edit->Value(), 12.34);
        leave();
        EXPECT_EQ(edit->text(), "$12.34");
        for (int pass = 0; pass < 3; ++pass) {
            enter(edit);
            leave();
        }
        EXPECT_DOUBLE_EQ(edit->Value(), 12.34) << style;
        EXPECT_EQ(edit->text(), "$12.34") << style;
    }
}

// A paste that is no amount goes nowhere, whole, at once and with a beep: not cut down to the
// digits in it; an amount pasted is taken as pasted, by Ctrl+V as by the menu.
TEST_F(MoneyEdit, APasteThatIsNoAmountIsRefused) {
    // Counts refusals, so each paste can be checked to beep exactly once when refused.
    QSignalSpy refused(edit, &TmsCurrencyEdit::refused);
    // A value of 8 marks a refused paste, since the box keeps 8. The last three cases set the
    // upper bound: 14 integer digits ("10000000000000") are refused, while 13 digits with cents
    // are accepted.
    const std::pair<const char*, double> cases[] = {
        {"1e9", 8},
        {"12abc", 8},
        {"12 USD", 8},
        {"\t12", 8},
        {"1.2.3", 8},
        {"\u0661\u0662", 8},
        {"12-34", 8},
        {"12,34", 8},
        {"1,2,3", 8},
        {"1 2 3", 8},
        {"5-", 8},
        {"1.234", 8},
        {"$1,234.50", 1234.5},
        {"-5", -5},
        {"(5.00)", -5},
        {"1234", 1234},
        {" $12 ", 12},
        // Past what a money column stores to the cent.
        {"99999999999999999999", 8},
        {"10000000000000", 8},
        {"9,999,999,999,999.99", 9999999999999.99},
    };
    for (const auto& [pasted, value] : cases) {
        // Each paste is tried both by Ctrl+V and by calling paste() directly; the two must behave
        // the same.
        for (const bool byKey : {true, false}) {
            edit->setValue(8);
            enter(edit);
            refused.clear();
            QApplication::clipboard()->setText(pasted);
            if (byKey)
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            else
                edit->paste();
            // An amount of exactly 8 cannot appear in the table, since it would read as refused.
            const bool amount = value != 8.0;
            // An accepted paste keeps the text exactly as pasted, blanks included (" $12 "). A
            // refused one leaves the selected "$8.00" in place.
            EXPECT_EQ(edit->text(), amount ? QString(pasted) : QString("$8.00")) << pasted;
            EXPECT_EQ(refused.count(), amount ? 0 : 1) << pasted;
            EXPECT_DOUBLE_EQ(edit->Value(), value) << pasted;
            leave();
            EXPECT_DOUBLE_EQ(edit->Value(), value) << pasted;
        }
    }
    // Beside what the box holds, a paste goes in when it is an amount itself and the whole
    // then reads as one.
    edit->setValue(12);
    enter(edit);
    edit->setText("12");
    edit->setCursorPosition(2);
    QApplication::clipboard()->setText("-3");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "12");
    QApplication::clipboard()->setText(".50");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "12.50");
    EXPECT_DOUBLE_EQ(edit->Value(), 12.5);
}

// The editing keys of any text box: select all, copy, Delete, paste back, undo.
TEST_F(MoneyEdit, TheUsualEditingKeysWork) {
    // End clears the selection made on entry, Shift+Home and Ctrl+A select it again, and Delete
    // empties the box to value 0. Ctrl+Z then restores both the text and the value.
    edit->setValue(1234.5);
    enter(edit);
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_FALSE(edit->hasSelectedText());
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(edit->selectedText(), "$1,234.50");
    QTest::keyClick(edit, Qt::Key_Home);
    EXPECT_FALSE(edit->hasSelectedText());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "$1,234.50");
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "$1,234.50");
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "");
    EXPECT_DOUBLE_EQ(edit->Value(), 0);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "$1,234.50");
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.5);
    // What was copied goes into another box whole.
    enter(other);
    QTest::keyClick(other, Qt::Key_V, Qt::ControlModifier);
    leave();
    enter(edit);
    EXPECT_DOUBLE_EQ(other->Value(), 1234.5);
    EXPECT_EQ(other->text(), "$1,234.50");
}

}  // namespace

}  // namespace ms_currency_edit_test
