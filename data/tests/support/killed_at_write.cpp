/*
 * Runs a piece of data work in a forked child whose fault plan kills it just before a chosen file
 * write, and reports back to the parent. The child sends its count of writes through a pipe and
 * exits. The parent waits, tells a kill apart from a normal exit, and fails the test if the work
 * ended with an error.
 */
#include "support/killed_at_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "data/data_module.h"
#include "support/data_folder_fixture.h"
#include "xb_fault.h"

bool RunKilledAtWrite(const DataFolderFixture& ws, int64_t n,
                      const std::function<void(TMyDataModule&)>& work, int64_t* writes) {
    // Close-on-exec: a program the work starts must not hold the count's pipe open.
    int counted[2];
    if (::pipe2(counted, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(counted[0]);
        ::close(counted[1]);
        throw std::runtime_error("fork");
    }
    if (pid == 0) {
        ::close(counted[0]);
        // A work that throws skips the assignment below, so the child exits with 1.
        int status = 1;
        try {
            auto dm = ws.openModule();
            // The plan is set only after the module is open, so the opening comes before the plan
            // takes effect.
            xbfault::SetPlan({xbfault::kWrite, n, xbfault::Action::KillBefore});
            work(*dm);
            status = 0;
        } catch (...) {
        }
        const int64_t made = xbfault::Counted();
        // A child that is killed never reaches this write, so the parent's read then comes back
        // short.
        if (::write(counted[1], &made, sizeof made) != sizeof made) status = 1;
        ::_exit(status);
    }
    ::close(counted[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool finished = WIFEXITED(status);
    // A child killed by the plan passes here; only a normal exit with a nonzero code fails.
    EXPECT_TRUE(!finished || WEXITSTATUS(status) == 0) << "the work failed at write " << n;
    int64_t made = 0;
    const bool read = ::read(counted[0], &made, sizeof made) == sizeof made;
    ::close(counted[0]);
    // The write count is reported only when the child ran to its end, since a killed child sends
    // none.
    if (finished && writes) {
        EXPECT_TRUE(read) << "the child did not say how many writes it made";
        *writes = made;
    }
    return finished;
}
