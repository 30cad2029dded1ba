#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dmv/merge_errors.h"

class TMyDataModule;
class TXbDataSet;

// How a merge shows itself: the texts for the labels of its dialog, its progress over the
// answers of the file, and the user's wish to stop, asked between answers.
struct MergeProgress {
    std::function<void(const std::string&)> reading;  // the file opened, "Reading + " key
    std::function<void(const std::string&)> merging;  // "Merging + " order
    std::function<void(int)> start;                   // the number of answers in the file
    std::function<void()> step;                       // one answer done
    std::function<void()> end;
    std::function<bool()> stopRequested;

    void starting(int answers) const {
        if (start) start(answers);
    }
    void stepped() const {
        if (step) step();
    }
    void ended() const {
        if (end) end();
    }
    bool stopping() const { return stopRequested && stopRequested(); }
};

// The table work both answer merges share. Orders, DMV records and parties are found whatever
// filter, tag or key range the screens left on their datasets; the datasets get their tag and
// filter back when the merge ends.
namespace dmvmerge {

// Holds a dataset on `tag`, without filter or key range, while it lives.
class DatasetHold {
  public:
    DatasetHold(TXbDataSet& ds, const std::string& tag);
    ~DatasetHold();
    DatasetHold(const DatasetHold&) = delete;
    DatasetHold& operator=(const DatasetHold&) = delete;

  private:
    TXbDataSet& ds_;
    std::string tag_;
    bool filtered_;
};

// The datasets a merge writes, held for its whole run: orders (the one the order record loads
// and saves through) by order number, DMV records by control number, parties by order, DMV
// offices by state.
class MergeTables {
  public:
    explicit MergeTables(TMyDataModule& dm);

    TMyDataModule& dm;

    bool orderExists(int orderNo);
    // The record number of the DMV record of this control number and order; 0 when none.
    int findKsr(const std::string& control, int orderNo);
    // Whether a DMV record of this control number holds exactly `data`: the answer was
    // stored by an earlier merge.
    bool ksrHolds(const std::string& control, const std::string& data);
    // The largest number KSR.DBF's D_LINES holds in this data folder.
    int largestKsrOrdinal();
    // The orders requested on or before `upTo` (REQUEST) that hold no answer (REQNO blank), in
    // order number order.
    std::vector<int> requestedWithoutAnswer(double upTo);

  private:
    DatasetHold orders_, ksrs_, parties_, offices_;
};

// The orders of one merge whose answer did not come whole, for the office to request again:
// those whose answer was refused for what it held (by the order its header gives), and those
// requested up to the latest answer date of the file that hold no answer after it. An order
// stored by the merge, or whose answer waits for a lock or space, is not among them.
class OrdersToRequest {
  public:
    // An order as the answer's header gives it; a reference that is no number is passed over.
    void refused(const std::string& order);
    void held(const std::string& order);
    void stored(int order);
    void answered(double answerDate);
    // The list; a table that cannot be read is noted in `errors`.
    std::vector<std::string> list(MergeTables& tables, double today, MergeErrors& errors) const;

  private:
    std::vector<std::string> refused_;
    std::vector<std::string> held_, stored_;
    double latest_ = 0;
};

// The order columns an answer writes, as the file held them before it (an empty date stays
// empty), so that an answer refused after its order was saved leaves the order as it was.
class OrderColumns {
  public:
    // Nothing kept when the order is not found.
    static OrderColumns of(TMyDataModule& dm, int orderNo);
    // Writes the kept texts back; false when that failed too.
    bool restore(TMyDataModule& dm) const;

  private:
    int orderNo_ = 0;
    std::vector<std::pair<std::string, std::string>> columns_;
};

// Holds a lock of KSR.DBF from before the first write of an answer to after its last, so that a
// table another workstation holds refuses the answer before anything of it is written: the
// header lock that an append takes (waited for as an append waits), or the record lock of the
// row an answer replaces. Raises the engine's lock error when the lock does not come.
class KsrLock {
  public:
    KsrLock(TXbDataSet& ksrs, int recNo);  // recNo 0: for an append
    ~KsrLock();
    KsrLock(const KsrLock&) = delete;
    KsrLock& operator=(const KsrLock&) = delete;

  private:
    TXbDataSet& ds_;
};

// One party as the merges write it into RPI.DBF.
struct MergedParty {
    std::string Type, Name, Name2, Address, City, State, Zip;
};

// The party rows an answer writes, kept so that they can be taken back when a later write of
// the answer fails: the rows it marked "D" with their earlier type, and the rows it added.
class PartyWrites {
  public:
    explicit PartyWrites(TMyDataModule& dm) : dm_(dm) {}

    // Marks the order's parties of the DMV ("D"): every one that came with an answer, or with
    // `control` only those of that control number. Parties entered by hand keep their type.
    void markDmvParties(int orderNo, const std::string& control = {});
    // Appends a party of the order; each text is cut to its column (trailing blanks first). A
    // party the same as one added before is not added again.
    void insertParty(int orderNo, const std::string& control, const MergedParty& party);
    // Takes the rows added out (typed "D" and deleted) and gives the marked rows their type
    // back, as far as it can.
    void undo();

  private:
    TMyDataModule& dm_;
    std::vector<std::pair<int, std::string>> marked_;  // record number, earlier type
    std::vector<int> added_;
    std::set<std::string> inserted_;  // the parties added, to add none twice
};

// The text without trailing blanks, cut to `width`.
std::string fitted(const std::string& text, size_t width);

}  // namespace dmvmerge
