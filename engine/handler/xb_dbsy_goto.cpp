// Navigation of the table handler: the active tag's order, the filter record set and the
// deleted-record rule; skips and key seeks.
#include <cstdlib>

#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_scope.h"

namespace {

bool isStepCode(int32_t n) {
    return n == xbgo::kFirst || n == xbgo::kLast || n == xbgo::kNext || n == xbgo::kPrior;
}

}  // namespace

bool GSO_dBHandler::FilterInForce() const { return filterInForce_; }

bool GSO_dBHandler::PassesFilter() {
    if (recordTest_ && !recordTest_()) return false;
    return !filterInForce_ || (filterSet_ && filterSet_->TestBit(RecordNumber()));
}

bool GSO_dBHandler::RecordVisible() {
    return (DeletedVisible() || !RecordMarkedDeleted()) && PassesFilter();
}

void GSO_dBHandler::readPhysical(int32_t number) { GSO_dBaseFld::GotoRecord(number); }

// One move of the active tag, past records outside the filter record set. False at EOF or BOF.
bool GSO_dBHandler::stepTag(int32_t& n, XbMove step, int32_t& tagRecord) {
    tagRecord = activeTag_->Navigate(static_cast<XbMove>(n));
    while (!activeTag_->AtEOF() && !activeTag_->AtBOF() && filterInForce_ &&
           !filterSet_->TestBit(tagRecord))
        tagRecord = activeTag_->Navigate(step);
    if (activeTag_->AtEOF() || activeTag_->AtBOF()) {
        setEndFlags(activeTag_->AtEOF(), activeTag_->AtBOF());
        return false;
    }
    // The tag has checked that the record exists (an index naming one the table lacks is
    // damaged, and must not make the table look shorter than it is).
    n = tagRecord;
    return true;
}

// Walks the filter record set instead of the file. False at EOF or BOF.
bool GSO_dBHandler::stepFilterSet(int32_t& n) {
    const int64_t highest = filterSet_->Highest();
    if (highest < 1) {
        setEndFlags(true, true);
        return false;
    }
    int64_t from, to, step;
    switch (n) {
        case xbgo::kFirst:
            from = 1;
            to = highest;
            step = 1;
            break;
        case xbgo::kLast:
            from = highest;
            to = 1;
            step = -1;
            break;
        case xbgo::kNext:
            from = RecordNumber() + 1;
            to = highest;
            step = 1;
            break;
        default:
            from = std::min<int64_t>(RecordNumber() - 1, highest);
            to = 1;
            step = -1;
            break;
    }
    for (int64_t r = from; step > 0 ? r <= to : r >= to; r += step)
        if (filterSet_->TestBit(r)) {
            n = static_cast<int32_t>(r);
            return true;
        }
    if (step > 0)
        setEndFlags(true, false);
    else
        setEndFlags(false, true);
    return false;
}

void GSO_dBHandler::GotoRecord(int32_t number) {
    outOfOrder_ = false;
    if (TableState() != xbstate::kNormal) {
        readPhysical(number);
        return;
    }
    landed_ = false;
    setEndFlags(false, false);
    if (number == 0) return;
    const bool ahead = readAheadOn_;
    XbOnExit restore([this, ahead] { restoreReadAhead(ahead); });
    // Only a step continues a scan; any other move reads what the file holds now, never
    // what another workstation may have changed since the buffer was filled.
    if (number != xbgo::kNext && number != xbgo::kPrior) readAhead_.empty = true;
    int32_t stepCode = 0;
    if (number == xbgo::kFirst || number == xbgo::kCurrent || number == xbgo::kNext)
        stepCode = xbgo::kNext;
    else if (number == xbgo::kLast || number == xbgo::kPrior)
        stepCode = xbgo::kPrior;

    int32_t n = number;
    int32_t tagRecord = 0;
    bool viaTag = false;
    for (;;) {
        if (activeTag_ && n < 0) {
            SetReadAhead(false);
            viaTag = true;
            if (!stepTag(n, static_cast<XbMove>(stepCode), tagRecord)) break;
        } else if (!activeTag_ && filterInForce_ && isStepCode(n)) {
            if (!stepFilterSet(n)) break;
        }
        readPhysical(n);
        if (n > 0 && n > RecordCount()) {
            // Just past the end: a blank record, as for a new row.
            BlankRecord();
            ClearChangeFlags();
            SetRecordModified(false);
            restoreReadAhead(ahead);
            return;
        }
        if (IsEOF() || IsBOF()) break;
        if (stepCode == 0 || RecordVisible()) break;
        n = stepCode;
    }
    restoreReadAhead(ahead);
    landed_ = !IsEOF() && !IsBOF();
    if (!landed_) return;
    if (activeTag_ && (!viaTag || tagRecord != RecordNumber())) {
        const int32_t onTag = activeTag_->SyncToRecord(RecordNumber());
        outOfOrder_ = onTag != RecordNumber() || activeTag_->RangeCheck() != 0;
    }
    if (filterInForce_ && !outOfOrder_ && stepCode == 0 && !filterSet_->TestBit(RecordNumber()))
        outOfOrder_ = true;
}

void GSO_dBHandler::Skip(int32_t count) {
    if (count == 0) {
        GotoRecord(xbgo::kCurrent);
        return;
    }
    const bool forward = count > 0;
    const XbMove code = forward ? xbgo::kNext : xbgo::kPrior;
    const int32_t steps = std::abs(count);
    if (filterWanted_ || !DeletedVisible()) {
        for (int32_t i = 0; i < steps; ++i) {
            GotoRecord(code);
            if (IsEOF() || IsBOF()) break;
        }
        return;
    }
    bool past = false;
    if (activeTag_) {
        int32_t r = 0;
        for (int32_t i = 0; i < steps; ++i) {
            r = activeTag_->Navigate(code);
            if (activeTag_->AtEOF() || activeTag_->AtBOF()) {
                past = true;
                r = activeTag_->Navigate(forward ? xbgo::kLast : xbgo::kFirst);
                break;
            }
        }
        GSobjIndexTag* tag = activeTag_;
        activeTag_ = nullptr;  // the record the tag stands on is read without it
        XbOnExit back([this, tag] { activeTag_ = tag; });
        if (r > 0) GotoRecord(r);
    } else {
        int64_t target = int64_t{RecordNumber()} + count;
        if (target > RecordCount()) RefreshHeader();
        if (target > RecordCount()) {
            target = RecordCount();
            past = true;
        } else if (target < 1) {
            target = 1;
            past = true;
        }
        if (target >= 1) GotoRecord(static_cast<int32_t>(target));
    }
    if (past) {
        setEndFlags(forward, !forward);
        landed_ = false;
    }
}

bool GSO_dBHandler::Seek(const std::string& key) {
    GSobjIndexKeyData sought;
    sought.SetText(key);
    return seekKey(sought);
}

// Whether the active tag's current key is the sought one (or begins with it, unless exact).
bool GSO_dBHandler::soughtAtCursor(const GSobjIndexKeyData& sought) {
    GSobjIndexKeyData form;
    form.CloneFrom(sought);
    activeTag_->EncodeKey(form, true);
    return activeTag_->CompareKeys(form, activeTag_->CurrentKeyData(), exact_ ? -1 : 0) == 0;
}

bool GSO_dBHandler::seekKey(GSobjIndexKeyData& sought) {
    found_ = false;
    if (RecordCount() == 0) RefreshHeader();
    if (RecordCount() == 0) return false;
    const bool clip = LockProtocol() == TxbLokProtocol::ClipLock;
    if (clip) LockIndexes();
    XbOnExit unlock([this] { UnlockIndexes(); }, clip);
    if (!activeTag_) {
        GotoRecord(xbgo::kLast);
        setEndFlags(true, IsBOF());
        return false;
    }
    sought.recordNumber_ = 0;
    sought.link_ = -1;
    const int32_t r = activeTag_->SeekKey(sought);
    if (r > 0) {
        readPhysical(r);
        while (!RecordVisible() && !IsEOF()) Skip(1);
        if (!IsEOF()) found_ = soughtAtCursor(sought);
    }
    if (!found_) {
        GotoRecord(xbgo::kLast);
        setEndFlags(true, IsBOF());
    } else {
        landed_ = true;
    }
    return found_;
}

int32_t GSO_dBHandler::SeekInTag(const std::string& tagName, const std::string& key) {
    if (tagName.size() > 80) return -1;
    const bool clip = LockProtocol() == TxbLokProtocol::ClipLock;
    if (clip) LockIndexes();
    XbOnExit unlock([this] { UnlockIndexes(); }, clip);
    for (auto& f : usedSlots()) {
        if (!f) continue;
        GSobjIndexTag* tag = f->TagByName(tagName);
        if (!tag) continue;
        const bool exact = exact_;
        exact_ = true;
        XbOnExit back([this, exact] { exact_ = exact; });
        GSobjIndexKeyData sought;
        sought.SetText(key);
        sought.link_ = -1;
        return tag->FindKeyInPlace(sought);
    }
    return -1;
}
