// A plain append (no memo text, no index page: no journal record of its own) that waits for the
// header lock while a journaled append holds it, and that append killed at each of its writes:
// the plain append settles what the dead one left before it writes, so the row it returned is
// there once after every later settle, the dead row never comes back half, the dead change is
// taken back (not found written over), and xbtool check is clean.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/killed_child.h"
#include "support/stress.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_fault.h"
#include "xb_journal.h"
#include "xb_scope.h"

namespace waiting_append_test {

namespace {

namespace fs = std::filesystem;

constexpr unsigned kEveryWrite = xbfault::kWrite | xbfault::kSync | xbfault::kTruncate;

// One byte through a pipe, either way.
void send(int fd) {
    const char c = 1;
    if (::write(fd, &c, 1) != 1) ::_exit(90);
}
bool receive(int fd) {
    char c = 0;
    return ::read(fd, &c, 1) == 1;
}

TEST(StressWaitingAppend, AnAppendWaitingForTheHeaderLockKeepsItsRowWhenTheHolderDies) {
    // The dead append's record is taken back, never found overwritten and set aside.
    std::vector<std::string> notices;
    xbSetJournalNotice([&](const std::string& text) { notices.push_back(text); });
    XbOnExit quiet([] { xbSetJournalNotice(nullptr); });
    bool finished = false;
    for (int64_t at = 1; !finished && at < 60; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        const std::string dir = MakeTempFolder("waiting-append");
        const std::string dbf = CopyFoxFixture("fox5", dir);
        // No index: the waiting append writes the table alone.
        PatchBytes(dbf, 28, std::string(1, '\0'));
        fs::remove(dir + "/fox5.cdx");
        GSO_dBHandler waiting(dbf, true, true);
        const int32_t before = waiting.RecordCount();

        int holding[2], go[2];
        ASSERT_EQ(::pipe(holding), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            // Takes the header lock, and appends a row with a memo (a journaled change) once told.
            GSO_dBHandler t(dbf, true, true);
            if (!t.LockHeader()) ::_exit(91);
            send(holding[1]);
            if (!receive(go[0])) ::_exit(92);
            xbfault::SetPlan({kEveryWrite, at, xbfault::Action::KillAfter});
            t.BlankRecord();
            t.PutText("NAME", "dead");
            t.PutText("NOTES", std::string(700, 'd'));
            t.AppendRecord();
            t.ReleaseTableLock();
            ::_exit(kChildFinished);
        }
        ASSERT_TRUE(receive(holding[0]));
        // The plain append starts while the header lock is held; the holder goes on once it has.
        std::promise<void> started;
        int32_t returned = 0;
        std::thread append([&] {
            waiting.BlankRecord();
            waiting.PutText("NAME", "returned");
            started.set_value();
            waiting.AppendRecord();
            returned = waiting.RecordNumber();
        });
        started.get_future().wait();
        send(go[1]);
        int status = 0;
        ::waitpid(holder, &status, 0);
        append.join();
        for (int fd : {holding[0], holding[1], go[0], go[1]}) ::close(fd);
        finished = WIFEXITED(status) && WEXITSTATUS(status) == kChildFinished;
        ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));

        // Two more appends, then every settle there is: the returned row stays, once.
        for (const char* name : {"later1", "later2"}) {
            waiting.BlankRecord();
            waiting.PutText("NAME", name);
            waiting.AppendRecord();
        }
        GSO_dBHandler t(dbf, true, false);
        int returnedRows = 0, deadRows = 0;
        for (int32_t n = before + 1; n <= t.RecordCount(); ++n) {
            t.GotoRecord(n);
            const std::string name = t.GetText("NAME");
            if (name.rfind("returned", 0) == 0) {
                ++returnedRows;
                EXPECT_EQ(n, returned);
            }
            if (name.rfind("dead", 0) == 0) {
                ++deadRows;
                EXPECT_EQ(t.MemoTextAt(t.FieldNumberOf("NOTES")), std::string(700, 'd'));
            }
        }
        EXPECT_EQ(returnedRows, 1);
        EXPECT_TRUE(notices.empty()) << notices.front();
        notices.clear();
        EXPECT_LE(deadRows, 1);
        if (finished) {
            EXPECT_EQ(deadRows, 1);
        }
        std::string out;
        EXPECT_EQ(RunXbtool({"check", dbf}, out), 0) << out;
        fs::remove_all(dir);
    }
    EXPECT_TRUE(finished) << "the journaled append never ran to its end";
}

}  // namespace

}  // namespace waiting_append_test
