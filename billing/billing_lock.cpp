#include "billing/billing_lock.h"

#include "data/data_module.h"
#include "data/failure_reason.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_program_lock.h"

namespace {
constexpr uint64_t kBillingLockByte = xb::kOpenSentinelOffset + 1;
}

BillingLock::BillingLock() = default;

BillingLock::~BillingLock() {
    if (!file_) return;
    try {
        if (held_) xbUnlockProgramByte(*file_, kBillingLockByte);
    } catch (...) {
        // Closing the file lets the lock go all the same.
    }
    try {
        file_->CloseFile();
    } catch (...) {
    }
}

bool BillingLock::Acquire(TMyDataModule& dm) {
    if (held_) return true;
    TXbDataSet& detail = dm.tbDetail;
    file_ = std::make_unique<GSO_DiskFile>(detail.ResolveFolder() + detail.TableName(), true, true);
    // In the data folder the program opened, never in one put under its name since.
    if (dm.Folder()) file_->UseFolder(dm.Folder());
    file_->OpenExisting();
    held_ = xbLockProgramByte(*file_, kBillingLockByte);
    if (!held_) {
        file_->CloseFile();
        file_.reset();
    }
    return held_;
}

bool AcquireBillingLock(BillingLock& lock, TMyDataModule& dm) {
    try {
        if (lock.Acquire(dm)) return true;
    } catch (const std::exception& e) {
        // The lines' table cannot be opened (a disk that can only be read): nothing is run.
        ui::error(ui::fromAnsi(failureReasonNamed(e)));
        return false;
    }
    ui::error(kBillingBusyMessage);
    return false;
}
