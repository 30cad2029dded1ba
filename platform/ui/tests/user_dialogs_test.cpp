/*
 * Tests the modal dialog layer: how display text turns program line breaks into single LFs, how
 * the Qt implementation shows message boxes, questions, long scrolling messages, dialogs and input
 * boxes, and how the scripted implementation answers from a queue of expectations and reports any
 * step that differs or is left over. The Qt tests answer their own boxes by queuing a zero-delay
 * timer before the blocking call, so the timer fires inside the box's modal event loop and closes
 * it. A script is in force only while it exists, and it records each shown step as a line naming
 * its kind and text.
 */
#include "platform/ui/user_dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>

#include "platform/ui/fit_on_screen.h"
#include "platform/ui/program_name.h"
#include "platform/ui/qt_user_dialogs.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/scripted/test_application.h"

namespace user_dialogs_test {

namespace {

// Each CR LF, LF CR or lone CR becomes one LF, while two LFs in a row stay two, so blank lines
// survive; for example "a\r\n\r\nb" gives "a\n\nb".
TEST(DisplayText, ProgramLineBreaksBecomeOneBreakEach) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},       {"a\r\nb", "a\nb"},
        {"a\n\rb", "a\nb"},  // some messages are written LF CR
        {"a\r\n\r\nb", "a\n\nb"}, {"a\rb\nc", "a\nb\nc"},
        {"a\n\nb", "a\n\nb"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::displayText(c.in), QString(c.out)) << c.in;
}

// Answers the next modal message box with `button` once the event loop runs it, after
// handing it to `check`.
void answerNextBox(QMessageBox::StandardButton button, std::function<void(QMessageBox&)> check) {
    // The timer cannot fire until the caller's box has started its own event loop, so
    // activeModalWidget is that box; a failed ASSERT leaves only this lambda, not the test.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        check(*box);
        box->button(button)->click();
    });
}

// Each of the three kinds maps to its QMessageBox icon (Error to Critical), CR LF in the text
// shows as LF, the only button is OK, and an empty caption gives the program name as the title.
TEST(QtUserDialogs, MessageBoxesShowKindTextAndTitle) {
    ui::testApplication();
    // The title that an empty caption falls back to.
    ui::setProgramName("Telvora Claimdesk");
    ui::QtUserDialogs qt;
    const struct {
        ui::MessageKind kind;
        QMessageBox::Icon icon;
    } kinds[] = {{ui::MessageKind::Information, QMessageBox::Information},
                 {ui::MessageKind::Warning, QMessageBox::Warning},
                 {ui::MessageKind::Error, QMessageBox::Critical}};
    for (const auto& k : kinds) {
        bool seen = false;
        // Queued before showMessage, which blocks until the box is closed; seen proves the check
        // really ran inside that box.
        answerNextBox(QMessageBox::Ok, [&](QMessageBox& box) {
            seen = true;
            EXPECT_EQ(box.icon(), k.icon);
            EXPECT_EQ(box.text(), "This system contains\nconfidential information.");
            EXPECT_EQ(box.windowTitle(), "Telvora Claimdesk");
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        });
        qt.showMessage(k.kind, "This system contains\r\nconfidential information.", {});
        EXPECT_TRUE(seen);
    }
    // A short message or question keeps its title whole.
    for (bool question : {false, true}) {
        // needed starts above width, so a check that never ran gives 0 against 1 and fails the
        // EXPECT_GE below.
        int width = 0, needed = 1;
        answerNextBox(question ? QMessageBox::Yes : QMessageBox::Ok, [&](QMessageBox& box) {
            width = box.width();
            needed = ui::wholeTitleWidth(box);
        });
        if (question)
            qt.askYesNo("Save?", {});
        else
            qt.showMessage(ui::MessageKind::Information, "Saved", {});
        EXPECT_GE(width, needed) << question;
    }
}

// A message of more lines than a screen holds is shown whole in a box that scrolls.
TEST(QtUserDialogs, ALongMessageScrollsAndHoldsEveryLine) {
    ui::testApplication();
    ui::QtUserDialogs qt;
    QStringList lines;
    for (int i = 1; i <= 60; ++i) lines << QString("Error Adding KSR Record with: %1.").arg(i);
    bool seen = false;
    // This box is not a QMessageBox but a dialog named LongMessage holding a read-only view named
    // MessageText.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), "LongMessage");
        auto* view = box->findChild<QPlainTextEdit*>("MessageText");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->toPlainText(), lines.join('\n'));
        EXPECT_TRUE(view->isReadOnly());
        // A box shorter than sixty lines of the view's font shows that it scrolls rather than
        // growing to hold every line.
        EXPECT_LT(box->height(), 60 * view->fontMetrics().height());
        seen = true;
        static_cast<QDialog*>(box)->accept();
    });
    // Sixty lines joined by CR LF, which the view must hold joined by LF.
    qt.showMessage(ui::MessageKind::Error, lines.join("\r\n"), {});
    EXPECT_TRUE(seen);
}

// Yes returns true and No false, and the given caption becomes the title instead of the program
// name.
TEST(QtUserDialogs, QuestionAnswersYesOrNo) {
    ui::testApplication();
    ui::QtUserDialogs qt;
    for (auto button : {QMessageBox::Yes, QMessageBox::No}) {
        answerNextBox(button, [](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Save Changes?");
            EXPECT_EQ(box.windowTitle(), "Confirm");
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        });
        EXPECT_EQ(qt.askYesNo("Save Changes?", "Confirm"), button == QMessageBox::Yes);
    }
}

TEST(QtUserDialogs, DialogsAndInputBoxesRunModally) {
    ui::testApplication();
    ui::QtUserDialogs qt;
    QDialog dialog;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.done(7);
    });
    // runDialog returns whatever code the dialog ends with, here 7, not only Accepted or Rejected.
    EXPECT_EQ(qt.runDialog(dialog), 7);

    // OK returns the edited text; Cancel returns nullopt even though the text was changed first.
    // Either way the prompt's CR LF shows as LF and the box is wide enough for its whole title.
    for (bool ok : {true, false}) {
        QTimer::singleShot(0, [ok] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->labelText(), "Transmit\nDate: ");
            EXPECT_EQ(box->textValue(), "01/01/2024");
            EXPECT_GE(box->width(), ui::wholeTitleWidth(*box));
            box->setTextValue("03/14/2024");
            ok ? box->accept() : box->reject();
        });
        auto answer = qt.inputText("Re-Create Transmit File", "Transmit\r\nDate: ", "01/01/2024");
        EXPECT_EQ(answer, ok ? std::optional<QString>("03/14/2024") : std::nullopt);
    }
}

TEST(ScriptedUserDialogs, AnswersFromTheQueueInOrder) {
    ui::testApplication();
    ui::ScriptedUserDialogs script;
    // Expectations queue in call order and each call takes the next one; the callback of
    // expectDialog fills in the dialog, and its return value becomes the dialog's result.
    script.expectMessage(ui::MessageKind::Information, "Problem opening KSRs table.")
        .expectQuestion("Save Changes?", true)
        .expectQuestion("Save Changes?", false)
        .expectDialog("TfrmLogin",
                      [](QDialog& d) {
                          d.findChild<QLineEdit*>("edUserID")->setText("PLOVER");
                          return int(QDialog::Accepted);
                      })
        .expectInput("Transmit Date: ", QString("03/14/2024"))
        .expectInput("Transmit Date: ", std::nullopt)
        .expectOpenFile("/data/answers.txt")
        .expectSaveFile("20240314.zip", "/data/20240314.zip");

    ui::information("Problem opening KSRs table.");
    EXPECT_TRUE(ui::askYesNo("Save Changes?"));
    EXPECT_FALSE(ui::askYesNo("Save Changes?"));

    QDialog login;
    login.setObjectName("TfrmLogin");
    auto* user = new QLineEdit(&login);
    user->setObjectName("edUserID");
    bool accepted = false;
    QObject::connect(&login, &QDialog::accepted, [&] { accepted = true; });
    // The scripted answer also becomes the dialog's own result and emits accepted, so code that
    // reads either one sees the same outcome.
    EXPECT_EQ(ui::runDialog(login), QDialog::Accepted);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(user->text(), "PLOVER");

    // inputText and the file boxes have no shorthand, so they go through userDialogs() directly.
    auto& d = ui::userDialogs();
    EXPECT_EQ(d.inputText("Re-Create Transmit File", "Transmit Date: ", "01/01/2024"),
              QString("03/14/2024"));
    EXPECT_EQ(d.inputText("Re-Create Transmit File", "Transmit Date: ", "01/01/2024"),
              std::nullopt);
    EXPECT_EQ(d.openFileName("Open", "/data", "*.txt"), "/data/answers.txt");
    EXPECT_EQ(d.saveFileName("Save", "20240314.zip", "*.zip", "zip"), "/data/20240314.zip");
    EXPECT_EQ(script.pending(), 0);
    // All eight steps are recorded, each as its kind followed by its text; for a save box that
    // text is the proposed name.
    EXPECT_EQ(script.shown().size(), 8);
    EXPECT_EQ(script.shown().back(), "SaveFile: 20240314.zip");
    EXPECT_EQ(script.shown().front(), "Information: Problem opening KSRs table.");
}

// A mismatch fails without stopping the test, and the call carries on as if it were unexpected: a
// question gets No, a dialog is rejected, and the expectation it did not match stays queued for a
// later call.
TEST(ScriptedUserDialogs, UnexpectedMessagesFailTheTest) {
    ui::testApplication();
    // Nothing expected.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScriptedUserDialogs script;
            ui::warning("Record is locked by another user");
        },
        "unexpected Warning: Record is locked by another user");
    // Wrong kind: a question answered with No when an information box was expected.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScriptedUserDialogs script;
            script.expectMessage(ui::MessageKind::Information, "Save Changes?");
            EXPECT_FALSE(ui::askYesNo("Save Changes?"));
            ui::information("Save Changes?");  // the step is still there
        },
        "expected Information: Save Changes?");
    // Text differs by a letter.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScriptedUserDialogs script;
            script.expectMessage(ui::MessageKind::Error, "User Not Found.");
            ui::error("User not found.");
            ui::error("User Not Found.");
        },
        "unexpected Error: User not found.");
    // A dialog that was not expected is rejected.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScriptedUserDialogs script;
            QDialog dialog;
            dialog.setObjectName("TfrmRLIs");
            EXPECT_EQ(ui::runDialog(dialog), QDialog::Rejected);
        },
        "unexpected Dialog: TfrmRLIs");
}

// Leftover expectations fail when the script is destroyed, and the destruction also puts back the
// implementation that was in force before it.
TEST(ScriptedUserDialogs, UnusedExpectationsFailAndTheQtSeamReturns) {
    ui::testApplication();
    ui::UserDialogs* before = &ui::userDialogs();
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScriptedUserDialogs script;
            EXPECT_EQ(&ui::userDialogs(), &script);
            script.expectQuestion("Do You Want to Import Data?", true);
        },
        "expected but never shown: Question: Do You Want to Import Data?");
    EXPECT_EQ(&ui::userDialogs(), before);
}

}  // namespace

}  // namespace user_dialogs_test
