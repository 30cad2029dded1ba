#include "platform/ui/long_run.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/scripted/test_application.h"

namespace long_run_test {

namespace {

using ui::MessageKind;

// During a run only its Cancel takes input; what was disabled before stays so after it, and the
// warnings that need no answer come once, together, at the end.
TEST(LongRun, OnlyCancelTakesInputAndItsWarningsComeOnceAtTheEnd) {
    ui::testApplication();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new QWidget(&window);
    auto* cancel = new QPushButton("Cancel", panel);
    auto* start = new QPushButton("Start", panel);
    auto* edit = new QLineEdit(&window);
    auto* off = new QPushButton("Off", &window);
    auto* text = new QLabel("Working", &window);
    for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(edit),
                       static_cast<QWidget*>(off), static_cast<QWidget*>(text)})
        layout->addWidget(w);
    off->setEnabled(false);
    QWidget other;
    auto* otherButton = new QPushButton("Elsewhere", &other);
    window.show();
    other.show();

    ui::ScriptedUserDialogs dialogs;
    dialogs.expectMessage(MessageKind::Warning, "Order# 1 left out.\r\nOrder# 2 left out.")
        .expectMessage(MessageKind::Warning, "Order# 3 left out.");
    {
        const ui::LongRun run(cancel);
        EXPECT_TRUE(cancel->isEnabled());
        EXPECT_TRUE(text->isEnabled());
        for (QWidget* w : {static_cast<QWidget*>(start), static_cast<QWidget*>(edit),
                           static_cast<QWidget*>(otherButton)})
            EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        {
            const ui::LongRun inner;  // a run inside the run: its warnings wait for the outer
            ui::warnAtEnd("Order# 1 left out.");
        }
        ui::warnAtEnd("Order# 2 left out.");
        ui::LongRun::keepResponsive();
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(otherButton->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    ui::warnAtEnd("Order# 3 left out.");  // no run: at once
    EXPECT_EQ(dialogs.shown().size(), 2);
}

// The boxes of a run wait for its end, errors too: one box for each kind, a text given twice
// said once, and the run's last word after them.
TEST(LongRun, ItsBoxesComeJoinedAtTheEndBeforeItsLastWord) {
    ui::testApplication();
    ui::ScriptedUserDialogs dialogs;
    dialogs.expectMessage(MessageKind::Error, "Error with Order#: 7.\r\nError writing to JOB.DBF")
        .expectMessage(MessageKind::Warning, "Order# 3 left out.")
        .expectMessage(MessageKind::Information, "Done: 9 orders printed.");
    {
        ui::LongRun run;
        EXPECT_TRUE(ui::LongRun::running());
        ui::error("Error with Order#: 7.");
        ui::warnAtEnd("Order# 3 left out.");
        ui::error("Error writing to JOB.DBF");
        ui::error("Error writing to JOB.DBF");
        run.endWith(MessageKind::Information, "Done: 9 orders printed.");
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_FALSE(ui::LongRun::running());
    EXPECT_EQ(dialogs.pending(), 0);
}

// The last word is the last box whatever came before it: it joins the last box only when that
// box is of its kind.
TEST(LongRun, ItsLastWordComesLastAfterBoxesOfOtherKinds) {
    ui::testApplication();
    struct Box {
        MessageKind kind;
        QString text;
    };
    struct Case {
        std::vector<Box> held;
        Box last;
        std::vector<Box> shown;
    };
    const MessageKind E = MessageKind::Error, W = MessageKind::Warning,
                      I = MessageKind::Information;
    const Case cases[] = {
        {{{E, "Error with Order#: 9."}, {W, "Order# 3 left out."}},
         {E, "Not marked."},
         {{E, "Error with Order#: 9."}, {W, "Order# 3 left out."}, {E, "Not marked."}}},
        {{{I, "Mixed packets."}, {W, "Order# 3 left out."}},
         {I, "Done."},
         {{I, "Mixed packets."}, {W, "Order# 3 left out."}, {I, "Done."}}},
        {{{W, "Order# 3 left out."}, {E, "Error with Order#: 9."}},
         {E, "Not marked."},
         {{W, "Order# 3 left out."}, {E, "Error with Order#: 9.\r\nNot marked."}}},
        {{}, {I, "There were no orders to print."}, {{I, "There were no orders to print."}}},
    };
    for (const Case& t : cases) {
        ui::ScriptedUserDialogs dialogs;
        for (const Box& b : t.shown) dialogs.expectMessage(b.kind, b.text);
        {
            ui::LongRun run;
            for (const Box& b : t.held) {
                if (b.kind == E) ui::error(b.text);
                if (b.kind == W) ui::warning(b.text);
                if (b.kind == I) ui::information(b.text);
            }
            run.endWith(t.last.kind, t.last.text);
        }
        EXPECT_EQ(dialogs.pending(), 0) << t.last.text.toStdString();
    }
}

// Keys its Cancel does not take go no further during a run: Ctrl+Tab or Ctrl+PageDown would
// turn the page that holds it, and with it the window's work, under the run.
TEST(LongRun, KeysPastItsCancelDoNotTurnThePageThatHoldsIt) {
    ui::testApplication();
    QTabWidget tabs;
    auto* page = new QWidget;
    auto* cancel = new QPushButton("Cancel", page);
    tabs.addTab(page, "Print");
    tabs.addTab(new QWidget, "Orders");
    tabs.show();
    const auto press = [cancel](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(cancel, &event);
    };
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_PageDown, Qt::Key_PageUp}) {
        const ui::LongRun run(cancel);
        press(key);
        EXPECT_EQ(tabs.currentIndex(), 0) << key;
    }
    press(Qt::Key_Tab);
    EXPECT_EQ(tabs.currentIndex(), 1);  // after the run the key turns it
}

// The main window's close box during a run: No leaves it running; Yes is its Cancel, and the
// window closes only once the run has ended and said how. A window of the run's own takes its
// close box as Cancel and stays.
TEST(LongRun, TheCloseBoxStopsTheRunAndTheWindowClosesAfterItsEnd) {
    ui::testApplication();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* cancel = new QPushButton("Cancel", &window);
    layout->addWidget(cancel);
    QWidget progress(&window, Qt::Dialog);
    auto* stop = new QPushButton("Cancel", &progress);
    window.show();
    progress.show();
    int cancels = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    QObject::connect(stop, &QPushButton::clicked, [&] { ++cancels; });

    ui::ScriptedUserDialogs dialogs;
    {
        ui::LongRun run(stop);
        progress.close();
        EXPECT_EQ(cancels, 1);
        EXPECT_TRUE(progress.isVisible());
        run.endWith(MessageKind::Information, "Stopped after 1 of 2 orders.");
        dialogs.expectMessage(MessageKind::Information, "Stopped after 1 of 2 orders.");
    }
    progress.close();  // after the run, the close box closes
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(cancels, 1);

    const QString question = "A run is under way. Stop it? The program closes once it has stopped.";
    {
        ui::LongRun run(cancel);
        dialogs.expectQuestion(question, false);
        ui::LongRun::closeWhenStopped(&window);
        EXPECT_EQ(cancels, 1);
        dialogs.expectQuestion(question, true);
        ui::LongRun::closeWhenStopped(&window);
        EXPECT_EQ(cancels, 2);
        ui::LongRun::closeWhenStopped(&window);  // asked once
        run.endWith(MessageKind::Information, "Stopped after 3 of 9 orders.");
        dialogs.expectMessage(MessageKind::Information, "Stopped after 3 of 9 orders.");
    }
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(window.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    ui::LongRun::closeWhenStopped(&window);  // no run: nothing asked

    // A run without a Cancel may hold a lock: nothing is asked, the window closes after it.
    window.show();
    {
        ui::LongRun run(nullptr);
        ui::LongRun::closeWhenStopped(&window);
        EXPECT_EQ(dialogs.pending(), 0);
        run.endWith(MessageKind::Information, "Done: 2 invoices printed.");
        dialogs.expectMessage(MessageKind::Information, "Done: 2 invoices printed.");
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace

}  // namespace long_run_test
