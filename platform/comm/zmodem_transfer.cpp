/*
 * Runs the sz or rz program from lrzsz as a child process on the line descriptor, inside a private
 * temporary folder made for each transfer. startSend copies the named file into that folder first,
 * and startReceive records the size limit; both then start the child through spawn. The caller
 * calls poll repeatedly, which enforces the limit, reaps the child and lets finish judge the
 * outcome, while stop ends the child early. The destructor stops any child and removes the folder.
 */
#include "platform/comm/zmodem_transfer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/exception.h"
#include "platform/paths/move_no_replace.h"
#include "platform/paths/temp_folder.h"

extern char** environ;

namespace comm {

namespace fs = std::filesystem;

ZmodemTransfer::~ZmodemTransfer() {
    stop();
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

void ZmodemTransfer::makeFolder() {
    // Cleared first, so after a failed mkdtemp folder_ is empty and the destructor removes
    // nothing.
    folder_.clear();
    // mkdtemp replaces the XXXXXX in place and creates the folder for its owner alone, which is
    // the permission the receive test checks.
    std::string pattern = paths::tempFolder() + "zmodem-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw Exception("Cannot make a transfer folder: " + std::string(std::strerror(errno)));
    folder_ = pattern;
}

void ZmodemTransfer::startSend(int lineFd, int folder, const std::string& name) {
    receiving_ = false;
    makeFolder();
    // The sender reads a copy in the private folder, taken through the handle that found a
    // regular file: a link put in its place meanwhile is never read through.
    const bool bare = !name.empty() && name.find('/') == std::string::npos;
    const int copyInto = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool copied =
        bare && folder >= 0 && copyInto >= 0 && paths::copyNoReplace(folder, name, copyInto, name);
    // errno is read straight after copyNoReplace and before close can change it; a name that is
    // not bare, or a missing folder, reports ENOENT.
    const int error = bare && folder >= 0 ? errno : ENOENT;
    if (copyInto >= 0) ::close(copyInto);
    if (!copied) {
        std::string why = std::strerror(error);
        if (error == ELOOP) why = "it is a link, not a file";
        if (error == EISDIR) why = "it is a folder, not a file";
        if (error == EINVAL) why = "it is no file";
        if (error == ENOENT) why = "it is not there";
        throw Exception("Cannot send " + name + ": " + why);
    }
    // The child works in folder_, so the bare name refers to the copy made there.
    spawn("sz", name, lineFd);
}

void ZmodemTransfer::startReceive(int lineFd, uint64_t maxBytes) {
    receiving_ = true;
    maxBytes_ = maxBytes;
    makeFolder();
    spawn("rz", "", lineFd);
}

void ZmodemTransfer::spawn(const char* program, const std::string& argument, int lineFd) {
    // Resets the results of any earlier run, so one ZmodemTransfer can be started again.
    succeeded_ = tooLarge_ = false;
    pollsSinceStop_ = 0;
    received_.clear();
    failure_.clear();
    std::vector<std::string> args = {program, "--zmodem", "--binary", "--quiet"};
    // rz: no paths and no remote commands from the sender; its own name is replaced anyway.
    if (receiving_) args.push_back("--restricted");
    if (!argument.empty()) {
        args.push_back("--");
        args.push_back(argument);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The line becomes the child's stdin and stdout, and stderr goes to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, lineFd, 0);
    posix_spawn_file_actions_adddup2(&actions, lineFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A glibc extension: the child runs in folder_, which is where rz writes and where sz finds
    // its copy.
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    pid_t pid = -1;
    // posix_spawnp searches PATH and returns an error number instead of setting errno.
    const int rc = ::posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw Exception(std::string("Cannot start ") + program + ": " + std::strerror(rc));
    pid_ = pid;
}

uint64_t ZmodemTransfer::folderBytes() const {
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::error_code sizeError;
        if (entry.is_regular_file(sizeError)) total += entry.file_size(sizeError);
    }
    return total;
}

bool ZmodemTransfer::poll() {
    if (pid_ <= 0) return true;
    // While receiving, SIGTERM is sent once when the folder grows past maxBytes_; after 20 more
    // polls without an exit, SIGKILL is sent on every poll.
    if (receiving_ && !tooLarge_ && folderBytes() > maxBytes_) {
        tooLarge_ = true;
        ::kill(pid_, SIGTERM);
    } else if (tooLarge_ && ++pollsSinceStop_ > 20) {
        ::kill(pid_, SIGKILL);
    }
    int status = 0;
    // With WNOHANG, 0 means the child still runs; a waitpid error reaches finish as -1, which
    // counts as failure.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == 0) return false;
    pid_ = -1;
    finish(done < 0 ? -1 : status);
    return true;
}

void ZmodemTransfer::stop() {
    if (pid_ <= 0) return;
    // lrzsz cancels the transfer on SIGTERM; one that does not end within a second is killed.
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Waits up to 50 rounds of 20 ms, which is one second, before killing the child.
    for (int i = 0; i < 50 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(20000);
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    succeeded_ = false;
    failure_ = "it was stopped";
}

void ZmodemTransfer::finish(int status) {
    // A clean exit is not enough if the limit tripped during the transfer.
    succeeded_ = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !tooLarge_;
    // lrzsz ends with an error status when the other end cancels or stops answering.
    if (tooLarge_)
        failure_ = "the file sent was larger than " + std::to_string(maxBytes_ >> 20) + " MiB";
    else if (!succeeded_)
        failure_ = "the host cancelled it or stopped answering";
    // A send ends here, with only the exit status deciding.
    if (!receiving_ || !succeeded_) return;
    // Exactly one plain, non-empty file within the limit; anything else is a failed receive.
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) entries.push_back(entry);
    succeeded_ = false;
    failure_ = "no single file arrived";
    // Any count other than exactly one file, or a failure listing the folder, leaves the failed
    // state set just above.
    if (ec || entries.size() != 1) return;
    std::error_code e1, e2;
    if (!entries[0].is_regular_file(e1) || entries[0].is_symlink(e2)) return;
    const uint64_t size = entries[0].file_size(e1);
    // The size is checked again because poll sees the folder only between its calls.
    if (e1 || size == 0 || size > maxBytes_) return;
    received_ = entries[0].path().string();
    succeeded_ = true;
    failure_.clear();
}

}  // namespace comm
