// The table handler's filter: the compiled expression and the record set it builds.
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_expr_handler.h"
#include "xb_scope.h"

void GSO_dBHandler::SetFilter(const std::string& text, bool caseInsensitive, bool partialCompare) {
    const bool wanted = filterWanted_;
    // The filter goes out of force first, so a rebuild's walk visits every record instead of only
    // those of the old record set.
    filterInForce_ = false;
    if (!filterSet_) filterSet_ = std::make_unique<TxbHugeSet>();
    if (text.empty()) {
        filter_.reset();
        filterText_.clear();
        return;
    }
    if (!filter_) filter_ = std::make_unique<TxbExpHandler>(expressionLink());
    // Recompiles only when the text or a comparison setting changed, or nothing is compiled yet;
    // otherwise the existing record set is kept.
    if (text != filterText_ || !filter_->HasTree() ||
        caseInsensitive != filter_->CaseInsensitive() ||
        partialCompare != filter_->PartialCompare()) {
        filterText_ = text;
        filterSet_->ClearAll();
        filter_->SetCaseInsensitive(caseInsensitive);
        filter_->SetPartialCompare(partialCompare);
        try {
            filter_->Compile(text);
            // One evaluation on the current record gives the result type before the whole table is
            // walked.
            filter_->Evaluate();
            if (filter_->ResultType() != TxbValueType::Boolean)
                throw EXbError(XbMsg::FilterNotBoolean, {});
            buildFilterSet(false);
        } catch (...) {
            // A filter that failed is no filter: it can never be put in force.
            filter_.reset();
            filterText_.clear();
            filterSet_->ClearAll();
            throw;
        }
    }
    // Whether the filter was wanted survives the change; only whether it is in force is worked out
    // again.
    filterWanted_ = wanted;
    filterInForce_ = wanted && filter_ && filter_->HasTree();
}

void GSO_dBHandler::RebuildFilter() {
    // Rebuilds keep the active tag; if the build raises, the filter stays out of force.
    if (!filterInForce_) return;
    filterInForce_ = false;
    filterSet_->ClearAll();
    buildFilterSet(true);
    filterInForce_ = true;
}

void GSO_dBHandler::EnableFilter(bool wanted) {
    filterWanted_ = wanted;
    // Wanting a filter has no effect until there is a compiled tree and a record set.
    filterInForce_ = wanted && filter_ && filter_->HasTree() && filterSet_;
}

void GSO_dBHandler::buildFilterSet(bool keepTag) {
    const int32_t record = RecordNumber();
    const bool ahead = readAheadOn_;
    GSobjIndexTag* tag = activeTag_;
    // Physical order is the fastest walk; a range needs its tag to be respected.
    if (tag && (keepTag || tag->RangeActive())) {
        // the tag stays
    } else {
        activeTag_ = nullptr;
    }
    // A physical walk reads ahead; a walk kept on a tag reads each record from the file.
    if (!activeTag_) SetReadAhead(true);
    auto restore = [&] {
        activeTag_ = tag;
        restoreReadAhead(ahead);
        // Record 0, or one past the count such as a blank new row, is not gone back to.
        if (record > 0 && record <= RecordCount()) GotoRecord(record);
    };
    xbRunThenRestore(
        [&] {
            GotoRecord(xbgo::kFirst);
            while (!IsEOF() && !IsBOF()) {
                filter_->Evaluate();
                // Only records the walk lands on get a bit, so hidden deleted records stay out of
                // the set.
                if (filter_->Value().Logical())
                    filterSet_->ChangeBit(RecordNumber(), TxbHugeSet::SetOp);
                GotoRecord(xbgo::kNext);
            }
        },
        restore);
}
