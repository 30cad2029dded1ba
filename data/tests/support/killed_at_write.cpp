#include "support/killed_at_write.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/data_module.h"
#include "support/data_folder_fixture.h"
#include "xb_fault.h"

bool RunKilledAtWrite(const DataFolderFixture& ws, int64_t n,
                      const std::function<void(TMyDataModule&)>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 1;
        try {
            auto dm = ws.openModule();
            xbfault::SetPlan({xbfault::kWrite, n, xbfault::Action::KillBefore});
            work(*dm);
            status = 0;
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const bool finished = WIFEXITED(status);
    EXPECT_TRUE(!finished || WEXITSTATUS(status) == 0) << "the work failed at write " << n;
    return finished;
}
