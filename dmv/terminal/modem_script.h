#pragma once

#include <array>
#include <optional>
#include <string>

// The log-in script of the modem call: what the terminal answers to each text of the host,
// as a plain function of the script's state, so that it runs without a line.
namespace modemscript {

// The data triggers, in the order they are added (their handles are 1 to 9).
enum class Trigger {
    Name,
    Tovrane,
    Password,
    Select,
    Disconnect,
    BeginReceiving,
    ReadyToReceive,
    Please,
    ISeeNo
};
extern const std::array<const char*, 9> kTriggerTexts;
std::optional<Trigger> triggerOfHandle(int handle);

enum class Transfer { None, Upload, Download };

// What the terminal does besides sending.
enum class Action {
    None,
    MoveRequestFile,  // the uploaded request file to the day's ".trn" name
    StartDownload,
    StartUpload,
    HangUpAndUnpack
};

// The script's state: reset at Dial.
struct State {
    int step = 0;  // 0 to 4
    Transfer last = Transfer::None;
};

// What the script knows of the call.
struct Facts {
    std::string name, password;
    std::string archive;  // "DMVOUT." + code
    bool requestFileExists = false;
};

struct Reply {
    std::string send;
    std::optional<std::string> label;
    Action action = Action::None;
    State next;
};

// The answer to a trigger.
Reply onTrigger(const State& state, Trigger trigger, const Facts& facts);
// A transfer has ended: the last transfer becomes its kind only when it succeeded.
State onTransferEnd(const State& state, Transfer kind, bool succeeded);
// A transfer starts: until it succeeds there is no last transfer.
State onTransferStart(const State& state);

}  // namespace modemscript
