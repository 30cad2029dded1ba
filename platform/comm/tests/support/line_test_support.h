#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Ends the test program with a message when a test has not finished in time, so that a call
// that hangs on a line fails the test instead of hanging the run.
class Watchdog {
  public:
    explicit Watchdog(std::chrono::seconds limit, std::string what = "the test");
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// Runs the Qt event loop until `condition` holds; false when `limit` passed first.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// A zip archive of (name, content) members, stored or deflated, written to `path`.
void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& members, bool deflate = true);

// Bytes that do not compress: `size` of them from a fixed seed.
std::string noiseBytes(size_t size, unsigned seed = 7);
