/*
 * Gives the billing tables to one repair at a time. The constructor notes which of the other
 * datasets were open, closes them all, and reopens each work dataset exclusive. If any open
 * throws, everything is reopened shared and Held stays false. The destructor reopens shared only
 * when the tables were held.
 */
#include "billing/exclusive_tables.h"

#include "xb_dataset.h"

ExclusiveTables::ExclusiveTables(std::vector<TXbDataSet*> work, std::vector<TXbDataSet*> others)
    : work_(std::move(work)), others_(std::move(others)) {
    for (TXbDataSet* ds : others_) {
        // Recorded before the close, so that only datasets open beforehand are reopened.
        othersOpen_.push_back(ds->Active());
        ds->Close();
    }
    try {
        for (TXbDataSet* ds : work_) {
            ds->Close();
            ds->SetExclusive(true);
            ds->Open();
        }
        held_ = true;
    } catch (const std::exception&) {
        reopenShared();
    }
}

ExclusiveTables::~ExclusiveTables() {
    if (held_) reopenShared();
}

void ExclusiveTables::reopenShared() noexcept {
    for (TXbDataSet* ds : work_) {
        try {
            ds->Close();
            ds->SetExclusive(false);
            ds->Open();
        } catch (...) {
            // The next use of the dataset reports it.
        }
    }
    for (size_t i = 0; i < others_.size(); ++i) {
        try {
            if (othersOpen_[i]) others_[i]->Open();
        } catch (...) {
        }
    }
}
