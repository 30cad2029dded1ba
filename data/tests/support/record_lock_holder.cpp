/*
 * Forks a child that opens the table with the FoxLock protocol, lets `find` place it on a row and
 * calls Edit, so a second process holds that row's record lock. The child reports 'y' or 'n' on
 * one pipe, then blocks reading another until release() closes the parent's end, after which
 * release() reaps it.
 */
#include "support/record_lock_holder.h"

#include <sys/wait.h>
#include <unistd.h>

#include "xb_dataset.h"

RecordLockHolder::RecordLockHolder(const std::string& folder, const std::string& table,
                                   const std::string& indexFile,
                                   const std::function<bool(TXbDataSet&)>& find) {
    int ready[2], release[2];
    // When a pipe cannot be made, child_ stays -1, so holding() is false and release() does
    // nothing.
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        char ok = 'n';
        try {
            TXbDataSet ds;
            ds.SetDatabaseName(folder);
            ds.SetTableName(table);
            // The record lock's place depends on whether the index file is open.
            if (!indexFile.empty()) ds.SetIndexFiles({indexFile});
            ds.SetLockProtocol(TxbLokProtocol::FoxLock);
            ds.Open();
            if (find(ds)) {
                ds.Edit();
                ok = 'y';
            }
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(release[0], &c, 1);  // until the parent closes its end
        } catch (...) {
            (void)!::write(ready[1], &ok, 1);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 'n';
    // The parent closed its write end first, so a child that dies without writing, or a failed
    // fork, gives end of file here instead of a wait.
    holding_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
}

void RecordLockHolder::release() {
    if (child_ <= 0) return;
    ::close(release_);
    int status = 0;
    ::waitpid(child_, &status, 0);
    // Reset so that the destructor's call after an explicit release() returns at once.
    child_ = -1;
    holding_ = false;
}

RecordLockHolder::~RecordLockHolder() { release(); }
