// A modem and the vendor's host on one pseudo-terminal, for the terminal's tests. The program
// under test opens the terminal's other end (its name goes to --port-file) as its serial line.
//
// Modem: "AT..." lines get OK; "ATDT<number>" gets the result of the next --modes entry
// (connect: "CONNECT 33600" and the host's session; busy, nocarrier: that result; silent:
// nothing). Host: asks the name, a question with "Tovrane", the password, then serves menus
// until "G": "U Z" runs rz (the file lands in --incoming), "D Z <name>" runs sz of --archive
// (or says "I see no" without one), "K <name> Y" deletes it. With --answer-requests yes the
// host answers an uploaded SRS request file as the vendor does: the archive it then sends holds
// "MMDDYY.<account>" with one registration record per requested order. Every line received is
// logged to --log (the password only as "(password ok)" or "(password wrong)").
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

int master = -1;
std::map<std::string, std::string> opt;
std::string buffered;
std::ofstream logFile;
// Whether the host holds an archive for the caller's "D Z".
bool archiveWaiting = false;

void logLine(const std::string& who, const std::string& line) {
    logFile << who << ": " << line << std::endl;
}

void sendText(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(master, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
    }
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Reads what waits within `ms`; false on silence.
bool readSome(int ms) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0 || !(p.revents & POLLIN)) return false;
    char b[4096];
    const ssize_t n = ::read(master, b, sizeof b);
    if (n <= 0) return false;
    buffered.append(b, static_cast<size_t>(n));
    return true;
}

// One line ended by CR (LFs dropped), or nothing after `ms` of silence.
std::optional<std::string> readLine(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const size_t cr = buffered.find('\r');
        if (cr != std::string::npos) {
            std::string line = buffered.substr(0, cr);
            buffered.erase(0, cr + 1);
            // Line feeds, with or without the parity bit of a Zmodem header's end, are dropped.
            std::string clean;
            for (char c : line)
                if (c != '\n' && c != '\x8a') clean += c;
            return clean;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return std::nullopt;
    }
}

// A line of text: what is left of a transfer on the line (a Zmodem header that came late,
// the sender's "OO") is skipped, as a host flushes it.
std::optional<std::string> readCommand(int ms) {
    for (;;) {
        auto line = readLine(ms);
        if (!line) return line;
        if (line->rfind("OO", 0) == 0) line->erase(0, 2);
        bool text = true;
        for (char c : *line)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)
                text = false;
        if (text && line->rfind("**", 0) != 0) return line;
    }
}

void drain(int ms) {
    while (readSome(ms)) {
    }
    buffered.clear();
}

pid_t spawn(const std::vector<std::string>& args, int in, int out, const std::string& folder) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in, 0);
    posix_spawn_file_actions_adddup2(&fa, out, 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs rz or sz of the host with its standard input and output on a socket that this
// program relays to the line, as a host's modem link would: nothing the terminal's side does
// to its own end of the line can take bytes away from the host's program. With a limit, the
// program is stopped after that many bytes and the transfer cancelled.
int runRelayed(const std::vector<std::string>& args, const std::string& folder, long limit,
               long inLimit = 0) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return -1;
    const pid_t pid = spawn(args, pair[1], pair[1], folder);
    ::close(pair[1]);
    if (pid < 0) return -1;
    long relayed = 0, relayedIn = 0;
    bool childOpen = true, finished = false, overAndOut = false;
    int status = -1, quietMs = 0;
    while (childOpen) {
        pollfd p[2] = {{master, POLLIN, 0}, {pair[0], POLLIN, 0}};
        ::poll(p, 2, 100);
        char b[4096];
        quietMs += 100;
        if (p[0].revents & POLLIN) {
            const ssize_t n = ::read(master, b, sizeof b);
            if (n > 0) ::send(pair[0], b, static_cast<size_t>(n), MSG_NOSIGNAL);
            if (n > 0) relayedIn += n;
            quietMs = 0;
        }
        if (p[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(pair[0], b, sizeof b);
            if (n <= 0)
                childOpen = false;
            else {
                const std::string out(b, static_cast<size_t>(n));
                finished = finished || out.find(
                                           "\x18"
                                           "B08") != std::string::npos;
                sendText(out);
                relayed += n;
            }
        }
        // The sender's closing "OO" sits in the pseudo-terminal when the sender flushes its
        // end as it exits, and is lost there; a modem line would have carried it.
        if (finished && !overAndOut && quietMs >= 1000) {
            ::send(pair[0], "OO", 2, MSG_NOSIGNAL);
            overAndOut = true;
        }
        if ((limit > 0 && relayed >= limit) || (inLimit > 0 && relayedIn >= inLimit)) {
            ::kill(pid, SIGKILL);
            waitFor(pid);
            if (opt.count("drop-line")) {
                // The line drops: no cancel, the modem's end simply goes away.
                logLine("host", "line dropped");
                ::_exit(0);
            }
            ::close(pair[0]);
            sendText(std::string(10, '\x18') + std::string(10, '\b'));
            return -2;
        }
    }
    status = waitFor(pid);
    ::close(pair[0]);
    return status;
}

// The host's day in a strftime format.
std::string today(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    ::localtime_r(&now, &day);
    char text[32];
    std::strftime(text, sizeof text, format, &day);
    return text;
}

// `text` put at column `first` (from 1) of a line of 132 blanks.
void putAt(std::string& line, int first, const std::string& text) {
    line.replace(static_cast<size_t>(first - 1), text.size(), text);
}

// The vendor's registration record for one 80-byte SRS request record: header, vehicle,
// registered owner with address, legal owner with address. The owners are named after the
// order so that a test sees each answer reach its own order. The account code is left in
// `account`.
std::string answerRecord(const std::string& request, int sequence, std::string& account) {
    const std::string plate = request.substr(14, 7), vin = request.substr(21, 17);
    const size_t codeEnd = request.find(' ', 56);
    if (codeEnd == std::string::npos) return "";
    account = request.substr(56, codeEnd - 56);
    std::string order = request.substr(codeEnd + 1, 6);
    order.erase(order.find_last_not_of(' ') + 1);
    char control[16], expiry[16];
    std::snprintf(control, sizeof control, "%06d", sequence);
    // Registered until the end of June next year.
    std::snprintf(expiry, sizeof expiry, "%02d0630", (std::stoi(today("%y")) + 1) % 100);
    const auto line = [&](const char* code, std::initializer_list<std::pair<int, std::string>> f) {
        std::string l(132, ' ');
        putAt(l, 1, control);
        putAt(l, 7, code);
        for (const auto& [column, text] : f) putAt(l, column, text);
        return l + "\r\n";
    };
    return line("IR", {{15, today("%m%d%y")},
                       {22, plate},
                       {29, vin},
                       {59, "15"},
                       {61, "TOY"},
                       {67, order}}) +
           line("A1", {{9, plate},
                       {24, expiry},
                       {32, "01"},
                       {34, "94577"},
                       {49, "15"},
                       {79, vin},
                       {109, "4D"},
                       {121, "TOYOTA"}}) +
           line("A2", {{9, "OWNER OF " + order}, {69, "SAN LEANDRO"}}) +
           line("B1", {{33, "48 ELM ST"}}) +
           line("D1", {{17, "LENDER OF " + order}, {77, "SACRAMENTO"}}) +
           line("D2", {{9, "PO BOX 7700"}, {79, "95827"}});
}

// Answers every request record of the uploaded files; the archive is what "D Z" then sends.
void answerUploads() {
    std::string answers, account;
    int sequence = 0;
    for (const auto& entry : std::filesystem::directory_iterator(opt["incoming"])) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string requests((std::istreambuf_iterator<char>(in)), {});
        for (size_t at = 0; at + 80 <= requests.size(); at += 80)
            answers += answerRecord(requests.substr(at, 80), ++sequence, account);
    }
    if (answers.empty()) return;
    const std::string archive = opt["incoming"] + "/../answers.zip";
    int error = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return;
    // The buffer is read when the archive is closed, so `answers` outlives it.
    zip_source_t* source = zip_source_buffer(z, answers.data(), answers.size(), 0);
    if (!source ||
        zip_file_add(z, (today("%m%d%y.") + account).c_str(), source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        zip_discard(z);
        return;
    }
    if (zip_close(z) != 0) return;
    opt["archive"] = archive;
    archiveWaiting = true;
    logLine("host", "answered " + std::to_string(sequence) + " requests");
}

// rz of an upload; with --cancel-upload yes the host cancels it once 4 KiB have come. False
// when the file did not come.
bool receiveUpload() {
    sendText("\r\nReady to Receive\r\n");
    const long inLimit = opt["cancel-upload"] == "yes" ? 4096 : 0;
    const int exit =
        runRelayed({"rz", "--zmodem", "--binary", "--quiet"}, opt["incoming"], 0, inLimit);
    logLine("host", exit == -2 ? "rz cancelled" : "rz exit " + std::to_string(exit));
    drain(500);
    if (exit == 0 && opt["answer-requests"] == "yes") answerUploads();
    return exit == 0;
}

// sz of the archive; with --abort-after N the host stops it after N bytes and cancels, or with
// --drop-line yes as well drops the line there.
void sendArchive(const std::string& name) {
    sendText("\r\nBegin receiving " + name + "\r\n");
    sleepMs(200);
    const long limit = opt.count("abort-after") ? std::stol(opt["abort-after"]) : 0;
    const int exit =
        runRelayed({"sz", "--zmodem", "--binary", "--quiet", "--", opt["archive"]}, "", limit);
    logLine("host", exit == -2 ? "sz aborted" : "sz exit " + std::to_string(exit));
    sleepMs(limit > 0 ? 1000 : 0);
    drain(500);
}

void hostSession() {
    sendText("\r\nWelcome to the records service\r\nUser name: ");
    logLine("host", readLine(5000).value_or("(nothing)"));
    sendText("\r\nTovrane bulletin waiting, read it now? ");
    logLine("host", readLine(5000).value_or("(nothing)"));
    sendText("\r\nEnter password: ");
    const auto password = readLine(5000);
    const bool ok = password && *password == opt["password"];
    logLine("host", ok ? "(password ok)" : "(password wrong)");
    if (!ok) {
        sendText("\r\nInvalid\r\nDisconnect\r\n");
        return;
    }
    archiveWaiting = opt.count("archive") > 0;
    for (int quiet = 0; quiet < 6;) {
        sendText("\r\nF)iles U)pload D)ownload K)ill G)oodbye\r\nSelect: ");
        const auto line = readCommand(2000);
        if (!line) {
            ++quiet;
            continue;
        }
        quiet = 0;
        logLine("host", *line);
        if (*line == "U Z") {
            if (!receiveUpload()) continue;
            sendText("\r\nUpload complete.\r\nPlease describe the upload: ");
            logLine("host", readCommand(5000).value_or("(nothing)"));
            logLine("host", readCommand(2000).value_or("(nothing)"));
        } else if (line->rfind("D Z ", 0) == 0) {
            if (archiveWaiting) {
                sendArchive(line->substr(4));
                // The host's next prompt lost while the terminal's rz closes: the line ends.
                if (opt["prompt-lost"] == "yes") {
                    logLine("host", "line dropped");
                    ::_exit(0);
                }
            } else {
                sendText("\r\nI see no " + line->substr(4) + " in your mailbox\r\n");
                logLine("host", readCommand(5000).value_or("(nothing)"));
            }
        } else if (line->rfind("K ", 0) == 0) {
            archiveWaiting = false;
            sendText("\r\nDeleted.\r\n");
        } else if (*line == "G") {
            sendText("\r\nThank you. Disconnect\r\n");
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) opt[std::string(argv[i]).substr(2)] = argv[i + 1];
    ::alarm(opt.count("lifetime") ? std::stoi(opt["lifetime"]) : 90);
    logFile.open(opt["log"], std::ios::app);
    int slave = -1;
    char name[256];
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return 2;
    termios tio;
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    {
        const std::string portFile = opt["port-file"];
        std::ofstream(portFile + ".new") << name << "\n";
        std::rename((portFile + ".new").c_str(), portFile.c_str());
    }
    std::vector<std::string> modes;
    std::stringstream list(opt.count("modes") ? opt["modes"] : "connect");
    for (std::string m; std::getline(list, m, ',');) modes.push_back(m);
    size_t call = 0;
    for (;;) {
        const auto line = readLine(60000);
        if (!line) return 0;
        std::string command = *line;
        while (command.rfind("+++", 0) == 0) command.erase(0, 3);
        if (command.empty()) continue;
        logLine("modem", command);
        if (command.rfind("ATDT", 0) == 0) {
            const std::string mode = call < modes.size() ? modes[call] : modes.back();
            ++call;
            if (mode == "connect") {
                sendText("\r\nCONNECT 33600\r\n");
                hostSession();
            } else if (mode == "busy") {
                sendText("\r\nBUSY\r\n");
            } else if (mode == "nocarrier") {
                sendText("\r\nNO CARRIER\r\n");
            }
        } else if (command.rfind("AT", 0) == 0) {
            sendText("\r\nOK\r\n");
        }
    }
}
