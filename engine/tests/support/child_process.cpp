/*
 * Gives tests two ways to work across processes: running a function in a forked child and reading
 * its exit status, and passing one steady-clock reading from the child to the parent through a
 * pipe made before the fork.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

int RunInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ClockSignal::ClockSignal() {
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
}

ClockSignal::~ClockSignal() {
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

void ClockSignal::send() {
    // The raw 64-bit tick count is sent as bytes. Both processes read the same clock on one
    // machine, so receive rebuilds the same time point.
    const int64_t ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    if (::write(fds_[1], &ticks, sizeof ticks) != sizeof ticks) throw std::runtime_error("send");
}

std::chrono::steady_clock::time_point ClockSignal::receive() {
    if (fds_[1] >= 0) {  // only the sender keeps a writing end: its end is seen as such
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    int64_t ticks = 0;
    // A short read, such as 0 bytes once every writer has closed, means no moment was sent.
    if (::read(fds_[0], &ticks, sizeof ticks) != sizeof ticks)
        throw std::runtime_error("the other process ended without sending its moment");
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks));
}
