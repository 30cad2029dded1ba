#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/order.h"
#include "dmv/answer_file.h"
#include "dmv/merge_errors.h"
#include "dmv/merge_tables.h"
#include "dmv/srs_answer_reader.h"
#include "dmv/vendor_exchange.h"

class TMyDataModule;

// The options of the SRS answer merge, as its dialog offers them.
struct SrsMergeOptions {
    std::string MergeDate;      // the answer file (a local path); its name gives the keys
    std::string Shown;          // the file as messages name it; when empty, MergeDate as the
                                // program names local paths (paths::windowsForm)
    bool NotifyOsDmvs = false;  // "Notify OS DMVs"
    bool MergeDmvData = false;  // "Merge DMV Data"
    bool ReplaceKsrs = false;   // "Replace KSR Records"
    std::string Cst;            // the company code: "Todays." + it is the request file
    dmvx::Clock Clock = dmvx::systemClock();
};

// A party of an answer: what RPI.DBF stores, and the second address line it does not.
struct SrsParty : dmvmerge::MergedParty {
    std::string Address2;
};

// The vehicle of an answer as its "A1" line gives it.
struct SrsVehicle {
    std::string Year, Make, Vin, Plate, Body, Expiry;  // Expiry "MM/DD/YY"
    bool fromA1 = false;

    bool blank() const;
};

// The merge of one SRS answer file: every answer (the lines of one key, the first its "IR"
// header) is checked, stamped on its order, its parties replace the order's earlier DMV
// parties, and it is stored as a DMV record in KSR.DBF. Nothing of an answer is written before
// it has been checked; an answer that fails, that the file cuts or starts without its header,
// or that holds a line that is no record (or two joined), writes nothing and is reported, and
// the merge goes on with the next. An answer already stored is passed over, so a file can be
// merged again. The errors of the file are shown together at its end. The merge can be stopped
// between answers; after the whole file was read it moves, under its own name, into
// "Merged\YYYYMMDDhhmmss" of the data folder, unless it changed meanwhile or an answer waits
// for a lock or space. An archive, an empty file and a request file are refused and never moved.
class SrsMerge {
  public:
    SrsMerge(TMyDataModule& dm, SrsMergeOptions options, MergeProgress progress = {});

    // The whole merge; shows the closing message and gives the number of answers stored.
    int Run();

    // The answer key of a line: two letters or digits of the file's name, then columns 1-6.
    static std::string answerKey(const std::string& mergeDate, const std::string& line);

    // Stores one answer whole: checked first, then its order, its parties and last its DMV
    // record, under KSR.DBF's lock; false when nothing was stored (a refusal is reported, and
    // whatever was written of it taken back). An answer stored before is passed over.
    bool AddKsr(const std::string& text, const std::string& key, int ordinal);
    // Stamps the answer on the order (twice for a new record) with what the answer changes on
    // it, and saves it; false (reported) when it cannot be saved.
    bool UpdateOrder(int orderNo, const std::string& key, TDateTime answerDate, bool newRecord);
    // Fills the party list and the vehicle of the answer; the number of parties.
    int AddNames(const std::string& text, const std::string& key);

    // The answers of a file in order, each read against the record order of the layout;
    // `fault` says why an answer cannot be stored whole.
    using Answer = srsread::Answer;
    static std::vector<Answer> answersOf(const std::string& mergeDate, const std::string& bytes);

    const std::vector<SrsParty>& parties() const { return parties_; }
    const MergeErrors& errors() const { return errors_; }
    const SrsVehicle& vehicle() const { return vehicle_; }

  private:
    void mergeAnswer(const std::string& text, const std::string& key, int ordinal);
    // The order columns the answer's vehicle, expiry and DOJ stop change.
    void completeOrder();
    // The answer's parties: the earlier DMV parties marked, the new ones added.
    void complete(const std::string& key, dmvmerge::PartyWrites& writes);
    void stamp(const std::string& key, TDateTime answerDate);
    void notifyOsDmv(const std::string& key, dmvmerge::PartyWrites& writes);
    void fail(const std::string& text);
    void say(const std::function<void(const std::string&)>& label, const std::string& text);
    // Where the file went (Windows form); empty when it stays.
    std::string moveMergedFile(const dmvmerge::AnswerFile& file);
    bool refusedAsRequests(const std::string& bytes);
    std::string context(const std::string& key) const;

    dmvmerge::MergeTables tables_;
    SrsMergeOptions options_;
    MergeProgress progress_;
    std::string shown_;
    TDateTime now_;
    TOrder order_;
    std::vector<SrsParty> parties_;
    SrsVehicle vehicle_;
    bool dojStop_ = false;
    int stored_ = 0;
    int already_ = 0;        // answers an earlier merge stored
    bool heldBack_ = false;  // an answer refused for a passing reason: the file stays
    MergeErrors errors_;
    dmvmerge::OrdersToRequest toRequest_;
};
