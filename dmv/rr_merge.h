#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "data/order.h"
#include "dmv/answer_file.h"
#include "dmv/ksr_report_layout.h"
#include "dmv/merge_errors.h"
#include "dmv/merge_tables.h"
#include "dmv/rr_page_layout.h"
#include "dmv/vendor_exchange.h"

class TMyDataModule;

// The options of the RR response merge.
struct RrMergeOptions {
    std::string ResponseFile;   // the response (a local path)
    std::string Shown;          // the response as messages name it; when empty, ResponseFile
                                // as the program names local paths (paths::windowsForm)
    std::string ArchiveFolder;  // where the merged response moves (a local path)
    bool MergeDmvData = false;  // "Merge DMV Data"
    dmvx::Clock Clock = dmvx::systemClock();
};

// The party being assembled from the owner and buyer lines.
struct RLIDataType {
    enum Kind { Interested = 0, Registered = 1, Legal = 2 };
    Kind kind = Interested;
    std::string Name, Name2, Address, City, State, Zip;
};

// The merge of one RR response file: tagged lines, answers opened by their "SEQ:" header, ended
// by "DONE" and divided into pages by "MORE". Each answer is written whole at its "DONE": its
// order's stamp, its parties (after the order's parties of the same control number become
// "D"), and last its DMV record in the KSR report layout; an answer whose record is stored
// already is passed over, so a response can be merged again; the record is made from the answer
// alone, so the same answer always compares alike. Each page is read against its layout
// (rrpage): a tag out of its order or a second one of a tag that comes once (the lines of
// another answer), a page that repeats the first, or a line whose tag is damaged cuts the
// answer. An answer that
// cannot be read, that the file cuts off, or whose lines come without a header, writes nothing
// and is reported; the errors are shown together at the end. The merge can be stopped between
// answers; once the file was read to its end it moves into the archive folder under a
// time-stamped name ending ".qor", unless it changed meanwhile or an answer waits for a lock or
// space (an archive, an empty file or an inquiry is refused and never moved).
class RrMerge {
  public:
    RrMerge(TMyDataModule& dm, RrMergeOptions options, MergeProgress progress = {});

    // The whole merge; the number of answers stored.
    int Run();
    // Handles one line of the response.
    void handleLine(const std::string& line);

    // Adds the current page's block to the report lines and sets the DOJ mark.
    void UpdateKsr();
    // Writes the answer: order stamp, parties, DMV record.
    void PostKsr();
    // Queues the assembled party (when it has a name) and empties its texts.
    void UpdateRLI();
    // Clears the page state (and with `all` the order and control numbers too).
    void ClearVars(bool all);
    static bool Empty(const std::string& text);
    // Empties the report line list.
    void ClearKsr() { reportLines_.clear(); }

    const std::vector<std::string>& reportLines() const { return reportLines_; }

  private:
    void seq(const std::string& line);
    bool strayData(const std::string& line);
    void reportStray();
    void fail(const std::string& text);
    void exp(const std::string& line);
    void ownerLine(rrpage::Tag tag, const std::string& line);
    void addReportLines(std::initializer_list<const char*> lines);
    // Whether KSR.DBF holds the answer's record, in its report or with the answer's own expiry.
    bool storedAlready(const std::string& control, const std::string& text,
                       const std::string& asRead);
    void writePending();
    // Stores the answer and clears its state.
    void endAnswer();
    // Refuses the open answer; `passing`: for a lock or space, so the file stays for it.
    void reportFailure(const std::string& why, bool passing = false);
    // Refuses the open answer and drops what was gathered of it.
    void cut(const std::string& why);
    // Refuses the open answer when it ends (the first reason given counts); it is read to its
    // end as its own.
    void refuseAtDone(const std::string& why);
    // At the end of an answer's first page: a page that cannot be a first page refuses it.
    void checkFirstPage();
    // Reads the line against the layout of the open answer's page; may cut the answer.
    void readAgainstLayout(const rrpage::Entry& entry);
    // Whether the page just ended repeats an earlier one. One that repeats the first makes the
    // answer a cut copy, and starts it again; a later page sent twice is taken once.
    bool repeatsPage(const std::string& line);
    // Where the response went (Windows form); empty when it stays.
    std::string moveResponse(const dmvmerge::AnswerFile& file);

    dmvmerge::MergeTables tables_;
    RrMergeOptions options_;
    MergeProgress progress_;
    TDateTime now_ = 0;

    KsrReportPage page_;
    std::string orderNoText_;
    std::string answerControl_;  // the control number of the open answer's header
    bool answerOpen_ = false;    // a "SEQ:" header came and its "DONE" not yet
    std::string shown_;
    int lineNo_ = 0;
    int strayLine_ = 0;      // the first line of data outside an answer, 0 when none
    bool skipping_ = false;  // the rest of a refused answer, up to the next header
    // The open page as read against its layout, its lines, and the first page's lines.
    rrpage::PageReader layout_;
    bool pageDate_ = false;
    int pageNo_ = 1;
    std::vector<std::string> pageLines_;
    std::vector<std::vector<std::string>> pages_;  // the answer's pages ended so far
    size_t partiesBeforePage_ = 0;                 // the parties of the pages before the open one
    std::string refusal_;     // why the open answer is refused at its end; empty when not
    bool afterMore_ = false;  // the open answer's first page came after another's MORE
    bool orderReadable_ = true;
    bool orderFound_ = false;
    int orderNo_ = 0;
    TOrder order_;
    bool feeOpen_ = false;
    bool dojMark_ = false;
    bool pending_ = false;
    RLIDataType party_;
    // The vehicle of the answer's last "EXP:" line, kept over its pages for "Merge DMV Data".
    struct Vehicle {
        std::string Make, Plate, Body, ModelYear;
        bool read = false;
    } vehicle_;
    std::vector<dmvmerge::MergedParty> parties_;
    std::vector<std::string> reportLines_;
    // The report with each expiry as the answer gives it, and whether a page's differs.
    std::vector<std::string> asReadLines_;
    std::string readExpiry_;
    bool expiryRead_ = false;
    int stored_ = 0;
    int already_ = 0;        // answers an earlier merge stored
    bool heldBack_ = false;  // an answer refused for a passing reason: the file stays
    MergeErrors errors_;
    dmvmerge::OrdersToRequest toRequest_;
};
