#include "app/dialogs/date_box.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "support/qt_app.h"

namespace date_box_test {

namespace {

// A window with a box before the date box, so that Tab can bring the focus.
struct DateWindow {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TDateBox* box = new TDateBox(&window);

    DateWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void clickAt(int x) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, box->height() / 2));
    }
};

}  // namespace

// A box showing 11/15/2026 takes 11/20/2026 typed in any form, however the user came into it
// and wherever the cursor was put.
TEST(DateBoxTest, ADayTypedReplacesTheDayShownWhereverTheCursorIs) {
    qtApp();
    const std::pair<const char*, std::function<void(DateWindow&)>> ways[] = {
        {"click on the month", [](DateWindow& w) { w.clickAt(6); }},
        {"click on the day", [](DateWindow& w) { w.clickAt(w.box->width() / 3); }},
        {"click after the year", [](DateWindow& w) { w.clickAt(w.box->width() - 4); }},
        {"Tab",
         [](DateWindow& w) {
             w.before->setFocus();
             QTest::keyClick(w.before, Qt::Key_Tab);
         }},
        // A dialog that opens with the focus in the box, the cursor after its day.
        {"opened after the day",
         [](DateWindow& w) {
             w.box->setFocus(Qt::OtherFocusReason);
             w.box->end(false);
         }},
        // The focus there already, a click puts the cursor into the day.
        {"second click",
         [](DateWindow& w) {
             w.box->setFocus(Qt::OtherFocusReason);
             w.clickAt(w.box->width() / 3);
         }},
    };
    for (const auto& [way, comeIn] : ways) {
        for (const char* typed : {"112026", "11/20/26", "11202026", "11/20/2026"}) {
            SCOPED_TRACE(std::string(way) + ": " + typed);
            DateWindow w;
            w.box->setDate(QDate(2026, 11, 15));
            comeIn(w);
            ASSERT_TRUE(w.box->hasFocus());
            QTest::keyClicks(w.box, typed);
            EXPECT_EQ(w.box->date(), QDate(2026, 11, 20)) << w.box->text().toStdString();
            EXPECT_EQ(w.box->typedText(), "11/20/2026");
            // Leaving shows the day as read.
            QTest::keyClick(w.box, Qt::Key_Tab);
            EXPECT_EQ(w.box->text(), "11/20/2026");
        }
    }
}

// Digits beyond a day's places go nowhere; a day is still edited in place once the user moves
// in the box; a day the program shows while the box has the focus is replaced by typing.
TEST(DateBoxTest, TypingKeepsToADaysPlacesAndEditsInPlaceAfterAMove) {
    qtApp();
    struct Case {
        const char* typed;
        const char* shown;
        QDate day;  // null: no day
    };
    const Case cases[] = {
        {"1120202612", "11202026", QDate(2026, 11, 20)},
        {"11/20/20261", "11/20/2026", QDate(2026, 11, 20)},
        {"11/201/2026", "11/20/2026", QDate(2026, 11, 20)},
        {"11//20", "11/20", QDate(QDate::currentDate().year(), 11, 20)},
        {"11x20e26", "112026", QDate(2026, 11, 20)},
        {"11/20/2150", "11/20/2150", QDate()},
        {"13/20/2026", "13/20/2026", QDate()},
        {"02/29/2027", "02/29/2027", QDate()},
        {"02/29/2028", "02/29/2028", QDate(2028, 2, 29)},
        {"00/10/2026", "00/10/2026", QDate()},
        {"12/32/2026", "12/32/2026", QDate()},
        {"1/1/1899", "1/1/1899", QDate()},
        {"1/1/2100", "1/1/2100", QDate()},
        {"1/1/1900", "1/1/1900", QDate(1900, 1, 1)},
        {"//", "", QDate()},
        {"1e9", "19", QDate()},
    };
    for (const Case& c : cases) {
        DateWindow w;
        w.box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.box, c.typed);
        EXPECT_EQ(w.box->text(), c.shown) << c.typed;
        EXPECT_EQ(w.box->date(), c.day) << c.typed;
    }

    DateWindow w;
    w.box->setDate(QDate(2026, 11, 15));
    w.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.box, Qt::Key_End);
    for (int i = 0; i < 4; ++i) QTest::keyClick(w.box, Qt::Key_Backspace);
    QTest::keyClicks(w.box, "2027");
    EXPECT_EQ(w.box->date(), QDate(2027, 11, 15));
    // The next order shown while the focus stays in the box.
    w.box->setText("03/04/2025");
    QTest::keyClicks(w.box, "112026");
    EXPECT_EQ(w.box->date(), QDate(2026, 11, 20));
    // A box the user may not change keeps its day.
    w.box->setReadOnly(true);
    w.box->setText("03/04/2025");
    QTest::keyClicks(w.box, "112026");
    EXPECT_EQ(w.box->date(), QDate(2025, 3, 4));
}

// A day pasted as copied from a mail or a spreadsheet cell, blanks and line end around it, goes
// in whole over the day shown; what is no day is refused and the day shown stays.
TEST(DateBoxTest, APastedDayReplacesTheDayShown) {
    qtApp();
    struct Case {
        const char* pasted;
        QDate day;
    };
    const Case cases[] = {
        {"11/20/2026", QDate(2026, 11, 20)},   {"  11/20/2026  ", QDate(2026, 11, 20)},
        {"11/20/2026\n", QDate(2026, 11, 20)}, {"11/20/2026\r\n", QDate(2026, 11, 20)},
        {"\t112026", QDate(2026, 11, 20)},     {"1e9", QDate(2026, 11, 15)},
        {"2026-11-20", QDate(2026, 11, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        DateWindow w;
        w.box->setDate(QDate(2026, 11, 15));
        w.clickAt(w.box->width() / 3);
        w.clickAt(w.box->width() / 3);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.box->date(), c.day) << w.box->text().toStdString();
    }
}

// Ways of choosing the whole day or a part of it before typing: the whole is replaced, a part
// chosen on purpose is edited; a key typed is never lost without a word.
TEST(DateBoxTest, TypingOverAChosenPart) {
    qtApp();
    struct Case {
        const char* way;
        std::function<void(DateWindow&)> choose;
        const char* typed;
        QDate day;
    };
    const Case cases[] = {
        {"Ctrl+A",
         [](DateWindow& w) {
             w.box->setFocus(Qt::OtherFocusReason);
             w.box->end(false);
             QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
         },
         "112026", QDate(2026, 11, 20)},
        {"Shift+Home from the end",
         [](DateWindow& w) {
             w.box->setFocus(Qt::OtherFocusReason);
             w.box->end(false);
             QTest::keyClick(w.box, Qt::Key_Home, Qt::ShiftModifier);
         },
         "112026", QDate(2026, 11, 20)},
        // No day starts with a slash: the day shown stays.
        {"a slash typed first", [](DateWindow& w) { w.box->setFocus(Qt::TabFocusReason); }, "/",
         QDate(2026, 11, 15)},
        {"double-click on the month, new month",
         [](DateWindow& w) {
             w.clickAt(6);
             const QPoint month(6, w.box->height() / 2);
             QTest::mouseDClick(w.box, Qt::LeftButton, {}, month);
             // The window system ends a double click with the button's release.
             QTest::mouseRelease(w.box, Qt::LeftButton, {}, month);
         },
         "12", QDate(2026, 12, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        DateWindow w;
        w.box->setDate(QDate(2026, 11, 15));
        c.choose(w);
        QTest::keyClicks(w.box, c.typed);
        EXPECT_EQ(w.box->date(), c.day) << w.box->text().toStdString();
    }
}

// Undo after the first key gives back the day shown.
TEST(DateBoxTest, UndoGivesBackTheDayReplaced) {
    qtApp();
    DateWindow w;
    w.box->setDate(QDate(2026, 11, 15));
    w.box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.box, "1");
    QTest::keyClick(w.box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.box->text(), "11/15/2026");
}

}  // namespace date_box_test
