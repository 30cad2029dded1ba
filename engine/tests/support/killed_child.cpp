/*
 * Runs table work in a forked child under a fault plan that ends it at a chosen file operation,
 * and renders a table's files as text that tests compare before and after. The plan is set and
 * cleared only inside the child, and the parent waits for the child's status. DumpTableState
 * reopens the table shared without write access to list records, memo header and tag walks.
 */
#include "killed_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "xb_dbsy.h"
#include "xb_memo.h"

std::string DumpTableState(const std::string& dbf, const std::string& cdx) {
    // Shared and without write access.
    GSO_dBHandler t(dbf, true, false);
    if (!cdx.empty()) t.OpenIndexFile(cdx);
    std::string out;
    for (int32_t n = 1; n <= t.RecordCount(); ++n) {
        t.GotoRecord(n);
        for (int f = 1; f <= t.FieldCount(); ++f)
            out += (t.IsMemoField(f) ? t.MemoTextAt(f) : t.GetTextAt(f)) + "|";
        // A trailing "*" marks a record flagged as deleted.
        out += t.RecordMarkedDeleted() ? "*\n" : "\n";
    }
    // The memo file's header (its next free block) and length: a kill must leave neither
    // ahead of nor behind the blocks the records point to.
    const std::string memo = xbMemoFileName(dbf, ".fpt");
    if (!std::filesystem::exists(memo)) {
        out += "memo: missing\n";
    } else {
        std::ifstream in(memo, std::ios::binary);
        // Zero-filled first, so a memo file shorter than 8 bytes shows zeros for the bytes it
        // lacks.
        char head[8] = {};
        in.read(head, sizeof head);
        out += "memo:";
        // Each header byte is printed as a decimal number.
        for (unsigned char c : head) out += " " + std::to_string(c);
        out += " length " + std::to_string(std::filesystem::file_size(memo)) + "\n";
    }
    // Only the first index file the handler opened is listed.
    GSobjIndexFile* file = cdx.empty() ? nullptr : t.IndexFile(1);
    for (int i = 0; file && i < file->TagCount(); ++i) {
        const std::string name = file->TagByIndex(i)->Name();
        // Each tag is selected in turn, and the record numbers are listed in that tag's order.
        t.SelectTag(name, false);
        out += name + ":";
        for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext))
            out += " " + std::to_string(t.RecordNumber());
        out += "\n";
    }
    return out;
}

std::set<std::string> FolderNames(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

namespace {

// Runs `body` in a child; its result is the child's exit status (1 when it threw).
int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Stays 1 when body throws; a std::exception also has its message written to stderr.
        int status = 1;
        try {
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "killed child: %s\n", e.what());
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Gives the exit code, or the negated signal number when a signal ended the child; for
    // example, SIGKILL gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs `work` under the plan: 0 when the plan fired without a kill, else kChildFinished.
int underPlan(unsigned ops, xbfault::Action action, int64_t n, const std::function<void()>& work) {
    // The plan is set before the work and cleared after it, and Fired is read before the clear.
    xbfault::SetPlan({ops, n, action});
    work();
    // A child killed by the plan never gets here; 0 means the plan fired without killing, and
    // kChildFinished means it never fired.
    const int status = xbfault::Fired() ? 0 : kChildFinished;
    xbfault::ClearPlan();
    return status;
}

}  // namespace

int RunKilledAt(const std::string& dbf, const std::string& cdx, bool shared, unsigned ops,
                xbfault::Action action, int64_t n,
                const std::function<void(GSO_dBHandler&)>& work) {
    return inChild([&] {
        // The handler is opened after the fork, so the child works on its own open of the files.
        GSO_dBHandler t(dbf, shared, true);
        if (!cdx.empty()) t.OpenIndexFile(cdx);
        return underPlan(ops, action, n, [&] { work(t); });
    });
}

int RunKilledAt(unsigned ops, xbfault::Action action, int64_t n,
                const std::function<void()>& work) {
    return inChild([&] { return underPlan(ops, action, n, work); });
}
