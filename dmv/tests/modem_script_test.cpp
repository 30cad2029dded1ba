/*
 * Checks the modem call script as plain functions, with no line or modem involved. onTrigger takes
 * a state (a step plus the last transfer that succeeded), a host prompt and the call's facts, and
 * returns the text to send, an optional status label, an action for the terminal and the next
 * step. onTransferStart and onTransferEnd keep the last transfer, and triggerOfHandle maps numeric
 * handles back to triggers. Each case is a table row checked field by field, and every failure is
 * tagged with the trigger text and the step.
 */
#include "dmv/terminal/modem_script.h"

#include <gtest/gtest.h>

namespace modem_script_test {

namespace {

using namespace modemscript;
using T = Trigger;
using X = Transfer;
using A = Action;

// One row gives the step and last transfer before the trigger, the trigger and whether a request
// file exists, then what onTrigger must return: the text sent, the label (an empty optional for
// none), the action and the next step.
struct ScriptCase {
    int step;
    X last;
    T trigger;
    bool requestFile;
    std::string sent;
    std::optional<std::string> label;
    A action;
    int next;
};

// Rows with the same trigger and step differ only in last transfer or request file, so each pair
// shows which fact picks the reply. For example, Select at step 3 sends the K command only after a
// download; after no transfer or an upload it sends nothing and still moves to step 4.
TEST(ModemScript, AnswersEachTriggerByStateAndLastTransfer) {
    const std::vector<ScriptCase> cases = {
        {3, X::None, T::Name, false, "JDOE Y\r", "Logging on.", A::None, 3},
        {2, X::None, T::Tovrane, false, "N\r", {}, A::None, 2},
        {3, X::Download, T::Password, false, "s3cret\r", "Logon Complete.", A::None, 0},
        {0, X::None, T::Select, true, "F\r", {}, A::None, 1},
        {1, X::None, T::Select, true, "U Z\r", {}, A::None, 2},
        // No request file: CR alone, and the call goes on to the download.
        {1, X::None, T::Select, false, "\r", {}, A::None, 2},
        {2, X::Upload, T::Select, false, "D Z DMVOUT.ABC\r", "Requsting Download", A::None, 3},
        {3, X::Download, T::Select, false, "K DMVOUT.ABC Y\r", "Empting Mailbox...", A::None, 4},
        // The archive is deleted on the host only after it arrived here.
        {3, X::None, T::Select, false, "", {}, A::None, 4},
        {3, X::Upload, T::Select, false, "", {}, A::None, 4},
        {4, X::Download, T::Select, false, "G\r", "Disconnecting...", A::None, 4},
        // The request file moves only after an upload that succeeded.
        {2, X::Upload, T::Please, true, "Todays Work\r\r", {}, A::MoveRequestFile, 2},
        {2, X::None, T::Please, true, "Todays Work\r\r", {}, A::None, 2},
        {0, X::Download, T::Please, true, "Todays Work\r\r", {}, A::None, 2},
        {3, X::None, T::BeginReceiving, false, "", {}, A::StartDownload, 3},
        {2, X::None, T::ReadyToReceive, true, "", {}, A::StartUpload, 2},
        {4, X::Download, T::Disconnect, false, "", "Hanging Up.", A::HangUpAndUnpack, 4},
        {3, X::None, T::ISeeNo, false, "\r", "Hanging Up.", A::None, 4},
    };
    for (const ScriptCase& c : cases) {
        // Login name, password and archive name are the same in every row; only the request-file
        // flag varies.
        Facts facts{"JDOE", "s3cret", "DMVOUT.ABC", c.requestFile};
        const Reply r = onTrigger(State{c.step, c.last}, c.trigger, facts);
        // kTriggerTexts is indexed by the trigger's enum value, so its order must follow the order
        // of Trigger.
        const std::string row = std::string(kTriggerTexts[static_cast<int>(c.trigger)]) +
                                " in state " + std::to_string(c.step);
        EXPECT_EQ(r.send, c.sent) << row;
        EXPECT_EQ(r.label, c.label) << row;
        EXPECT_EQ(r.action, c.action) << row;
        EXPECT_EQ(r.next.step, c.next) << row;
        // For every row the next state keeps the last transfer it was given: onTrigger alone never
        // changes it.
        EXPECT_EQ(r.next.last, c.last) << row << ": only transfers change the last transfer";
    }
}

// onTransferStart clears the last transfer to None whatever it held, and onTransferEnd records the
// kind only when succeeded is true. A failure therefore leaves None rather than an older success,
// and neither call touches the step.
TEST(ModemScript, TheLastTransferIsOnlyOneThatSucceeded) {
    struct Case {
        X before, kind;
        bool succeeded;
        X after;
    };
    const std::vector<Case> cases = {
        {X::None, X::Upload, true, X::Upload},    {X::None, X::Download, true, X::Download},
        {X::Upload, X::Download, false, X::None}, {X::Download, X::Download, false, X::None},
        {X::Upload, X::Upload, false, X::None},
    };
    for (const Case& c : cases) {
        const State started = onTransferStart(State{3, c.before});
        EXPECT_EQ(started.last, X::None);
        const State ended = onTransferEnd(started, c.kind, c.succeeded);
        EXPECT_EQ(ended.last, c.after);
        EXPECT_EQ(ended.step, 3);
    }
    // A failed download after a good one sends no "K".
    const State s = onTransferEnd(onTransferStart(State{3, X::Download}), X::Download, false);
    // The failed download left None, so Select at step 3 sends an empty string instead of the K
    // command that would clear the archive on the host.
    EXPECT_EQ(onTrigger(s, T::Select, Facts{"N", "P", "DMVOUT.ABC", false}).send, "");
}

// Handle 1 maps to Name, 4 to Select and 9 to ISeeNo; 0 and 10 are not handles and give nullopt.
TEST(ModemScript, TriggerHandlesFollowTheOrderTheyAreAdded) {
    EXPECT_EQ(triggerOfHandle(1), T::Name);
    EXPECT_EQ(triggerOfHandle(4), T::Select);
    EXPECT_EQ(triggerOfHandle(9), T::ISeeNo);
    EXPECT_EQ(triggerOfHandle(0), std::nullopt);
    EXPECT_EQ(triggerOfHandle(10), std::nullopt);
}

}  // namespace

}  // namespace modem_script_test
