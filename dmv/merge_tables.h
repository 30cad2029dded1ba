#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/order.h"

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
    // The largest number KSR.DBF's D_LINES holds in this data folder.
    int largestKsrOrdinal();

  private:
    DatasetHold orders_, ksrs_, parties_, offices_;
};

// The order columns an answer stamps, as they were before it, so that an answer whose DMV
// record cannot be written leaves its order as it found it.
struct OrderStamp {
    std::string ReqNo, Hold, TStatus, Lic, Make, Body;
    int ReRun = 0, Year = 0;
    TDateTime ExpDate = 0, Exp = 0;

    static OrderStamp of(const TOrder& order);
    // Puts the columns back and saves the order; a failure is left for the caller's message.
    void restore(TOrder& order, int orderNo) const;
};

// One party as the merges write it into RPI.DBF.
struct MergedParty {
    std::string Type, Name, Name2, Address, City, State, Zip;
};

// Marks the order's parties of the DMV ("D"): every one that came with an answer, or with
// `control` only those of that control number. Parties entered by hand keep their type.
void markDmvParties(TMyDataModule& dm, int orderNo, const std::string& control = {});

// Appends a party of the order; each text is cut to its column (trailing blanks first).
void insertParty(TMyDataModule& dm, int orderNo, const std::string& control,
                 const MergedParty& party);

// The text without trailing blanks, cut to `width`.
std::string fitted(const std::string& text, size_t width);

}  // namespace dmvmerge
