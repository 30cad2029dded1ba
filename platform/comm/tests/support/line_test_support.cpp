/*
 * Helpers for the line tests: Watchdog ends the process when a test overruns, waitUntil pumps the
 * Qt event loop until a condition holds, writeZip builds archives with libzip, and noiseBytes
 * gives repeatable random bytes.
 */
#include "support/line_test_support.h"

#include <unistd.h>
#include <zip.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>
#include <stdexcept>

Watchdog::Watchdog(std::chrono::seconds limit, std::string what) {
    thread_ = std::thread([this, limit, what] {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers spurious wakeups and a notify sent before the wait begins; when the
        // limit passes first, _exit(3) ends the process without running destructors, so a hung
        // call cannot block the run.
        if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
            std::fprintf(stderr, "watchdog: %s did not finish within %lld s\n", what.c_str(),
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            ::_exit(3);
        }
    });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    done_.notify_all();
    thread_.join();
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit.count()) return false;
        // Each round runs events for up to 20 ms and then posted events; the limit is checked only
        // between rounds, so it can be exceeded by one round.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
        ::usleep(2000);
    }
    return true;
}

void writeZip(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& members, bool deflate) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("cannot make " + path);
    for (const auto& [name, content] : members) {
        // With freep 0 libzip does not free the buffer, and it reads the data at zip_close, which
        // happens inside this call while the members are still alive.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        // ZIP_FL_ENC_RAW stores the name bytes as given, so names holding newlines or backslashes
        // reach the extractor unchanged.
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
        if (index < 0) throw std::runtime_error("cannot add " + name);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + path);
}

std::string noiseBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    // The fixed seed makes the same bytes on every run; only the low 8 bits of each draw are kept.
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}
