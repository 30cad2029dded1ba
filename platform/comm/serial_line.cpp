/*
 * Wraps a POSIX serial device. open() checks the speed, opens the device non-blocking and refuses
 * anything that is not a terminal; applyMode() then sets raw mode with RTS/CTS flow control.
 * write() and readAvailable() work on the non-blocking descriptor. hungUp() checks for a hang-up
 * without waiting, and hangUp() ends a call either by dropping DTR or with the Hayes escape
 * sequence. Failures throw through fail(), which appends strerror(errno), so errno must describe
 * the failure when fail() is called.
 */
#include "platform/comm/serial_line.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/core/exception.h"

namespace comm {

namespace {

// Each stall in write() waits at most 5000 ms for the line to accept more bytes.
constexpr int kWriteWaitMs = 5000;

// errno is read here, so nothing may change it between the failing call and fail().
[[noreturn]] void fail(const std::string& what, const std::string& device) {
    throw Exception(what + " " + device + ": " + std::strerror(errno));
}

}  // namespace

SerialLine::~SerialLine() { close(); }

unsigned SerialLine::speedConstant(int speed) {
    switch (speed) {
        case 300:
            return B300;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
    }
    throw Exception("Unsupported line speed " + std::to_string(speed));
}

void SerialLine::open(const std::string& device, int speed) {
    close();
    // Called only for its throw: an unsupported speed fails before the device is opened.
    speedConstant(speed);
    // O_NONBLOCK keeps open() from waiting for a carrier, and O_NOCTTY keeps the device from
    // becoming the process's controlling terminal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail("Cannot open", device);
    if (!::isatty(fd)) {
        ::close(fd);
        // errno is set so the message reports that the device is not a terminal.
        errno = ENOTTY;
        fail("Cannot open", device);
    }
    fd_ = fd;
    speed_ = speed;
    device_ = device;
    try {
        applyMode();
    } catch (...) {
        // A line that cannot be set up is closed, so no half-open descriptor remains.
        close();
        throw;
    }
}

void SerialLine::applyMode() {
    termios tio{};
    if (::tcgetattr(fd_, &tio) != 0) fail("Cannot set up", device_);
    ::cfmakeraw(&tio);
    // CLOCAL ignores the modem-status lines, CRTSCTS turns on hardware flow control, and HUPCL
    // drops the modem-control lines on the last close.
    tio.c_cflag |= CLOCAL | CREAD | CRTSCTS | HUPCL;
    // Software flow control is off, so XON and XOFF bytes in the data pass through unchanged.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // In blocking mode, a read returns as soon as one byte has arrived, with no inter-byte timer.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speedConstant(speed_));
    ::cfsetospeed(&tio, speedConstant(speed_));
    if (::tcsetattr(fd_, TCSANOW, &tio) != 0) fail("Cannot set up", device_);
}

void SerialLine::setBlocking(bool blocking) {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 ||
        ::fcntl(fd_, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) != 0)
        fail("Cannot set up", device_);
}

void SerialLine::close() {
    if (fd_ >= 0) ::close(fd_);
    // fd_ becomes -1, so a second close(), including the one in the destructor, does nothing.
    fd_ = -1;
}

void SerialLine::write(std::string_view bytes) {
    if (fd_ < 0) throw Exception("The line is not open");
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        // A write of 0 bytes, or EAGAIN, falls through to poll() to wait for room.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) fail("Cannot write to", device_);
        pollfd p{fd_, POLLOUT, 0};
        // A timeout and a failing poll() are both reported as a timed-out write.
        if (::poll(&p, 1, kWriteWaitMs) <= 0) {
            errno = ETIMEDOUT;
            fail("Cannot write to", device_);
        }
    }
}

std::string SerialLine::readAvailable() {
    std::string out;
    if (fd_ < 0) return out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EAGAIN: nothing more; 0 or EIO: the other end has gone
    }
    return out;
}

bool SerialLine::hungUp() const {
    // A closed line counts as hung up.
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, 0);
    } while (rc < 0 && errno == EINTR);
    // POLLIN is requested, but only the error bits count, so data merely waiting to be read is not
    // a hang-up.
    return rc > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void SerialLine::hangUp(std::chrono::milliseconds guard) {
    if (fd_ < 0) return;
    int dtr = TIOCM_DTR;
    // TIOCMBIC clears DTR; after one second TIOCMBIS raises it again, so the line is left with DTR
    // set.
    if (::ioctl(fd_, TIOCMBIC, &dtr) == 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::ioctl(fd_, TIOCMBIS, &dtr);
        return;
    }
    // This path is reached only when the modem-control ioctl fails.
    try {
        std::this_thread::sleep_for(guard);
        write("+++");
        std::this_thread::sleep_for(guard);
        write("ATH0\r");
    } catch (const Exception&) {
        // The line has gone already: the call is over either way.
    }
}

}  // namespace comm
