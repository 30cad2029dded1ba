#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/tests/support/scratch_dir.h"

// The fake modem and vendor host (the test program fake_modem_host) on a pseudo-terminal of its
// own, started for one test and stopped with it.
class FakeModemHost {
  public:
    struct Options {
        std::string modes = "connect";  // one result per dial: connect, busy, nocarrier, silent
        std::string name, password;     // what the host takes at log-in
        std::string archive;            // the file it sends on "D Z"; none: "I see no"
        long abortAfter = 0;            // stops its sz after that many bytes
        bool dropLine = false;          // and then drops the line instead of cancelling
        bool answerRequests = false;    // an uploaded SRS request file gets the vendor's answer
        bool cancelUpload = false;      // cancels an upload once 4 KiB of it came
        bool promptLost = false;        // drops the line after a download, without a prompt
    };
    explicit FakeModemHost(const Options& options);
    ~FakeModemHost();
    FakeModemHost(const FakeModemHost&) = delete;
    FakeModemHost& operator=(const FakeModemHost&) = delete;

    // The terminal's end, for the program's "Device".
    const std::string& port() const { return port_; }
    // Every line it received, "modem: ..." or "host: ...".
    std::vector<std::string> log() const;
    // Only the host's lines, without the prefix.
    std::vector<std::string> hostLines() const;
    // The files that uploads left with the host.
    std::vector<std::string> uploads() const;
    // A folder of the host's own, outside every folder of the program.
    std::string hostFile(const std::string& name) const { return scratch_.file(name); }

  private:
    ScratchDir scratch_;
    pid_t pid_ = -1;
    std::string port_;
};

// Sets columns of the first row of a table in `folder`, appending the row when there is none.
void putFirstRow(const std::string& folder, const std::string& table,
                 const std::vector<std::pair<std::string, std::string>>& values);
