#include "platform/ui/long_run.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/scripted/test_application.h"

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

}  // namespace
