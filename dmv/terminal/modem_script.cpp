/*
 * Maps trigger handles to triggers and works out the reply to each host prompt without touching
 * the line: the text to send, an optional label, an action for the terminal and the next state.
 * The step counter walks the Select menu through files, upload, download, mailbox clean-up and
 * goodbye. The last-transfer field, set by the transfer start and end functions, decides whether
 * the request file moves and whether the archive is deleted on the host.
 */
#include "dmv/terminal/modem_script.h"

namespace modemscript {

const std::array<const char*, 9> kTriggerTexts = {
    "name:",           "Tovrane",          "password:", "Select:", "Disconnect",
    "Begin receiving", "Ready to Receive", "Please",    "I see no"};

// Handles count from 1 in kTriggerTexts order, so handle 4 gives Select, while 0 or 10 give
// nothing.
std::optional<Trigger> triggerOfHandle(int handle) {
    if (handle < 1 || handle > static_cast<int>(kTriggerTexts.size())) return std::nullopt;
    return static_cast<Trigger>(handle - 1);
}

namespace {

const std::string CR = "\r";

Reply onSelect(const State& state, const Facts& facts) {
    Reply r;
    r.next = state;
    switch (state.step) {
        case 0:
            r.send = "F" + CR;
            r.next.step = 1;
            break;
        case 1:
            // With no request file, a bare CR answers the menu, and the step still moves on to the
            // download.
            r.send = facts.requestFileExists ? "U Z" + CR : CR;
            r.next.step = 2;
            break;
        case 2:
            r.label = "Requsting Download";
            r.send = "D Z " + facts.archive + CR;
            r.next.step = 3;
            break;
        case 3:
            // The host deletes the archive only after it has safely arrived here.
            if (state.last == Transfer::Download) {
                r.label = "Empting Mailbox...";
                r.send = "K " + facts.archive + " Y" + CR;
            }
            // Without a successful download nothing is sent, so the archive stays on the host and
            // the next Select says goodbye.
            r.next.step = 4;
            break;
        default:
            r.label = "Disconnecting...";
            r.send = "G" + CR;
            r.next.step = 4;
            break;
    }
    return r;
}

}  // namespace

Reply onTrigger(const State& state, Trigger trigger, const Facts& facts) {
    Reply r;
    r.next = state;
    switch (trigger) {
        case Trigger::Name:
            r.label = "Logging on.";
            r.send = facts.name + " Y" + CR;
            break;
        case Trigger::Tovrane:
            r.send = "N" + CR;
            break;
        case Trigger::Password:
            r.label = "Logon Complete.";
            r.send = facts.password + CR;
            // A fresh log-in restarts the menu walk at the files step.
            r.next.step = 0;
            break;
        case Trigger::Select:
            return onSelect(state, facts);
        case Trigger::Please:
            r.send = "Todays Work" + CR + CR;
            // Only a request file that reached the host moves away.
            if (state.last == Transfer::Upload) r.action = Action::MoveRequestFile;
            // Back to step 2, so the next Select requests the download after the upload.
            r.next.step = 2;
            break;
        case Trigger::BeginReceiving:
            r.action = Action::StartDownload;
            break;
        case Trigger::ReadyToReceive:
            r.action = Action::StartUpload;
            break;
        case Trigger::Disconnect:
            r.label = "Hanging Up.";
            r.action = Action::HangUpAndUnpack;
            break;
        case Trigger::ISeeNo:
            r.label = "Hanging Up.";
            r.send = CR;
            // There is nothing to download, so the next Select goes straight to goodbye.
            r.next.step = 4;
            break;
    }
    return r;
}

State onTransferStart(const State& state) {
    State next = state;
    // Clearing here means a transfer that fails or is cut off leaves None, so no request file
    // moves and no archive is deleted.
    next.last = Transfer::None;
    return next;
}

State onTransferEnd(const State& state, Transfer kind, bool succeeded) {
    State next = state;
    next.last = succeeded ? kind : Transfer::None;
    return next;
}

}  // namespace modemscript
