/*
 * Support for the stress tests: it forks children that run work and report through their exit
 * status, runs xbtool with its output captured through a pipe, and builds the S.DBF stress table
 * with its four tags. NAME and memo text come from (process, sequence) alone, so every appended
 * row can be recognised and checked later. Children open their own tables after the fork, and a
 * child leaves through _exit only after closing every table file.
 */
#include "support/stress.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>

#include "support/xb_tables.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_table_indexes.h"

int StressScale() {
    const char* text = std::getenv("CLAIMDESK_STRESS_SCALE");
    // Text that atoi cannot read gives 0, and like zero or a negative value it becomes 1.
    const int scale = text ? std::atoi(text) : 1;
    return scale < 1 ? 1 : scale;
}

pid_t RunChild(const std::function<void()>& work) {
    // Buffered output is flushed before the fork; otherwise the parent and the child would both
    // write it.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    int status = 0;
    try {
        work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "process %d: %s\n", static_cast<int>(::getpid()), e.what());
        status = 1;
    }
    // _exit skips the destructors and exit handlers copied from the parent, so the table files are
    // closed here explicitly.
    CloseAllFiles();
    ::_exit(status);
}

bool ChildSucceeded(pid_t pid) {
    int status = 0;
    // A child killed by a signal, or a failed wait, gives false.
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int RunXbtool(const std::vector<std::string>& args, std::string& output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string tool = std::string(CLAIMDESK_BINARY_DIR) + "/tools/xbtool/xbtool";
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent closed its write end just above, so read reaches end of file once xbtool exits
    // instead of waiting forever.
    output.clear();
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A tool ended by a signal gives -1, as does a failed exec through its status 127 only when
    // 127 is checked by the caller.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string StressMemo(int process, int sequence) {
    std::string text = "p" + std::to_string(process) + "s" + std::to_string(sequence) + ":";
    // For process 1, sequence 1 the length is 10 + (131 + 17) % 900 = 158: "p1s1:" followed by 153
    // letters.
    const size_t length = 10 + static_cast<size_t>(process * 131 + sequence * 17) % 900;
    while (text.size() < length)
        text += static_cast<char>('a' + (text.size() + process + sequence) % 26);
    return text;
}

std::string StressName(int process, int sequence) {
    static const char* words[] = {"alpha", "Bravo", "CHARLIE", "delta", "Echo"};
    // Process 1, sequence 1 gives words[2] + "1" = "CHARLIE1"; the mixed case of the words
    // exercises the UPPER(NAME) tag.
    return std::string(words[(process + sequence) % 5]) + std::to_string(sequence % 7);
}

std::string MakeStressTable(const std::string& folder) {
    const std::string path = NewTable(
        folder, "S.DBF", 'F',
        {{"PROC", 'N', 2, 0}, {"SEQ", 'N', 6, 0}, {"NAME", 'C', 12, 0}, {"NOTES", 'M', 10, 0}});
    TableWithIndexes t(path, false, true);
    GSobjCDXFile* cdx = t.ProductionIndex();
    cdx->AddTag("PROCSEQ", "STR(PROC,2)+STR(SEQ,6)", "", true, false);
    cdx->AddTag("NAME", "UPPER(NAME)", "", true, false);
    cdx->AddTag("SEQ", "SEQ", "", false, false);
    cdx->AddTag("THIRDS", "SEQ", "MOD(SEQ,3)=0", true, false);
    t.CloseIndexes();
    return path;
}

void AppendStressRecords(const std::string& path, int p, int count, int first,
                         const std::string& stop) {
    TableWithIndexes t(path, true, true);
    t.OpenProductionIndex();
    for (int s = first; s < first + count; ++s) {
        // The stop file is looked for before each record, so creating it ends the appender between
        // appends.
        if (!stop.empty() && std::filesystem::exists(stop)) break;
        for (int attempt = 1;; ++attempt) {
            // Each attempt starts from a blank record and fills all four fields again.
            t.BlankRecord();
            t.PutNumberAt(1, p);
            t.PutNumberAt(2, s);
            t.PutTextAt(3, StressName(p, s));
            t.PutTextAt(4, StressMemo(p, s));
            try {
                t.AppendRecord();
                break;
            } catch (const EXbError& e) {
                // Eight writers on a loaded machine (or under the sanitizers) may keep one
                // waiting past the lock's retries; anything else is a fault.
                if (attempt == 10 || e.Code() != XbMsg::CouldNotLockIndexes) throw;
            }
        }
    }
}

int32_t WaitForRecordCount(const std::string& path, int32_t atLeast) {
    TableWithIndexes t(path, true, false);
    // The header is reread every 10 ms, so that the count written by other processes is seen;
    // after 6000 tries (a minute) the count is returned even when it falls short.
    for (int waitedMs = 0; t.RecordCount() < atLeast && waitedMs < 60000; waitedMs += 10) {
        ::usleep(10000);
        t.RefreshHeader();
    }
    return t.RecordCount();
}

int TagKeyCount(TableWithIndexes& table, const std::string& tag) {
    GSobjIndexTag* g = table.FindTag(tag);
    if (!g) return -1;
    int keys = 0;
    // Navigate gives 0 past the last key, so each key the tag holds is counted once.
    for (int32_t r = g->Navigate(xbgo::kFirst); r != 0; r = g->Navigate(xbgo::kNext)) ++keys;
    return keys;
}
