#pragma once

#include <chrono>
#include <functional>

// Runs `body` in a forked child (another workstation) and returns its exit code: body's
// result, 98 when it threw, -1 when the child did not exit normally.
int RunInChild(const std::function<int()>& body);

// A moment that one process tells another: a reading of the steady clock, which is one clock for
// every process of the machine, sent through a pipe. Made before the fork; the child sends, the
// parent receives. A comparison with it holds however long either process stalls.
class ClockSignal {
  public:
    ClockSignal();
    ~ClockSignal();
    ClockSignal(const ClockSignal&) = delete;
    ClockSignal& operator=(const ClockSignal&) = delete;

    void send();
    // Waits for the moment; throws when the sender ended without sending.
    std::chrono::steady_clock::time_point receive();

  private:
    int fds_[2] = {-1, -1};
};
