// The serial line and the Zmodem transfers, over a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/comm/serial_line.h"
#include "platform/comm/zmodem_transfer.h"
#include "platform/core/exception.h"
#include "platform/tests/support/scratch_dir.h"
#include "support/line_test_support.h"

namespace line_transfer_test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Both ends of a new pseudo-terminal.
struct Pty {
    int master = -1, slave = -1;
    std::string name;
    Pty() {
        char buffer[256];
        EXPECT_EQ(::openpty(&master, &slave, buffer, nullptr, nullptr), 0);
        name = buffer;
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    std::string readMaster(size_t count) {
        std::string out;
        char b[256];
        while (out.size() < count) {
            const ssize_t n = ::read(master, b, sizeof b);
            if (n <= 0) break;
            out.append(b, static_cast<size_t>(n));
        }
        return out;
    }
};

TEST(SerialLine, CarriesRawBytesBothWaysAtTheSpeedSet) {
    Watchdog watchdog(20s);
    Pty pty;
    comm::SerialLine line;
    line.open(pty.name, 38400);
    termios tio;
    ASSERT_EQ(::tcgetattr(line.fd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), B38400);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
    // Bytes no line discipline may touch: CR, LF, ^C, ^S, 0xFF.
    const std::string bytes = std::string("a\r\nb\x03\x13\xff", 7);
    line.write(bytes);
    EXPECT_EQ(pty.readMaster(bytes.size()), bytes);
    ASSERT_EQ(::write(pty.master, bytes.data(), bytes.size()), 7);
    std::string got;
    for (int i = 0; i < 100 && got.size() < bytes.size(); ++i) {
        got += line.readAvailable();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(line.readAvailable(), "");
}

TEST(SerialLine, RefusesWhatIsNoTerminalAndSpeedsItCannotSet) {
    comm::SerialLine line;
    EXPECT_THROW(line.open("/dev/null", 57600), Exception);
    EXPECT_THROW(line.open("/nonexistent/ttyS9", 57600), Exception);
    Pty pty;
    EXPECT_THROW(line.open(pty.name, 12345), Exception);
    EXPECT_FALSE(line.isOpen());
}

TEST(SerialLine, HangsUpWithTheEscapeWhenTheLineHasNoModemControl) {
    Watchdog watchdog(20s);
    Pty pty;
    comm::SerialLine line;
    line.open(pty.name, 57600);
    line.hangUp(20ms);
    EXPECT_EQ(pty.readMaster(8), "+++ATH0\r");
}

// A folder opened for the sender, which sends files by their bare names in it.
struct OpenFolder {
    int fd;
    explicit OpenFolder(const std::string& path)
        : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder() { ::close(fd); }
};

// The two ends of a transfer on a socket pair: a pseudo-terminal would lose the sender's
// closing bytes when it flushes its end on the way out, which a serial line does not.
struct TransferEnds {
    int ends[2] = {-1, -1};
    comm::ZmodemTransfer sender, receiver;
    TransferEnds() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
    ~TransferEnds() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    // Runs both until one has ended; the other gets a few seconds more and is then stopped.
    void run() {
        // Each round polls both ends, never one alone; gives whether one (or both) has ended.
        auto poll = [&](bool both) {
            const bool sent = sender.poll(), received = receiver.poll();
            return both ? sent && received : sent || received;
        };
        while (!poll(false)) std::this_thread::sleep_for(20ms);
        for (int i = 0; i < 150 && !poll(true); ++i) std::this_thread::sleep_for(20ms);
        sender.stop();
        receiver.stop();
    }
};

TEST(ZmodemTransfer, ReceivesTheSentFileByteForByteInAPrivateFolder) {
    Watchdog watchdog(60s);
    ScratchDir scratch;
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    const std::string file = scratch.file("Todays.ABC");
    const std::string content = noiseBytes(300000) + std::string("\x18\x11\x13\r\n", 5);
    writeFile(file, content);
    std::string folder;
    {
        TransferEnds ends;
        ends.receiver.startReceive(ends.ends[0]);
        ends.sender.startSend(ends.ends[1], OpenFolder(scratch.path()).fd, "Todays.ABC");
        ends.run();
        ASSERT_TRUE(ends.sender.succeeded());
        ASSERT_TRUE(ends.receiver.succeeded());
        const std::string got = ends.receiver.receivedFile();
        folder = fs::path(got).parent_path().string();
        EXPECT_EQ(readFile(got), content);
        EXPECT_EQ(fs::path(folder).parent_path().string() + "/", scratch.path() + "/claimdesk/");
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    EXPECT_FALSE(fs::exists(folder)) << "the receive folder goes with its transfer";
}

TEST(ZmodemTransfer, AFileBeyondTheLimitOrNoFileIsAFailedReceive) {
    Watchdog watchdog(60s);
    ScratchDir scratch;
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    const std::string file = scratch.file("big.zip");
    writeFile(file, noiseBytes(400000));
    {
        TransferEnds ends;
        ends.receiver.startReceive(ends.ends[0], 100000);
        ends.sender.startSend(ends.ends[1], OpenFolder(scratch.path()).fd, "big.zip");
        ends.run();
        EXPECT_FALSE(ends.receiver.succeeded());
        EXPECT_EQ(ends.receiver.receivedFile(), "");
    }
    // The sender has nothing to send: no file, or a link in its place, which is never read
    // through.
    fs::create_symlink(file, scratch.file("link.ABC"));
    for (const char* name : {"missing.ABC", "link.ABC"}) {
        SCOPED_TRACE(name);
        TransferEnds ends;
        ends.receiver.startReceive(ends.ends[0]);
        EXPECT_THROW(ends.sender.startSend(ends.ends[1], OpenFolder(scratch.path()).fd, name),
                     Exception);
        ends.run();
        EXPECT_FALSE(ends.sender.succeeded());
        EXPECT_FALSE(ends.receiver.succeeded());
    }
}

// A link put in place of the sent file once the sending has begun (another member of the group
// at work in the data folder) is never read through: what was found there goes.
TEST(ZmodemTransfer, AFileSwappedForALinkOnceSendingBeganGoesAsItWas) {
    Watchdog watchdog(60s);
    ScratchDir scratch;
    ScopedEnv runtime("XDG_RUNTIME_DIR", scratch.path().c_str());
    writeFile(scratch.file("secret"), "the user's own secret");
    const std::string file = scratch.file("Todays.ABC");
    writeFile(file, "the requests");
    TransferEnds ends;
    ends.receiver.startReceive(ends.ends[0]);
    ends.sender.startSend(ends.ends[1], OpenFolder(scratch.path()).fd, "Todays.ABC");
    fs::remove(file);
    fs::create_symlink(scratch.file("secret"), file);
    ends.run();
    ASSERT_TRUE(ends.receiver.succeeded());
    EXPECT_EQ(readFile(ends.receiver.receivedFile()), "the requests");
    EXPECT_EQ(fs::path(ends.receiver.receivedFile()).filename(), "Todays.ABC");
}

}  // namespace

}  // namespace line_transfer_test
