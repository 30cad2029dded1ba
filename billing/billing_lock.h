#pragma once

#include <memory>

class GSO_DiskFile;
class TMyDataModule;

// One billing run at a time across the workstations: a write lock on the byte of detail.DBF
// just above the sentinel of the opens, taken without waiting on an open of its own, so that
// closing and reopening the tables during a run keeps it. Released when the object goes.
class BillingLock {
  public:
    BillingLock();
    ~BillingLock();
    BillingLock(const BillingLock&) = delete;
    BillingLock& operator=(const BillingLock&) = delete;

    // One attempt; false when another run holds the lock (on any workstation).
    bool Acquire(TMyDataModule& dm);
    bool Held() const { return held_; }

  private:
    std::unique_ptr<GSO_DiskFile> file_;
    bool held_ = false;
};

// The message of a refused run.
inline constexpr const char* kBillingBusyMessage =
    "Another workstation is running billing. Try again when it has finished.";

// Acquires `lock` or tells the user that another workstation bills, or why the lines' table
// cannot be opened for it; true when held.
bool AcquireBillingLock(BillingLock& lock, TMyDataModule& dm);
