/*
 * Supports the merge's reads and writes on the order, KSR, party and office tables. DatasetHold
 * puts a dataset on a given tag, unfiltered and without a key range, for its lifetime, and
 * MergeTables holds four of them. OrdersToRequest gathers orders that were refused, held or stored
 * during a merge, and list names the ones to request again. OrderColumns snapshots an order's
 * answer columns so they can be written back, KsrLock locks a KSR record or the table header, and
 * PartyWrites records each party row it marks or adds so that undo can reverse them.
 */
#include "dmv/merge_tables.h"

#include <algorithm>

#include "data/data_module.h"
#include "data/record_fields.h"
#include "data/rli.h"
#include "data/text_helpers.h"
#include "dmv/vendor_exchange.h"
#include "xb_constants.h"
#include "xb_dbfobject.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_text.h"

namespace dmvmerge {

// The tag and the filter are saved before they change; the key range is cleared but not saved, so
// it stays cleared afterwards.
DatasetHold::DatasetHold(TXbDataSet& ds, const std::string& tag)
    : ds_(ds), tag_(ds.IndexName()), filtered_(ds.Filtered()) {
    ds_.SetFiltered(false);
    ds_.SetIndexName(tag);
    ds_.ApplyKeyRange("", "");
}

// Errors while restoring are swallowed so that the destructor never throws.
DatasetHold::~DatasetHold() {
    try {
        ds_.SetIndexName(tag_);
        if (filtered_) ds_.SetFiltered(true);
    } catch (...) {
    }
}

// Each hold keeps its table on the tag named here until this object is destroyed.
MergeTables::MergeTables(TMyDataModule& dm)
    : dm(dm),
      orders_(dm.tbSingleOrder, "JB"),
      ksrs_(dm.tbKSRs, "KCTRL"),
      parties_(dm.tbRLI, "RPI"),
      offices_(dm.tbDMV, "DMV") {}

// Locate moves the order table's cursor, so later reads of tbSingleOrder see the order found.
bool MergeTables::orderExists(int orderNo) {
    return dm.tbSingleOrder.Locate("ORDER", Variant(orderNo), 0);
}

// Returns the record number of the KSR with this trimmed control and order, or 0 when no control
// matches or none of its records has that order.
int MergeTables::findKsr(const std::string& control, int orderNo) {
    TXbDataSet& ds = dm.tbKSRs;
    const std::string key = xbTrimBoth(control);
    // Through the control tag, whose equal keys stand together: no tag holds both columns, and
    // a search by both would read every record of the table for each answer.
    if (!ds.Locate("CONTROL", Variant(key), 0)) return 0;
    for (; !ds.Eof() && rec::trimmed(ds, "CONTROL") == key; ds.Next())
        if (rec::integer(ds, "ORDER") == orderNo) return ds.RecNo();
    return 0;
}

// Returns the orders with a request date below upTo + 1 and no REQNO, sorted ascending. Dates are
// day numbers, so every time on day upTo counts: with upTo 45000, 45000.7 is taken and 45001.0 is
// not. A date below 1 counts as no request.
std::vector<int> MergeTables::requestedWithoutAnswer(double upTo) {
    std::vector<int> orders;
    TXbDataSet& ds = dm.tbSingleOrder;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const double requested = rec::date(ds, "REQUEST");
        if (requested >= 1.0 && requested < upTo + 1.0 && rec::trimmed(ds, "REQNO").empty())
            orders.push_back(rec::integer(ds, "ORDER"));
    }
    std::sort(orders.begin(), orders.end());
    return orders;
}

// Entries are the text of the number that wholeNumber yields, so they compare equal to those of
// held and stored; duplicates are dropped only here.
void OrdersToRequest::refused(const std::string& order) {
    // A reference that is no order number names no order that was requested.
    const auto number = dmvx::wholeNumber(xbTrimBoth(order));
    const std::string o = number ? std::to_string(*number) : "";
    if (!o.empty() && std::find(refused_.begin(), refused_.end(), o) == refused_.end())
        refused_.push_back(o);
}

void OrdersToRequest::held(const std::string& order) {
    if (const auto number = dmvx::wholeNumber(xbTrimBoth(order)))
        held_.push_back(std::to_string(*number));
}

void OrdersToRequest::stored(int order) { stored_.push_back(std::to_string(order)); }

// Only the latest answer date is kept.
void OrdersToRequest::answered(double answerDate) { latest_ = std::max(latest_, answerDate); }

// A refused order is listed unless it was stored or held in the same merge or is absent from
// JOB.DBF. After those come the requested orders still unanswered, skipping held orders and
// repeats. A table error stops the search, keeps what was found and adds the reason as a note.
std::vector<std::string> OrdersToRequest::list(MergeTables& tables, double today,
                                               MergeErrors& errors) const {
    auto among = [](const std::vector<std::string>& v, const std::string& o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    std::vector<std::string> out;
    try {
        // An order JOB.DBF lacks was never requested.
        for (const std::string& o : refused_)
            if (!among(stored_, o) && !among(held_, o) && tables.orderExists(std::stoi(o)))
                out.push_back(o);
        // With no dated answer, requests up to today count.
        for (int n : tables.requestedWithoutAnswer(latest_ >= 1.0 ? latest_ : today)) {
            const std::string o = std::to_string(n);
            if (!among(out, o) && !among(held_, o)) out.push_back(o);
        }
    } catch (const std::exception& e) {
        errors.note(reasonOf(e) + ".");
    }
    return out;
}

// True when a record with this trimmed control already holds exactly this DATA text, which lets
// the merge pass over answers an earlier merge stored.
bool MergeTables::ksrHolds(const std::string& control, const std::string& data) {
    TXbDataSet& ds = dm.tbKSRs;
    const std::string key = xbTrimBoth(control);
    if (!ds.Locate("CONTROL", Variant(key), 0)) return false;
    for (; !ds.Eof() && rec::trimmed(ds, "CONTROL") == key; ds.Next())
        if (rec::text(ds, "DATA") == data) return true;
    return false;
}

// The largest value that fits in D_LINES's width, made of nines. The loop stops once the value
// reaches 100000000, so 9 or more digits give 999999999, which keeps it within an int.
int MergeTables::largestKsrOrdinal() {
    TXbDataSet& ds = dm.tbKSRs;
    const int width = ds.Handler()->FieldWidthAt(ds.Handler()->FieldNumberOf("D_LINES"));
    int largest = 0;
    for (int i = 0; i < width && largest < 100000000; ++i) largest = largest * 10 + 9;
    return largest;
}

namespace {

// The columns either merge writes on an order.
constexpr const char* kAnswerColumns[] = {"REQNO", "RERUN",    "EXPDATE", "EXP",  "BODY",
                                          "HOLD",  "COMMENTS", "LIC",     "VIN",  "YEAR",
                                          "MAKE",  "STATE",    "TSTATUS", "REG42"};

}  // namespace

// An empty snapshot when the order is missing. Only columns the table has are kept, so restore
// writes no others.
OrderColumns OrderColumns::of(TMyDataModule& dm, int orderNo) {
    OrderColumns kept;
    TXbDataSet& ds = dm.tbSingleOrder;
    if (!ds.Locate("ORDER", Variant(orderNo), 0)) return kept;
    kept.orderNo_ = orderNo;
    for (const char* c : kAnswerColumns)
        if (rec::has(ds, c)) kept.columns_.emplace_back(c, rec::text(ds, c));
    return kept;
}

// Nothing kept means nothing to write, which counts as success; false when the order is gone or
// the write throws.
bool OrderColumns::restore(TMyDataModule& dm) const {
    if (columns_.empty()) return true;
    TXbDataSet& ds = dm.tbSingleOrder;
    try {
        if (!ds.Locate("ORDER", Variant(orderNo_), 0)) return false;
        rec::editAndPost(ds, false, [&] {
            for (const auto& [column, text] : columns_) rec::putText(ds, column, text);
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A positive record number locks that record once and throws at once if the lock fails. Otherwise
// the header lock is tried up to xb::kLockAttempts times with a pause between tries.
KsrLock::KsrLock(TXbDataSet& ksrs, int recNo) : ds_(ksrs) {
    DBFObject* table = ds_.Handler();
    bool locked = false;
    if (recNo > 0) {
        ds_.SetRecNo(recNo);
        locked = table->LockRecord();
        if (!locked) throw EXbError(XbMsg::RecordLockedByOther, {});
    } else {
        // As an append waits for it; the append then takes it once more.
        for (int attempt = 1; !locked && attempt <= xb::kLockAttempts; ++attempt) {
            if (attempt > 1) xbPause(xb::kLockWaitStepMs);
            locked = table->LockHeader();
        }
        if (!locked) throw EXbError(XbMsg::CanNotLock, {table->FileName()});
    }
}

// Both kinds of lock end with ReleaseTableLock; errors are swallowed.
KsrLock::~KsrLock() {
    try {
        ds_.Handler()->ReleaseTableLock();
    } catch (...) {
    }
}

// Trailing spaces go first, then the text is cut to width; leading spaces stay.
std::string fitted(const std::string& text, size_t width) {
    std::string s = xbTrimRight(text);
    if (s.size() > width) s.resize(width);
    return s;
}

// Types as "D" the order's party rows that carry a control: every such row when control is blank,
// else only those with that control. Rows already "D" are skipped, and each earlier type is kept
// for undo. The key range is cleared whether the loop ends or throws.
void PartyWrites::markDmvParties(int orderNo, const std::string& control) {
    TXbDataSet& ds = dm_.tbRLI;
    const std::string key = std::to_string(orderNo);
    const std::string wanted = xbTrimBoth(control);
    ds.ApplyKeyRange(key, key);
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const std::string own = rec::trimmed(ds, "CONTROL");
            if (own.empty() || (!wanted.empty() && own != wanted)) continue;
            const std::string type = rec::text(ds, "TYPE");
            if (type == "D") continue;
            rec::editAndPost(ds, false, [&] { rec::putText(ds, "TYPE", "D"); });
            marked_.emplace_back(ds.RecNo(), type);
        }
    } catch (...) {
        ds.ApplyKeyRange("", "");
        throw;
    }
    ds.ApplyKeyRange("", "");
}

void PartyWrites::insertParty(int orderNo, const std::string& control, const MergedParty& party) {
    // A party the answer repeats (a page or a release sent twice) gets one row: one notice.
    const std::string key = std::to_string(orderNo) + '\n' + party.Type + '\n' + party.Name + '\n' +
                            party.Name2 + '\n' + party.Address + '\n' + party.City + '\n' +
                            party.State + '\n' + party.Zip;
    if (!inserted_.insert(key).second) return;
    TRli r;
    r.Order = orderNo;
    r.Control = fitted(control, 14);
    r.Type = fitted(party.Type, 1);
    r.Name = fitted(party.Name, 40);
    r.Name2 = fitted(party.Name2, 40);
    r.Address = fitted(party.Address, 40);
    r.City = fitted(party.City, 30);
    r.State = fitted(party.State, 2);
    const std::string zip = xbTrimBoth(party.Zip);
    r.Zip5 = fitted(zip, 5);
    // Digits past the fifth go to Zip4: "123456789" gives 12345 and 6789.
    r.Zip4 = zip.size() > 5 ? fitted(zip.substr(5), 4) : "";
    r.InsertNew();
    // Kept so that undo can find the row again.
    added_.push_back(r.RecNo);
}

void PartyWrites::undo() {
    TXbDataSet& ds = dm_.tbRLI;
    // Each step on its own: what cannot be taken back leaves the others to be. A row added is
    // typed "D" as well as deleted, since the party lists show deleted rows.
    auto retype = [&](int n, const std::string& type) {
        try {
            ds.SetRecNo(n);
            rec::editAndPost(ds, false, [&] { rec::putText(ds, "TYPE", type); });
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    for (int n : added_) {
        // A row that cannot be retyped is left undeleted.
        if (!retype(n, "D")) continue;
        try {
            ds.Delete();
        } catch (const std::exception&) {
        }
    }
    // Marked rows get their earlier type back, and failures are ignored. Both lists are then
    // emptied, so a second undo does nothing.
    for (const auto& [n, type] : marked_) retype(n, type);
    added_.clear();
    marked_.clear();
}

}  // namespace dmvmerge
