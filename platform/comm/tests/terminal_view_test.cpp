#include "platform/comm/terminal_view.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/scripted/test_application.h"

namespace terminal_view_test {

namespace {

TEST(TerminalView, ShowsWhatIsWrittenAsAVt100Would) {
    ui::testApplication();
    comm::TerminalView view;
    view.write("Login name: \r\n\r\n ** TAPI connect\r\n");
    EXPECT_EQ(view.rowText(0), "Login name:");
    EXPECT_EQ(view.rowText(2), " ** TAPI connect");
    // Clear the screen, place the cursor, bold text, erase to the end of the line.
    view.write("\x1b[2J\x1b[5;10HX\x1b[1mY\x1b[0m\x1b[1;1Habc\x1b[K");
    EXPECT_EQ(view.rowText(4), "         XY");
    EXPECT_EQ(view.rowText(0), "abc");
    EXPECT_EQ(view.rowText(2), "");
    // Thirty lines leave the last 24 on the screen; the lines above them are kept.
    for (int i = 0; i < 30; ++i) view.write("line " + std::to_string(i) + "\r\n");
    EXPECT_EQ(view.rowText(0), "line 7");
    EXPECT_EQ(view.rowText(22), "line 29");
}

// The host's first lines scroll off the top of the screen and stay readable through the scroll
// bar; the area follows the host until the user scrolls back.
TEST(TerminalView, TheHostsFirstLinesCanBeScrolledBackTo) {
    ui::testApplication();
    comm::TerminalView view;
    view.write("Welcome to the records service\r\nUser name: ");
    for (int i = 0; i < 40; ++i) view.write("\r\nline " + std::to_string(i));
    EXPECT_EQ(view.keptLines().size(), 18);
    EXPECT_EQ(view.keptLines().front(), "Welcome to the records service");
    EXPECT_EQ(view.shownText().split('\n').back(), "line 39");
    view.scrollBar()->setValue(0);
    EXPECT_EQ(view.shownText().split('\n').front(), "Welcome to the records service");
    EXPECT_EQ(view.shownText().split('\n')[1], "User name:");
    // Scrolled back, more from the host leaves the view where the user put it.
    view.write("\r\nmore");
    EXPECT_EQ(view.shownText().split('\n').front(), "Welcome to the records service");
    view.scrollBar()->setValue(view.scrollBar()->maximum());
    EXPECT_EQ(view.shownText().split('\n').back(), "more");
}

TEST(TerminalView, SendsTypedKeysOnlyWhileActive) {
    ui::testApplication();
    comm::TerminalView view;
    QSignalSpy keys(&view, &comm::TerminalView::keyBytes);
    QTest::keyClicks(&view, "g");
    EXPECT_EQ(keys.count(), 0);
    view.setActive(true);
    QTest::keyClicks(&view, "G");
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QByteArray sent;
    for (const auto& k : keys) sent += k.at(0).toByteArray();
    EXPECT_EQ(sent, QByteArray("G\r\x03"));
    EXPECT_TRUE(view.screenText().trimmed().isEmpty()) << "typing shows nothing: the host echoes";
}

}  // namespace

}  // namespace terminal_view_test
