// Table maintenance through the dataset: pack, zap, reindex and the recall of deleted records.
#include "xb_dataset.h"
#include "xb_dataset_error.h"
#include "xb_dbfobject.h"
#include "xb_error.h"
#include "xb_scope.h"

void TXbDataSet::Pack() {
    CheckBrowseMode();
    const std::string tagName = indexName_;
    const std::string activeTag = handler_->ActiveTagName();
    const bool wasFiltered = Filtered();
    SetIndexName("");
    handler_->AllowReadAhead(false);
    SetFiltered(false);
    // Order and filter come back also when the pack is refused (a shared open) or fails.
    auto restore = [&] {
        if (wasFiltered) {
            TDataSet::SetFiltered(true);
            applyFilter();
            // Record numbers have changed: the set is built afresh, not kept.
            handler_->RebuildFilter();
        }
        // The order in force comes back, and the text as it was set (even one that names no
        // open tag).
        SetIndexName(activeTag);
        indexName_ = tagName;
        First();
    };
    xbRunThenRestore([&] { handler_->Pack(); }, restore);
}

void TXbDataSet::Zap() {
    CheckBrowseMode();
    handler_->Zap();
    // The old bits stand for records that are gone.
    handler_->RebuildFilter();
    First();
}

void TXbDataSet::RebuildIndexes() {
    CheckBrowseMode();
    handler_->Reindex();
    // The handler stands on the first record now; the buffers follow it.
    First();
}

void TXbDataSet::RecallRecord() {
    CheckActive();
    if (State() == dsInsert || State() == dsSetKey) {
        Cancel();
        return;
    }
    if (RecordCount() == 0) xbDatasetError(XbMsg::DatasetEmpty);
    // A pending edit is posted (or dropped when nothing changed) so that its lock ends.
    CheckBrowseMode();
    DoBeforeScroll();
    UpdateCursorPos();
    InternalRecall();
    SetState(dsBrowse);
    Resync(0);
    DoAfterScroll();
}

void TXbDataSet::InternalRecall() {
    if (!changeDeletionMark(false)) xbDatasetError(XbMsg::CannotRecallRecord);
    takeRecord(ActiveBuffer());
}
