/*
 * Starts the fake_modem_host test program as a child process and reads back what it records. The
 * constructor turns the options into command-line flags, spawns the child and waits until the
 * child writes the port it listens on. log, hostLines and uploads reread the child's log file and
 * incoming folder from disk on every call. The destructor stops the child. putFirstRow sets column
 * values in the first row of a table.
 */
#include "support/fake_modem_host.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "xb_dataset.h"

// Declared so that posix_spawn can give the child the test's own environment.
extern char** environ;

namespace fs = std::filesystem;

FakeModemHost::FakeModemHost(const Options& o) {
    // The incoming folder must exist before the child starts, because the child is told to use it.
    fs::create_directory(scratch_.file("incoming"));
    std::vector<std::string> args = {CLAIMDESK_BINARY_DIR "/dmv/fake_modem_host",
                                     "--port-file",
                                     scratch_.file("port"),
                                     "--log",
                                     scratch_.file("log"),
                                     "--incoming",
                                     scratch_.file("incoming"),
                                     "--modes",
                                     o.modes,
                                     "--name",
                                     o.name,
                                     "--password",
                                     o.password};
    if (!o.archive.empty()) args.insert(args.end(), {"--archive", o.archive});
    if (o.answerRequests) args.insert(args.end(), {"--answer-requests", "yes"});
    if (o.abortAfter > 0) args.insert(args.end(), {"--abort-after", std::to_string(o.abortAfter)});
    if (o.dropLine) args.insert(args.end(), {"--drop-line", "yes"});
    if (o.cancelUpload) args.insert(args.end(), {"--cancel-upload", "yes"});
    if (o.promptLost) args.insert(args.end(), {"--prompt-lost", "yes"});
    // argv points into the strings held by `args`, so `args` must stay alive until the spawn; the
    // null entry ends the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number rather than -1, so any nonzero result counts as failure.
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start the fake modem");
    // Polls up to 500 times at 10 ms each, about 5 seconds in all. A port file that is missing or
    // still empty leaves port_ empty, and the loop tries again.
    for (int i = 0; i < 500 && port_.empty(); ++i) {
        std::ifstream in(scratch_.file("port"));
        std::getline(in, port_);
        if (port_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (port_.empty()) throw std::runtime_error("the fake modem gave no port");
}

// pid_ keeps its initial -1 unless the spawn succeeded. waitpid reaps the child after SIGTERM, so
// no zombie outlives the test.
FakeModemHost::~FakeModemHost() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

// Each call reopens the log file, so lines the child writes later show up; a missing file gives an
// empty list.
std::vector<std::string> FakeModemHost::log() const {
    std::vector<std::string> lines;
    std::ifstream in(scratch_.file("log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> FakeModemHost::hostLines() const {
    std::vector<std::string> lines;
    // rfind at position 0 tests whether the line starts with "host: ", and substr(6) drops those
    // six characters.
    for (const std::string& line : log())
        if (line.rfind("host: ", 0) == 0) lines.push_back(line.substr(6));
    return lines;
}

// Directory iteration order is unspecified, so the paths come back unsorted.
std::vector<std::string> FakeModemHost::uploads() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(scratch_.file("incoming")))
        files.push_back(entry.path().string());
    return files;
}

void putFirstRow(const std::string& folder, const std::string& table,
                 const std::vector<std::pair<std::string, std::string>>& values) {
    TXbDataSet ds;
    ds.SetDatabaseName(folder);
    ds.SetTableName(table);
    ds.Open();
    // An empty table gets a new row; otherwise the row the opened dataset stands on is edited.
    if (ds.IsEmpty())
        ds.Append();
    else
        ds.Edit();
    for (const auto& [column, value] : values) ds.FieldByName(column).SetAsString(value);
    // Post stores the edited or appended row before the table is closed.
    ds.Post();
    ds.Close();
}
