/*
 * Reads one SRS answer file, splits it into answers with srsread::answersOf and stores each whole
 * answer as a KSR record of its order, along with the order's new stamp and its parties. Run
 * drives the file: it refuses a request file, then merges, refuses or holds back each answer,
 * lists the orders to ask again and moves the file under Merged. AddKsr makes every check first,
 * then under a KSR lock updates the order, writes the parties and writes the KSR last; a failure
 * undoes the parties and puts the order's columns back. AddNames must run before UpdateOrder and
 * complete, since it fills parties_, vehicle_ and dojStop_, which they read.
 */
#include "dmv/srs_merge.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

#include "data/data_module.h"
#include "data/folder_file.h"
#include "data/ksr.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "dmv/answer_file.h"
#include "dmv/dmv_record_layout.h"
#include "dmv/request_records.h"
#include "dmv/srs_answer_reader.h"
#include "platform/core/date_format.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_data_folder.h"
#include "xb_text.h"

namespace {

using namespace dmvrec;

// A stored answer is cut to this many characters, and ksrHolds compares against that cut text, so
// a second merge of a long answer still finds the stored one.
constexpr size_t kMaxKsrData = 13400;
// completeOrder checks for this prefix in Comments, so the lien type it records is written only
// once.
const std::string kDojStop = "***** DOJ -- STOP ****** OLD LIEN TYPE: ";

// "MM/DD/YY" from six digits in the order MMDDYY (`yearFirst` false) or YYMMDD.
std::string mmddyy(const std::string& six, bool yearFirst) {
    // Text that is not six characters long comes back unchanged; e.g. "240315" with yearFirst
    // gives "03/15/24", and "031524" without it gives the same.
    if (six.size() != 6) return six;
    const size_t m = yearFirst ? 2 : 0, d = m + 2, y = yearFirst ? 0 : 4;
    return six.substr(m, 2) + "/" + six.substr(d, 2) + "/" + six.substr(y, 2);
}

}  // namespace

// Body, Expiry and fromA1 play no part: only year, make, VIN and plate decide it.
bool SrsVehicle::blank() const {
    return IsBlank(Year) && IsBlank(Make) && IsBlank(Vin) && IsBlank(Plate);
}

SrsMerge::SrsMerge(TMyDataModule& dm, SrsMergeOptions options, MergeProgress progress)
    : tables_(dm), options_(std::move(options)), progress_(std::move(progress)), now_(0) {}

std::string SrsMerge::answerKey(const std::string& mergeDate, const std::string& line) {
    // The letters and digits of the file name from its sixth character before the end on: the
    // extension's dot never enters a control number, and the folder never does, so the answers
    // of one file keep their keys wherever it is merged from.
    const std::string name = dmvmerge::fileNameOf(mergeDate);
    std::string alnum;
    // The alnum index at which the last six characters of the name begin; npos while that point
    // has not been reached.
    size_t fromWindow = std::string::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) continue;
        if (fromWindow == std::string::npos && i + 6 >= name.size()) fromWindow = alnum.size();
        alnum += name[i];
    }
    size_t from = std::min(fromWindow, alnum.size());
    // When fewer than two letters or digits stand in that window, the last two of the whole name
    // are used; with fewer than two in all, they are taken from the start and padded with blanks
    // below. For example, "ANS0412.TXT" gives window start 5 in "ANS0412TXT", so the prefix is
    // "12".
    if (alnum.size() - from < 2) from = alnum.size() < 2 ? 0 : alnum.size() - 2;
    std::string prefix = alnum.substr(from, 2);
    prefix.resize(2, ' ');
    return prefix + take(line, kControl);
}

void SrsMerge::fail(const std::string& text) { errors_.add(text); }

namespace {

constexpr const char* kMergedFolder = "Merged";

}  // namespace

// A progress callback left empty is simply skipped.
void SrsMerge::say(const std::function<void(const std::string&)>& label, const std::string& text) {
    if (label) label(text);
}

std::vector<SrsMerge::Answer> SrsMerge::answersOf(const std::string& mergeDate,
                                                  const std::string& bytes) {
    return srsread::answersOf(splitLines(bytes),
                              [&](const std::string& line) { return answerKey(mergeDate, line); });
}

int SrsMerge::Run() {
    // The clock is read once per run, so every date check, stamp and folder name in the run uses
    // one time.
    now_ = options_.Clock();
    stored_ = already_ = 0;
    heldBack_ = false;
    toRequest_ = {};
    shown_ = options_.Shown.empty() ? paths::windowsForm(options_.MergeDate) : options_.Shown;
    const std::optional<dmvmerge::AnswerFile> file =
        dmvmerge::readAnswerFile(options_.MergeDate, shown_);
    // A file that cannot be read, or one refused as a request file, ends the run with nothing
    // stored and no progress shown.
    if (!file || refusedAsRequests(file->bytes)) return 0;
    say(progress_.reading, shown_ + " Opened.");
    const std::vector<Answer> answers = answersOf(options_.MergeDate, file->bytes);
    MergeOutcome outcome;
    outcome.shown = shown_;
    outcome.answers = static_cast<int>(answers.size());
    progress_.starting(outcome.answers);
    int ordinal = 0;
    for (const Answer& a : answers) {
        if (progress_.stopping()) {
            outcome.stopped = true;
            break;
        }
        say(progress_.reading, "Reading + " + a.key);
        ++ordinal;
        // A file written to since it was read may go on with its last answer: that answer
        // waits for the next merge, which stores it whole.
        const bool mayGoOn = &a == &answers.back() && !file->unchanged(options_.MergeDate);
        // Three outcomes: a whole answer is merged, a faulty one is refused with its reason, and a
        // held one is only marked for the next merge.
        if (!mayGoOn && a.fault.empty()) {
            mergeAnswer(a.text, a.key, ordinal);
        } else if (!mayGoOn) {
            fail(dmvmerge::refusalText(a.key, a.order, shown_, a.fault));
            toRequest_.refused(a.order);
        } else {
            toRequest_.held(a.order);
        }
        ++outcome.reached;
        progress_.stepped();
    }
    progress_.ended();
    // A file stopped part-way stays for the rest.
    if (!outcome.stopped) {
        outcome.requestAgain = toRequest_.list(tables_, now_, errors_);
        // Taken by another workstation's merge of it: it neither stays nor needs a move.
        outcome.gone = !folderFileStamp(options_.MergeDate);
        if (!outcome.gone) outcome.movedTo = moveMergedFile(*file);
    }
    outcome.stored = stored_;
    outcome.already = already_;
    dmvmerge::showEnd(errors_, outcome);
    return stored_;
}

bool SrsMerge::refusedAsRequests(const std::string& bytes) {
    const std::string name = dmvmerge::fileNameOf(options_.MergeDate);
    // Compared after ASCII uppercasing, so case does not matter; an empty Cst never matches by
    // name.
    const bool byName =
        !options_.Cst.empty() && xbUpperAscii(name) == xbUpperAscii("Todays." + options_.Cst);
    return dmvmerge::refusedAsRequests(bytes, shown_, byName);
}

std::string SrsMerge::context(const std::string& key) const {
    return dmvmerge::answerContext(key, shown_);
}

// Returns the moved file's path in Windows form, or an empty string when the file stays or the
// move fails; each failure is noted in errors_.
std::string SrsMerge::moveMergedFile(const dmvmerge::AnswerFile& file) {
    const std::string& path = options_.MergeDate;
    if (dmvmerge::staysInPlace(errors_, heldBack_, file, path, shown_)) return "";
    // Reached through the open folders, so that a link planted as "Merged" (or as a folder
    // inside it) never carries the answers out of the data folder.
    const std::string name = dmvmerge::fileNameOf(path);
    try {
        const auto from = XbDataFolder::Of(path);
        const auto data = openFolder(tables_.dm.LocalDataFolder());
        ::mkdirat(data->Handle(), kMergedFolder, 0777);
        const XbDataFolder merged(*data, kMergedFolder);
        // A new folder named from the run's time stamp, made unique under Merged, holds this file
        // alone.
        const std::unique_ptr<XbDataFolder> into =
            dmvx::makeUniqueFolder(merged, dmvx::timeStamp(now_));
        if (!into || !from->RenameNoReplace(name, *into, name)) {
            // A stamp folder that got nothing goes again: one failed try leaves none.
            if (into)
                removeEmptyFolder(merged.Handle(), xbNameOfPath(into->Path()), into->Handle());
            errors_.note(dmvx::moveFailureText(shown_));
            return "";
        }
        // Written to between the look and the move: it goes back for another merge.
        if (folderFileStamp(*into, name) != file.stamp) {
            errors_.note(dmvmerge::changedText(shown_));
            if (!into->RenameNoReplace(name, *from, name))
                errors_.note(dmvx::moveFailureText(into->PathOf(name)));
            else
                removeEmptyFolder(merged.Handle(), xbNameOfPath(into->Path()), into->Handle());
            return "";
        }
        return paths::windowsForm(into->PathOf(name));
    } catch (const std::exception& e) {
        errors_.note(dmvmerge::withWindowsPaths(e.what()));
        return "";
    }
}

void SrsMerge::mergeAnswer(const std::string& text, const std::string& key, int ordinal) {
    if (IsBlank(text)) return;
    AddKsr(text, key, ordinal);
}

// Returns true only when a new KSR was inserted or an existing one was replaced.
bool SrsMerge::AddKsr(const std::string& text, const std::string& key, int ordinal) {
    if (IsBlank(text)) return false;
    const std::vector<std::string> lines = splitLines(text);
    const std::string& header = lines.front();
    // Every check comes before the first write, so a bad answer leaves no trace.
    const std::string reference = xbTrimBoth(take(header, ir::Reference));
    const auto orderNo = dmvx::wholeNumber(reference);
    if (!orderNo) {
        fail(dmvmerge::refusalText(key, reference, shown_, "its order number is not a number"));
        toRequest_.refused(reference);
        return false;
    }
    // AsOf holds MMDDYY, which is turned into MM/DD/YY before it is read as a date.
    const auto answerDate = dmvx::readAnswerDate(mmddyy(take(header, ir::AsOf), false), now_);
    if (!answerDate) {
        fail("General Error with Record: " + std::to_string(*orderNo) + context(key) +
             ": its answer date cannot be read.");
        toRequest_.refused(reference);
        return false;
    }
    toRequest_.answered(*answerDate);
    AddNames(text, key);
    // This check protects completeOrder, which dereferences twoDigits of the year under these same
    // conditions without checking it again.
    if (options_.MergeDmvData && vehicle_.fromA1 && !vehicle_.blank() &&
        !dmvx::twoDigits(vehicle_.Year)) {
        fail(dmvmerge::refusalText(key, reference, shown_, "its model year is not a number"));
        toRequest_.refused(reference);
        return false;
    }
    // A missing order is reported but never passed to toRequest_, so it is not asked again.
    if (!tables_.orderExists(*orderNo)) {
        fail("Order Number: " + std::to_string(*orderNo) + " not found.  Unable to Merge Record" +
             context(key));
        return false;
    }
    const std::string data = text.substr(0, kMaxKsrData);
    // Stored by an earlier merge of this file: a merge run again doubles nothing.
    if (tables_.ksrHolds(key, data)) {
        ++already_;
        toRequest_.stored(*orderNo);
        return false;
    }
    // The ordinal only tells the layout (0 or more); a data folder made with a narrow column
    // keeps the largest number it holds.
    const int dLines = std::min(ordinal, tables_.largestKsrOrdinal());
    // Nonzero: the record number of the existing KSR, whose DATA alone is overwritten below; zero:
    // a new KSR is inserted.
    const int replaced = options_.ReplaceKsrs ? tables_.findKsr(key, *orderNo) : 0;

    // The DMV record is written last: an answer killed before it is merged whole again.
    const dmvmerge::OrderColumns before = dmvmerge::OrderColumns::of(tables_.dm, *orderNo);
    dmvmerge::PartyWrites parties(tables_.dm);
    bool orderSaved = false;
    try {
        // The lock lasts until this block is left, whether by return or by exception, so every
        // write below happens while it is held.
        const dmvmerge::KsrLock lock(tables_.dm.tbKSRs, replaced);
        // Looked for again under the lock: another workstation merging the same file stored it
        // between the first look and the lock.
        if (tables_.ksrHolds(key, data)) {
            ++already_;
            toRequest_.stored(*orderNo);
            return false;
        }
        if (!UpdateOrder(*orderNo, key, *answerDate, replaced == 0)) {
            heldBack_ = true;
            toRequest_.held(reference);
            return false;
        }
        orderSaved = true;
        complete(key, parties);
        TXbDataSet& ksrs = tables_.dm.tbKSRs;
        if (replaced) {
            ksrs.SetRecNo(replaced);
            rec::editAndPost(ksrs, false, [&] { rec::putText(ksrs, "DATA", data); });
        } else {
            TKsr ksr;
            ksr.Order = *orderNo;
            ksr.Control = key;
            ksr.K_Date = *answerDate;
            ksr.Data = data;
            ksr.D_Lines = dLines;
            ksr.InsertNew();
        }
    } catch (const std::exception& e) {
        // Taken back whole, so the order is not taken as answered and asks again.
        parties.undo();
        if (orderSaved && !before.restore(tables_.dm))
            fail("Unable to Update Record: " + std::to_string(*orderNo) + context(key) +
                 ": its stamp could not be taken back.");
        heldBack_ = true;
        toRequest_.held(reference);
        fail(dmvmerge::refusalText(key, reference, shown_,
                                   "it could not be stored: " + dmvmerge::reasonOf(e)));
        return false;
    }
    ++stored_;
    toRequest_.stored(*orderNo);
    return true;
}

// A different key raises ReRun, stopping at 10; the same key sets it back to 1. Because ReqNo then
// equals the key, the second call UpdateOrder makes for a new record always leaves ReRun at 1.
void SrsMerge::stamp(const std::string& key, TDateTime answerDate) {
    if (key != order_.ReqNo) {
        if (order_.ReRun < 10) ++order_.ReRun;
    } else {
        order_.ReRun = 1;
    }
    order_.ReqNo = key;
    order_.ExpDate = answerDate;
}

bool SrsMerge::UpdateOrder(int orderNo, const std::string& key, TDateTime answerDate,
                           bool newRecord) {
    // This reason is used when Save returns false without throwing.
    std::string why = "the order is no longer there";
    try {
        order_.LoadByOrderNo(orderNo);
        stamp(key, answerDate);
        // A new record stamps the order a second time.
        if (newRecord) stamp(key, answerDate);
        completeOrder();
        if (order_.Save(orderNo)) return true;
    } catch (const std::exception& e) {
        why = dmvmerge::reasonOf(e);
    }
    fail("Unable to Update Record: " + std::to_string(orderNo) + context(key) + ": " + why + ".");
    return false;
}

// Returns the number of parties; every per-answer field is reset first, so nothing carries over
// from the answer before.
int SrsMerge::AddNames(const std::string& text, const std::string& key) {
    parties_.clear();
    vehicle_ = SrsVehicle{};
    dojStop_ = false;
    std::string county, legalState;
    auto start = [&](const char* type) -> SrsParty& {
        parties_.emplace_back();
        parties_.back().Type = type;
        return parties_.back();
    };
    (void)key;
    for (const std::string& l : splitLines(text)) {
        // The party the line adds to: the last one started.
        SrsParty* current = parties_.empty() ? nullptr : &parties_.back();
        const std::string code = take(l, kCode);
        if (code == kHeader) {
            // Body and fromA1 are kept here; only the fields the header clears are reset.
            vehicle_.Year = vehicle_.Make = vehicle_.Vin = vehicle_.Plate = vehicle_.Expiry = "";
        } else if (code == kVehicle) {
            // A1 starts the registered owner's party; the A2, B1 and C1 lines after it fill that
            // same party in through current.
            SrsParty& p = start("R");
            p.Zip = take(l, a1::Zip);
            p.State = "CA";
            county = take(l, a1::County);
            vehicle_.Year = take(l, a1::Year);
            vehicle_.Make = take(l, a1::MergeMake);
            vehicle_.Vin = take(l, a1::MergeVin);
            vehicle_.Plate = take(l, a1::Plate);
            vehicle_.Body = take(l, a1::MergeBody);
            vehicle_.Expiry = mmddyy(take(l, a1::Expiry), true);
            vehicle_.fromA1 = true;
        } else if (code == kRegOwner) {
            if (!current) continue;
            current->Name = take(l, a2::Name);
            current->Name2 = take(l, a2::Name2);
            current->City = take(l, a2::City);
        } else if (code == kWeight) {
            if (!current) continue;
            current->Address = take(l, b1::Address1);
            current->Address2 = take(l, b1::Address2);
        } else if (code == kEngine) {
            // County "60": the owner lives out of state; the lines hold state and city one
            // place further on.
            if (!current || county != "60") continue;
            // Each value moves up one field: city becomes state, address becomes city, and the
            // address is left empty.
            current->State = current->City;
            current->City = current->Address;
            current->Address.clear();
        } else if (code == kLegalOwner) {
            SrsParty& p = start("L");
            p.Name = take(l, d1::Name);
            p.Name2 = take(l, d1::Name2);
            p.City = take(l, d1::City);
            // The legal owner's state is kept for a D2 line written in city form.
            legalState = take(l, Columns{77, 78});
        } else if (code == kLegalAddress) {
            if (!current) continue;
            current->Zip = take(l, d2::Zip);
            // A D2 line not in city form holds a California street address; a city-form line puts
            // its address field into City and uses the state from D1.
            if (take(l, d2::Form) != std::string(1, d2::kCityForm)) {
                current->Address = take(l, d2::Address1);
                current->Address2 = take(l, d2::Address2);
                current->State = "CA";
            } else {
                current->State = legalState;
                current->City = take(l, d2::Address1);
                current->Address2.clear();
            }
        } else if (code == kStatus) {
            const std::string status = take(l, e1::Code);
            // Status 06 marks a DOJ stop, and status 64 adds an interested party named after the
            // first party started.
            if (status == "06") {
                dojStop_ = true;
            } else if (status == "64") {
                const std::string owner = parties_.empty() ? "" : parties_.front().Name;
                SrsParty& p = start("I");
                p.Name = owner;
                p.Name2 = take(l, e1::ConfMergeName2);
                p.Address = take(l, e1::ConfStreet);
                p.City = take(l, e1::ConfMergeCity);
                p.State = "CA";
                p.Zip = take(l, e1::ConfZip);
            }
        } else if (code == kRelease) {
            SrsParty& p = start("I");
            p.Name = take(l, j1::Name);
            p.Name2 = take(l, j1::Address);
            p.City = take(l, j1::City);
        } else if (code == kMessage) {
            // Once these fields are cleared, vehicle_.blank() is true, so completeOrder writes no
            // DMV vehicle data for this answer.
            vehicle_.Year = vehicle_.Make = vehicle_.Vin = vehicle_.Plate = "";
        }
    }
    return static_cast<int>(parties_.size());
}

void SrsMerge::completeOrder() {
    if (!parties_.empty()) {
        // Exp and Body are filled only when the order has none yet; values already there are kept.
        if (order_.Exp < 1.0)
            if (const auto exp = dmvx::readAnswerDate(vehicle_.Expiry, now_)) order_.Exp = *exp;
        if (IsBlank(order_.Body)) order_.Body = xbTrimBoth(vehicle_.Body);
        if (options_.MergeDmvData && vehicle_.fromA1 && !vehicle_.blank()) {
            order_.Year = dmvx::fullModelYear(*dmvx::twoDigits(vehicle_.Year), now_);
            order_.Lic = dmvmerge::fitted(vehicle_.Plate, 7);
            order_.Vin = dmvmerge::fitted(vehicle_.Vin, 20);
            order_.Make = dmvmerge::fitted(vehicle_.Make, 10);
            order_.State = "CA";
        }
    }
    // A stop merged again keeps the lien type it found the first time.
    if (dojStop_ && !order_.Comments.starts_with(kDojStop)) {
        // Hold is read into Comments before it is overwritten with "HH".
        order_.Comments = kDojStop + order_.Hold;
        order_.Hold = "HH";
    }
}

void SrsMerge::complete(const std::string& key, dmvmerge::PartyWrites& writes) {
    const int orderNo = order_.Order;
    say(progress_.merging, "Merging + " + std::to_string(orderNo));
    if (!parties_.empty()) {
        // The order's DMV parties are marked only when this answer brings parties; a party with a
        // blank name is not inserted.
        writes.markDmvParties(orderNo);
        for (const SrsParty& p : parties_)
            if (!IsBlank(p.Name)) writes.insertParty(orderNo, key, p);
    }
    notifyOsDmv(key, writes);
}

void SrsMerge::notifyOsDmv(const std::string& key, dmvmerge::PartyWrites& writes) {
    if (!options_.NotifyOsDmvs) return;
    const std::string state = xbTrimBoth(order_.State);
    // completeOrder sets State to "CA" whenever it writes DMV vehicle data, so an office is added
    // only for orders that keep another state and have a matching row in tbDMV.
    if (state == "CA") return;
    TXbDataSet& offices = tables_.dm.tbDMV;
    if (state.empty() || !offices.Locate("STATE", Variant(state), 0)) return;
    dmvmerge::MergedParty p;
    p.Type = "I";
    p.Name = rec::text(offices, "TITLE");
    p.Name2 = rec::text(offices, "ADDRESS1");
    p.Address = rec::text(offices, "ADDRESS2");
    p.City = rec::text(offices, "CITY");
    p.State = rec::text(offices, "STATE");
    p.Zip = rec::text(offices, "ZIP");
    writes.insertParty(order_.Order, key, p);
}
