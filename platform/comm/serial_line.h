#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace comm {

// A serial line over termios: raw bytes at a set speed with RTS/CTS flow control. Every
// failure throws Exception with a message naming the device.
class SerialLine {
  public:
    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    void open(const std::string& device, int speed);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& device() const { return device_; }

    // Writes every byte (waiting while the line is full, at most a few seconds).
    void write(std::string_view bytes);
    // What has arrived so far; empty when nothing waits.
    std::string readAvailable();
    // Whether the line has dropped: the modem lost the carrier or the other end closed.
    bool hungUp() const;
    // Puts the line's own settings back (a program that shared the line may have changed them).
    void applyMode();
    // Blocking for a program that takes over the line, non-blocking for our own reads.
    void setBlocking(bool blocking);
    // Ends the call: drops DTR for a second; a line without modem-control lines gets the
    // escape "+++" between two guard times and "ATH0" instead.
    void hangUp(std::chrono::milliseconds guard);

    // The termios speed constant of a speed in bits per second; throws for other speeds.
    static unsigned speedConstant(int speed);

  private:
    int fd_ = -1;
    int speed_ = 0;
    std::string device_;
};

}  // namespace comm
