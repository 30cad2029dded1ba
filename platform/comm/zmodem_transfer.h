#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace comm {

// One Zmodem transfer with 32-bit CRC through lrzsz's sz or rz, started without a shell with
// standard input and output on the line; it works in a folder private to the user. The
// caller polls until it has ended and does not read the line meanwhile.
class ZmodemTransfer {
  public:
    static constexpr uint64_t kMaxReceive = 64ull << 20;

    ZmodemTransfer() = default;
    ~ZmodemTransfer();  // stops a transfer that still runs and removes its private folder
    ZmodemTransfer(const ZmodemTransfer&) = delete;
    ZmodemTransfer& operator=(const ZmodemTransfer&) = delete;

    // Sends the file `name` of the open folder `folder` (its name goes to the receiver): a copy
    // of it, read through the handle that found a regular file there, never through a link.
    // Throws Exception when it is none.
    void startSend(int lineFd, int folder, const std::string& name);
    // Receives one file into a new, empty private folder, whatever name the sender gives it;
    // a file that grows beyond `maxBytes` ends the transfer as failed.
    void startReceive(int lineFd, uint64_t maxBytes = kMaxReceive);

    bool running() const { return pid_ > 0; }
    // Checks on the transfer; true once it has ended.
    bool poll();
    // Ends a running transfer as failed.
    void stop();

    // After the end: whether the program said it succeeded (and, for a receive, exactly one
    // non-empty file within the limit arrived).
    bool succeeded() const { return succeeded_; }
    // The file received, when succeeded().
    const std::string& receivedFile() const { return received_; }
    // Why it did not succeed, in the office's words; empty when it did.
    const std::string& failure() const { return failure_; }

  private:
    // Makes the private folder of this transfer.
    void makeFolder();
    void spawn(const char* program, const std::string& argument, int lineFd);
    void finish(int status);
    uint64_t folderBytes() const;

    pid_t pid_ = -1;
    bool receiving_ = false;
    bool succeeded_ = false;
    bool tooLarge_ = false;
    int pollsSinceStop_ = 0;
    uint64_t maxBytes_ = kMaxReceive;
    std::string folder_;
    std::string received_;
    std::string failure_;
};

}  // namespace comm
