/*
 * Test helpers that run xbtool, or any built program, as a child process and capture its stdout
 * and stderr through temporary files. Readers here also turn reference dump files into the line
 * forms the tool prints. RunProgram is the one launch path; RunXbtool and RunXbtoolKilledPast only
 * choose the program and arguments.
 */
#include "support/run_tool.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "platform/testing/test_temp_folder.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened reads as empty.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    // Under the test program's own folder, which goes with it even when a test fails.
    std::string outName = TestTempRoot() + "/xbtool-out-XXXXXX";
    std::string errName = TestTempRoot() + "/xbtool-err-XXXXXX";
    // mkstemp writes the created name over the XXXXXX in the string's own buffer, so outName and
    // errName hold the names used later to read and unlink the files.
    const int outFd = ::mkstemp(outName.data());
    const int errFd = ::mkstemp(errName.data());
    if (outFd < 0 || errFd < 0) throw std::runtime_error("mkstemp failed under " + TestTempRoot());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // In the child the capture files become fds 1 and 2. If execv fails, _exit(127) reports 127
    // without flushing the stdio buffers copied from the parent.
    if (pid == 0) {
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ToolRun run;
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // A tool killed by a signal, such as SIGXFSZ under RunXbtoolKilledPast, leaves status at -1.
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    ::close(outFd);
    ::close(errFd);
    // The files are read by name only after the child is reaped, so they hold every write it made.
    run.out = slurp(outName);
    run.err = slurp(errName);
    ::unlink(outName.c_str());
    ::unlink(errName.c_str());
    return run;
}

std::string XbtoolPath() { return std::string(CLAIMDESK_BINARY_DIR) + "/tools/xbtool/xbtool"; }

ToolRun RunXbtool(const std::vector<std::string>& args) { return RunProgram(XbtoolPath(), args); }

ToolRun RunXbtoolKilledPast(size_t bytes, const std::vector<std::string>& args) {
    // The shell's limit counts blocks of 512 bytes.
    std::vector<std::string> shell = {
        "-c", "ulimit -f " + std::to_string(bytes / 512) + " && exec \"$0\" \"$@\"", XbtoolPath()};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", shell);
}

std::string ToolTempFolder(const std::string& name) { return TestTempFolder(name); }

std::string CopySharedFixture(const std::string& name, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path to = fs::path(folder) / name;
    fs::copy_file(fs::path(CLAIMDESK_XBASE_FIXTURES) / name, to,
                  fs::copy_options::overwrite_existing);
    // The copy may keep a read-only fixture's permissions; adding owner_write lets tests change
    // it.
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
    return to.string();
}

std::string InToolDateForm(const std::string& line) {
    // In the reference dumps a date is the only value of eight digits that stands alone.
    static const std::regex stored(R"((^|[ =])(\d{4})(\d{2})(\d{2})(?= |$))");
    // For example, R 1 - DT=19950411 becomes R 1 - DT=04/11/1995. The lookahead leaves the
    // following space in place, and a run of nine or more digits never matches.
    return std::regex_replace(line, stored, "$1$3/$4/$2");
}

std::string DumpRecordLines(const std::string& dumpPath) {
    std::istringstream in(slurp(dumpPath));
    std::string line, out;
    bool inRecords = false;
    while (std::getline(in, line)) {
        // Each [section] header turns collecting on or off, so only R lines between [records] and
        // the next header are kept.
        if (!line.empty() && line[0] == '[')
            inRecords = line == "[records]";
        else if (inRecords && line.rfind("R ", 0) == 0)
            out += InToolDateForm(line) + "\n";
    }
    return out;
}

std::string ReadFileBytes(const std::string& path) { return slurp(path); }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, std::string> dumpKeyLines(const std::string& dumpPath) {
    std::ifstream in(dumpPath);
    std::map<std::string, std::string> out;
    std::string line, tag;
    while (std::getline(in, line)) {
        // Each K line goes under the name from the latest tag line before it.
        if (line.rfind("tag ", 0) == 0) tag = line.substr(4);
        if (line.rfind("K ", 0) == 0) out[tag] += InToolDateForm(line) + "\n";
    }
    return out;
}

// Keeps each line from the space before its record number, reverses the order and numbers
// positions from 1 again. For example, K 1 5 A and K 2 9 B become K 1 9 B and K 2 5 A.
std::string reversedKeyLines(const std::string& lines) {
    std::vector<std::string> v;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) v.push_back(line.substr(line.find(' ', 2)));  // drop position
    std::reverse(v.begin(), v.end());
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) out += "K " + std::to_string(i + 1) + v[i] + "\n";
    return out;
}
