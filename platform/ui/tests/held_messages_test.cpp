#include "platform/ui/held_messages.h"

#include <gtest/gtest.h>

#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/scripted/test_application.h"

namespace held_messages_test {

namespace {

using ui::MessageKind;

// Messages wait for the hold to go and come in the order they were given, those of a hold inside
// it too; a question asked meanwhile shows the waiting ones first.
TEST(HeldMessages, MessagesComeInOrderWhenTheHoldGoesAndBeforeAQuestion) {
    ui::testApplication();
    ui::ScriptedUserDialogs dialogs;
    {
        const ui::HeldMessages outer;
        ui::information("one");
        {
            const ui::HeldMessages inner;
            ui::warning("two");
        }
        EXPECT_TRUE(dialogs.shown().isEmpty());
        dialogs.expectMessage(MessageKind::Information, "one")
            .expectMessage(MessageKind::Warning, "two")
            .expectQuestion("Go on?", true);
        EXPECT_TRUE(ui::askYesNo("Go on?"));
        ui::error("three");
        EXPECT_EQ(dialogs.pending(), 0);
        dialogs.expectMessage(MessageKind::Error, "three");
    }
    EXPECT_EQ(dialogs.pending(), 0);
    dialogs.expectMessage(MessageKind::Information, "four");
    ui::information("four");  // no hold: at once
    EXPECT_EQ(dialogs.pending(), 0);
}

}  // namespace

}  // namespace held_messages_test
